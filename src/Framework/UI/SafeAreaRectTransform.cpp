/*
 * Polls the screen and turns its safe rectangle into anchors. Refresh compares four remembered
 * values and calls ApplySafeArea when one differs; ApplySafeArea remembers the rectangle and looks
 * up the panel on first use.
 */
#include "Framework/UI/SafeAreaRectTransform.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/RectTransform.hpp"

namespace Norva::UI
{

void SafeAreaRectTransform::Refresh()
{
    const Engine::Rect area = Engine::Screen::SafeArea();
    const int width = Engine::Screen::Width();
    const int height = Engine::Screen::Height();
    const auto orientation = Engine::Screen::Orientation();
    // m_lastOrientation starts empty, and an empty optional equals no orientation, so the first
    // call does not return here.
    if (area == m_lastSafeArea && width == m_lastScreenWidth && height == m_lastScreenHeight &&
        m_lastOrientation == orientation)
        return;
    m_lastScreenWidth = width;
    m_lastScreenHeight = height;
    m_lastOrientation = orientation;
    ApplySafeArea(area);
}

void SafeAreaRectTransform::ApplySafeArea(Engine::Rect area)
{
    m_lastSafeArea = area;
    if (m_panel == nullptr)
        m_panel = GetNode()->GetComponent<Engine::UI::RectTransform>();
    if (m_panel == nullptr)
        return;
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    // Guards the divisions below. A size that later turns positive differs from the remembered
    // one, so Refresh comes back here then.
    if (width <= 0.0f || height <= 0.0f)
        return;
    const Engine::Vector2 anchorMin{area.x / width, area.y / height};
    const Engine::Vector2 anchorMax{(area.x + area.width) / width, (area.y + area.height) / height};
    // An x of -10 on a width of 1000 gives -0.01, and the old anchors stay.
    if (anchorMin.x >= 0 && anchorMin.y >= 0 && anchorMax.x >= 0 && anchorMax.y >= 0)
        m_panel->SetAnchors(anchorMin, anchorMax);
}

} // namespace Norva::UI
