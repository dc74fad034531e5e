#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Models/Game/Difficulty.hpp"

namespace Engine::UI
{
class Image;
class Text;
} // namespace Engine::UI

namespace SW::UI
{

// The play button that tells how hard the next level is.
class QualifierButton : public Engine::Component
{
public:
    Engine::UI::Image* m_background = nullptr;
    Engine::UI::Image* m_qualifierBackground = nullptr;
    Engine::UI::Text* m_qualifierLabel = nullptr;
    Engine::UI::Sprite m_mainBackgroundSP;
    Engine::UI::Sprite m_hardBackgroundSP;
    Engine::UI::Sprite m_veryHardBackgroundSP;
    Engine::UI::Sprite m_hardQualifierBackgroundSP;
    Engine::UI::Sprite m_veryHardQualifierBackgroundSP;

    void Setup(SW::Models::Game::Difficulty difficulty);
};

} // namespace SW::UI
