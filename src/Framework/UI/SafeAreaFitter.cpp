/*
 * Maps the screen's safe rectangle to anchor fractions, working only when that rectangle differs
 * from the last one applied.
 */
#include "Framework/UI/SafeAreaFitter.hpp"

#include "Engine/App/Screen.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/RectTransform.hpp"

namespace Norva::UI
{

void SafeAreaFitter::Awake()
{
    m_rectTransform = GetNode()->GetComponent<Engine::UI::RectTransform>();
}

void SafeAreaFitter::Refresh()
{
    const Engine::Rect area = Engine::Screen::SafeArea();
    if (area == m_lastSafeArea || m_rectTransform == nullptr)
        return;
    m_lastSafeArea = area;
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    // On a 1000 x 2000 screen, an area at (0, 100) of 1000 x 1800 gives anchors (0, 0.05) and (1,
    // 0.95).
    m_rectTransform->SetAnchors({area.x / width, area.y / height},
                                {(area.x + area.width) / width, (area.y + area.height) / height});
}

} // namespace Norva::UI
