#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>
#include <string>

namespace SW::Appendix
{

// The player's verdict on a level: true for a liked one.
struct FeedbackLevelEvent
{
    std::string levelId;
    std::string userId;
    bool rating = false;

    // Fields in declaration order: the order is part of the format.
    Engine::OrderedJson ToJson() const
    {
        Engine::OrderedJson j = Engine::OrderedJson::object();
        j["levelId"] = levelId;
        j["userId"] = userId;
        j["rating"] = rating;
        return j;
    }
};

} // namespace SW::Appendix
