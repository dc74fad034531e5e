#pragma once

#include "Controllers/Game/PerkPresenter.hpp"
#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Component.hpp"

#include <string>
#include <vector>

namespace SW::Controllers::Views
{

// The reports of the level screens (level start and end, perk uses, cancellations), in one place
// until the analytics services are in. Each report is raised on OnReported and written to the log
// at debug level, tagged "[SW]".
class GameAnalytics
{
public:
    static inline Engine::Event<const Controllers::Game::PerkUseReport&> OnReported;

    static void LogEvent(const Controllers::Game::PerkUseReport& report);
    static void LogLevelStart(const std::string& world, const std::string& level);
    static void LogLevelEnd(bool success, const std::string& world, const std::string& level, int score);
};

} // namespace SW::Controllers::Views
