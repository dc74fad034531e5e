#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>
#include <string>

namespace SW::Appendix
{

// Moving from one team to another.
struct TeamTransferBody
{
    std::string userId;
    std::string oldTeamId;
    std::string newTeamId;

    // Fields in declaration order: the order is part of the format.
    Engine::OrderedJson ToJson() const
    {
        Engine::OrderedJson j = Engine::OrderedJson::object();
        j["userId"] = userId;
        j["oldTeamId"] = oldTeamId;
        j["newTeamId"] = newTeamId;
        return j;
    }
};

} // namespace SW::Appendix
