#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>
#include <string>

namespace SW::Appendix
{

// Giving a life to a team mate.
struct LifeSendBody
{
    std::string senderId;
    std::string recipientId;
    std::string teamId;

    // Fields in declaration order: the order is part of the format.
    Engine::OrderedJson ToJson() const
    {
        Engine::OrderedJson j = Engine::OrderedJson::object();
        j["senderId"] = senderId;
        j["recipientId"] = recipientId;
        j["teamId"] = teamId;
        return j;
    }
};

} // namespace SW::Appendix
