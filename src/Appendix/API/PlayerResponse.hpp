#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>
#include <string>

namespace SW::Appendix
{

// The backend's player record, handed on as it is.
struct PlayerResponse
{
    std::string id;
    std::string userId;
    std::string lang;
    std::string country;
    std::string name;
    std::string teamId;
    std::string idfa;
    std::string idfv;
    std::string gaid;
    std::int32_t score = 0;
    std::string registrationToken;

    // Throws std::runtime_error for an answer of the wrong shape.
    static PlayerResponse FromJson(const Engine::Json& json);
};

} // namespace SW::Appendix
