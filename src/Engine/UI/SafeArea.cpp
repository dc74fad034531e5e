/*
 * Turns the screen's safe area from pixels into 0..1 anchors, and does so again only when the area
 * or the screen size differs from the values remembered last time.
 */
#include "Engine/UI/SafeArea.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/RectTransform.hpp"

namespace Engine::UI
{

void SafeArea::Update()
{
    if (Screen::SafeArea() == m_lastSafeArea && Screen::Width() == m_lastWidth &&
        Screen::Height() == m_lastHeight)
        return;
    Apply();
}

void SafeArea::Apply()
{
    const Rect safe = Screen::SafeArea();
    m_lastSafeArea = safe;
    m_lastWidth = Screen::Width();
    m_lastHeight = Screen::Height();
    RectTransform* rect = GetNode()->GetComponent<RectTransform>();
    if (rect == nullptr || m_lastWidth <= 0 || m_lastHeight <= 0)
        return;
    const float w = static_cast<float>(m_lastWidth), h = static_cast<float>(m_lastHeight);
    // On a 1000 by 2000 screen a safe area from y 100 to 1900 gives vertical anchors 0.05 and
    // 0.95.
    const Vector2 min{safe.x / w, safe.y / h};
    const Vector2 max{safe.xMax() / w, safe.yMax() / h};
    if (min.x < 0 || min.y < 0 || max.x < 0 || max.y < 0)
        return;
    rect->SetAnchors(min, max);
}

} // namespace Engine::UI
