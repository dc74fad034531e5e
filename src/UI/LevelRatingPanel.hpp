#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Sequence.hpp"

#include <functional>

namespace Engine::UI
{
class CanvasGroup;
}

namespace SW::UI
{

// "Did you like this level?" on the win popup, swapped for a thank-you once answered.
class LevelRatingPanel : public Engine::Component
{
public:
    Engine::UI::CanvasGroup* m_mainPanel = nullptr;
    Engine::UI::CanvasGroup* m_thanksPanel = nullptr;

    void Clear();
    void DisplayThanks(bool autofade, float duration, std::function<void()> onComplete);

protected:
    void OnDestroy() override { m_tween.Kill(false); }

private:
    Engine::Sequence m_tween;
};

} // namespace SW::UI
