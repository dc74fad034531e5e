/*
 * Gathers the level reports into a single route: the start and end methods fill a named report
 * with its parameters and pass it to LogEvent, which logs it and raises it to subscribers. It
 * keeps no state, so calls need no set order.
 */
#include "Controllers/Views/GameAnalytics.hpp"

#include "Engine/Core/Log.hpp"

namespace SW::Controllers::Views
{

void GameAnalytics::LogEvent(const Controllers::Game::PerkUseReport& report)
{
    // Logged before the event is raised, so the entry precedes anything the subscribers log.
    Engine::Log::Debug("[SW]", Engine::Format("report {0} {1}", report.Name, report.Parameters.dump()));
    OnReported(report);
}

void GameAnalytics::LogLevelStart(const std::string& world, const std::string& level)
{
    Controllers::Game::PerkUseReport report;
    report.Name = "level_start";
    report.Parameters["world"] = world;
    report.Parameters["level"] = level;
    LogEvent(report);
}

void GameAnalytics::LogLevelEnd(bool success, const std::string& world, const std::string& level, int score)
{
    Controllers::Game::PerkUseReport report;
    report.Name = "level_end";
    report.Parameters["success"] = success;
    report.Parameters["world"] = world;
    report.Parameters["level"] = level;
    report.Parameters["score"] = score;
    LogEvent(report);
}

} // namespace SW::Controllers::Views
