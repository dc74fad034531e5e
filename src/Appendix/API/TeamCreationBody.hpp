#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>
#include <string>

namespace SW::Appendix
{

// A new team; the minimum level is 1 unless the caller gives one.
struct TeamCreationBody
{
    std::string name;
    std::string leaderId;
    std::string description;
    std::int32_t minimumLevel = 1;
    std::string avatar;

    // Fields in declaration order: the order is part of the format.
    Engine::OrderedJson ToJson() const
    {
        Engine::OrderedJson j = Engine::OrderedJson::object();
        j["name"] = name;
        j["leaderId"] = leaderId;
        j["description"] = description;
        j["minimumLevel"] = minimumLevel;
        j["avatar"] = avatar;
        return j;
    }
};

} // namespace SW::Appendix
