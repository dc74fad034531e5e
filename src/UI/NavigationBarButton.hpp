#pragma once

#include "Engine/Scene/Component.hpp"

namespace Engine::UI
{
class Button;
class CanvasGroup;
class LayoutElement;
class RectTransform;
} // namespace Engine::UI

namespace SW::UI
{

// One button of the navigation bar: the closer the selector is to its middle, the wider it gets,
// the bigger its icon and the more its caption shows.
class NavigationBarButton : public Engine::Component
{
public:
    Engine::UI::CanvasGroup* m_label = nullptr;
    Engine::UI::RectTransform* m_icon = nullptr;
    float m_iconMinScale = 0.55f;
    float m_iconMaxScale = 1.0f;
    Engine::UI::LayoutElement* m_layoutElement = nullptr;
    Engine::UI::Button* m_button = nullptr;

    // `_cursor` in 0..1 across this button.
    void UpdateCursor(float _cursor, float minWidth, float maxWidth);

    // (2 min(x, 1 - x))^2 clamped to 0..1: 0 at both ends, 1 in the middle.
    static float Spike(float x);
};

} // namespace SW::UI
