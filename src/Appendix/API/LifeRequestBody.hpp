#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>
#include <string>

namespace SW::Appendix
{

// Asking the team for a life.
struct LifeRequestBody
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
