#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Component.hpp"

#include <vector>

namespace SW::Controllers::Views
{

// Asks before the game is left by the system's Back: with no popup open, Back opens the message
// popup with the question; its action ends the app, its close button (or Back again) stays.
class LeaveGameAsk : public Engine::Component
{
public:
    static constexpr const char* CT_ACTION_ID = "leave_game";
    static constexpr const char* CT_VIEW_ID = "p_generic";

    void OnEnable() override;
    void OnDisable() override;

private:
    void Ask();

    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
