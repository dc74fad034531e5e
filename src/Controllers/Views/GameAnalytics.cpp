/*
 * Turns each reported moment into a name with JSON parameters, shows it to the log and to
 * listeners, and then passes it to the analytics library. Level start and end use the library's
 * own calls with typed arguments, while the rest go through its generic event call once
 * ToParameters has converted the JSON. The local report comes first on both paths, so listeners
 * see the parameters before any conversion.
 */
#include "Controllers/Views/GameAnalytics.hpp"

#include "Analytics/Analytics.hpp"
#include "Appendix/Player.hpp"
#include "Engine/Core/Log.hpp"

#include <limits>

namespace SW::Controllers::Views
{
using Keel::Analytics::Analytics;

namespace
{
// Shared first step of the Log methods. A report must pass through here once, or listeners would
// count it twice.
void Report(const Controllers::Game::PerkUseReport& report)
{
    Engine::Log::Debug("[SW]", Engine::Format("report {0} {1}", report.Name, report.Parameters.dump()));
    GameAnalytics::OnReported(report);
}

std::string RatingName(Appendix::Rating rating)
{
    switch (rating)
    {
    case Appendix::Rating::Unknown:
        return "unknown";
    case Appendix::Rating::None:
        return "none";
    case Appendix::Rating::Like:
        return "like";
    case Appendix::Rating::Dislike:
        return "dislike";
    }
    // Reached only by a value outside the listed enumerators, such as one cast from a number.
    return "unknown";
}
} // namespace

Keel::Analytics::AnalyticsParameters GameAnalytics::ToParameters(const Engine::Json& parameters)
{
    // Anything but a JSON object, null included, gives an empty set, so the event is still sent
    // without parameters.
    Keel::Analytics::AnalyticsParameters out;
    if (!parameters.is_object())
        return out;
    for (const auto& [name, value] : parameters.items())
    {
        if (value.is_number_integer())
        {
            // An unsigned value is capped before the cast, because a larger one would turn
            // negative: 18446744073709551615 becomes 9223372036854775807.
            const auto number =
                value.is_number_unsigned()
                    ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                          value.get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()))
                    : value.get<std::int64_t>();
            // 2147483647 is stored as 32 bits, 2147483648 stays 64 bits wide.
            if (number >= std::numeric_limits<std::int32_t>::min() &&
                number <= std::numeric_limits<std::int32_t>::max())
                out[name] = static_cast<std::int32_t>(number);
            else
                out[name] = number;
        }
        else if (value.is_number_float())
            out[name] = value.get<double>();
        else if (value.is_boolean())
            out[name] = value.get<bool>();
        else if (value.is_string())
            out[name] = value.get<std::string>();
        else
            out[name] = value.dump();
    }
    return out;
}

void GameAnalytics::LogEvent(const Controllers::Game::PerkUseReport& report)
{
    Report(report);
    Analytics::LogEvent(report.Name, ToParameters(report.Parameters));
}

void GameAnalytics::LogLevelStart(const std::string& world, const std::string& level)
{
    Controllers::Game::PerkUseReport report;
    report.Name = "level_start";
    report.Parameters["world"] = world;
    report.Parameters["level"] = level;
    Report(report);
    Analytics::LogLevelStart(world, level, std::string());
}

void GameAnalytics::LogLevelEnd(bool success, const std::string& world, const std::string& level, int score)
{
    Controllers::Game::PerkUseReport report;
    report.Name = "level_end";
    report.Parameters["success"] = success;
    report.Parameters["world"] = world;
    report.Parameters["level"] = level;
    report.Parameters["score"] = score;
    Report(report);
    Analytics::LogLevelEnd(success, world, level, std::string(), score);
}

void GameAnalytics::LogAppRating(Appendix::Rating rating)
{
    Controllers::Game::PerkUseReport report;
    report.Name = "app_rating_" + RatingName(rating);
    report.Parameters["rank"] = Appendix::Player::GetReachedLevel();
    report.Parameters["version"] = Appendix::Player::GetContentVersion();
    // LogEvent already raises the report, so Report is not called here as well.
    LogEvent(report);
}

} // namespace SW::Controllers::Views
