#pragma once

// Feeds one backend answer to the parser behind an operation, as the client does after a request:
// every failure must come back as an exception the client turns into an error, never as a crash.

#include "Appendix/API.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace TumbleFuzz
{

enum class Parser
{
    Level,
    Player,
    Leaderboard,
    Team,
    TeamList,
};

// The corpus folder of each parser under tests/fuzz/corpus/.
inline const char* FolderOf(Parser parser)
{
    switch (parser)
    {
    case Parser::Level:
        return "level";
    case Parser::Player:
        return "player";
    case Parser::Leaderboard:
        return "leaderboard";
    case Parser::Team:
        return "team";
    case Parser::TeamList:
        return "team_list";
    }
    return "";
}

// True when the answer was read; false when the client would report it as an error.
inline bool Feed(Parser parser, std::string_view body)
{
    using SW::Appendix::API;
    try
    {
        switch (parser)
        {
        case Parser::Level:
        {
            std::optional<SW::Models::Game::Level> level;
            std::string error;
            const SW::Models::Game::GameParams params;
            return API::TryParseLevelAnswer(body, params, true, level, error) && level.has_value();
        }
        case Parser::Player:
            API::ParsePlayerAnswer(body);
            return true;
        case Parser::Leaderboard:
            API::ParseLeaderboardAnswer(body);
            return true;
        case Parser::Team:
            API::ParseTeamAnswer(body);
            return true;
        case Parser::TeamList:
            API::ParseTeamListAnswer(body);
            return true;
        }
    }
    catch (const std::exception&)
    {
    }
    return false;
}

} // namespace TumbleFuzz
