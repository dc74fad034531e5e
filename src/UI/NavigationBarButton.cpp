/*
 * Turns a cursor position across one button into a single weight and blends the caption's alpha,
 * the icon's scale and the layout width by it, skipping the widgets that are not set.
 */
#include "UI/NavigationBarButton.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/LayoutElement.hpp"
#include "Engine/UI/RectTransform.hpp"

#include <algorithm>

namespace SW::UI
{

float NavigationBarButton::Spike(float x)
{
    // At x = 0.25 the nearer edge is 0.25 away, so v = 0.5 and the weight is 0.25.
    const float v = 2.0f * std::min(x, 1.0f - x);
    return std::clamp(v * v, 0.0f, 1.0f);
}

void NavigationBarButton::UpdateCursor(float _cursor, float minWidth, float maxWidth)
{
    const float c = Spike(_cursor);
    if (m_label != nullptr)
        m_label->Alpha = c;
    if (m_icon != nullptr)
    {
        const float s = m_iconMinScale + c * (m_iconMaxScale - m_iconMinScale);
        m_icon->GetNode()->SetLocalScale({s, s, s});
    }
    if (m_layoutElement != nullptr)
    {
        const float width = minWidth + c * (maxWidth - minWidth);
        m_layoutElement->MinWidth = width;
        m_layoutElement->PreferredWidth = width;
    }
}

} // namespace SW::UI
