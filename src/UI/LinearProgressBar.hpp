#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Sequence.hpp"

#include <functional>

namespace Engine::UI
{
class CanvasGroup;
class RectTransform;
} // namespace Engine::UI

namespace SW::UI
{

// A horizontal bar filled from the left, never thinner than m_minWidth; at 100 % a complete bar
// with a check mark fades in over it.
class LinearProgressBar : public Engine::Component
{
public:
    Engine::UI::RectTransform* m_contentBar = nullptr;
    Engine::UI::RectTransform* m_outerBar = nullptr;
    Engine::Node* m_checkmark = nullptr;
    Engine::UI::CanvasGroup* m_completeBar = nullptr;
    float m_leftMargin = 0.0f;
    float m_rightMargin = 0.0f;
    float m_minWidth = 0.0f;
    float m_minProgress = 0.0f;
    float m_maxProgress = 1.0f;
    bool m_showCompleteCheck = true;

    void Setup(float progress, bool animated = false, float duration = 0.5f,
               std::function<void()> onComplete = {});
    bool IsAnimating() const { return m_tween.IsPlaying(); }

protected:
    void OnDestroy() override { m_tween.Kill(false); }

private:
    Engine::Sequence m_tween;
};

} // namespace SW::UI
