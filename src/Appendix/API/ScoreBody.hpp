#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>
#include <string>

namespace SW::Appendix
{

// A score for the monthly tables; the checksum proves when it was sent.
struct ScoreBody
{
    std::string userId;
    std::string country;
    std::int32_t score = 0;
    std::int32_t level = 0;
    std::string checksum;

    // Fields in declaration order: the order is part of the format.
    Engine::OrderedJson ToJson() const
    {
        Engine::OrderedJson j = Engine::OrderedJson::object();
        j["userId"] = userId;
        j["country"] = country;
        j["score"] = score;
        j["level"] = level;
        j["checksum"] = checksum;
        return j;
    }
};

} // namespace SW::Appendix
