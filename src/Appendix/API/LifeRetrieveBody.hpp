#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>
#include <string>

namespace SW::Appendix
{

// Collecting the lives given to the player.
struct LifeRetrieveBody
{
    std::string userId;
    std::string teamId;

    // Fields in declaration order: the order is part of the format.
    Engine::OrderedJson ToJson() const
    {
        Engine::OrderedJson j = Engine::OrderedJson::object();
        j["userId"] = userId;
        j["teamId"] = teamId;
        return j;
    }
};

} // namespace SW::Appendix
