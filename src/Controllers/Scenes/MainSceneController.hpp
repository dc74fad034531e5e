#pragma once

// The main scene's controller: when the scene starts it applies the player's settings, starts
// caching the next level and opens the first screen (a new player goes straight into level 1,
// everybody else lands on "main"). While enabled it tracks new levels and, when the app comes back
// from the background, brings the weekend and weekly challenges up to date.

#include "Controllers/Scenes/ServiceHooks.hpp"
#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Component.hpp"

#include <functional>
#include <vector>

namespace SW::Controllers::Scenes
{

class MainSceneController : public Engine::Component
{
public:
    // The hosted services' calls; stand-ins until the program sets them.
    ServiceHooks m_hooks;

    // The first screen for the player's progress.
    static void OpenFirstView();
    // Tools (--open): what to open instead of the first view; none restores the usual choice.
    static void SetFirstViewOverride(std::function<void()> open) { s_firstViewOverride = std::move(open); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static void OnApplicationResumed();

    std::vector<Engine::EventToken> m_tokens;
    static inline std::function<void()> s_firstViewOverride;
};

} // namespace SW::Controllers::Scenes
