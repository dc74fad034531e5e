#pragma once

#include "Analytics/AnalyticsValue.hpp"
#include "Appendix/PlayerRating.hpp"
#include "Controllers/Game/PerkPresenter.hpp"
#include "Engine/Core/Event.hpp"
#include "Engine/Core/Json.hpp"

#include <string>

namespace SW::Controllers::Views
{

// The reports of the level screens (level start and end, perk uses, cancellations) and of the rating
// prompt, handed to the analytics engines (Keel::Analytics::Analytics). Each report is also raised on
// OnReported and written to the log at debug level, tagged "[SW]".
class GameAnalytics
{
public:
    static inline Engine::Event<const Controllers::Game::PerkUseReport&> OnReported;

    // The report's name as the event's, its parameters as the event's.
    static void LogEvent(const Controllers::Game::PerkUseReport& report);
    // world: the content version; level: the rank.
    static void LogLevelStart(const std::string& world, const std::string& level);
    static void LogLevelEnd(bool success, const std::string& world, const std::string& level, int score);
    // "app_rating_like" ... with "rank" (the reached level) and "version" (the content version).
    static void LogAppRating(Appendix::Rating rating);

    // Integers as 32-bit ones where they fit, floats as doubles, true/false and texts as they are;
    // anything else as its JSON text.
    static Keel::Analytics::AnalyticsParameters ToParameters(const Engine::Json& parameters);
};

} // namespace SW::Controllers::Views
