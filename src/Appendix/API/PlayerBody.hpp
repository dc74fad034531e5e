#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>
#include <string>

namespace SW::Appendix
{

// The player's record as the backend stores it; idfa and idfv stay empty on this platform.
struct PlayerBody
{
    std::string userId;
    std::string lang;
    std::string country;
    std::string name;
    std::string idfa;
    std::string idfv;
    std::string gaid;
    std::string registrationToken;

    // Fields in declaration order: the order is part of the format.
    Engine::OrderedJson ToJson() const
    {
        Engine::OrderedJson j = Engine::OrderedJson::object();
        j["userId"] = userId;
        j["lang"] = lang;
        j["country"] = country;
        j["name"] = name;
        j["idfa"] = idfa;
        j["idfv"] = idfv;
        j["gaid"] = gaid;
        j["registrationToken"] = registrationToken;
        return j;
    }
};

} // namespace SW::Appendix
