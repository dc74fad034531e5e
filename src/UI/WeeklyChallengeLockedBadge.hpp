#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"

namespace Engine::UI
{
class Button;
class Text;
} // namespace Engine::UI

namespace SW::UI
{

// Stands where the weekly challenge will be until it unlocks, with the level it unlocks at.
class WeeklyChallengeLockedBadge : public Engine::Component
{
public:
    static constexpr int CT_UNLOCK_LEVEL = 11;
    Engine::UI::Text* m_label = nullptr;
    Engine::UI::Button* m_button = nullptr;

    void Refresh();
    static WeeklyChallengeLockedBadge* Create(Engine::Node* parent, Engine::Vector2 size);
};

} // namespace SW::UI
