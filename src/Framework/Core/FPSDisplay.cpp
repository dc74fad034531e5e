/*
 * Builds its own canvas and label in Awake, then refreshes the text every frame from a running
 * average of the unscaled frame time. Unscaled time keeps the readout honest while the game is
 * slowed or paused.
 */
#include "Framework/Core/FPSDisplay.hpp"

#include "Engine/App/Screen.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"

#include <cmath>
#include <cstdio>
#include <string>

namespace Norva::Core
{

std::string FPSDisplay::FormatReadout(float seconds)
{
    const float ms = seconds * 1000.0f;
    // Zero is the average's starting value, so it is kept out of the division. 0.0167 s reads as
    // "16.7 ms (60 fps)".
    const float fps = seconds > 0.0f ? 1.0f / seconds : 0.0f;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", static_cast<double>(ms), static_cast<double>(fps));
    return text;
}

void FPSDisplay::Awake()
{
    // Its own canvas on top, in screen pixels.
    Engine::Node* node = GetNode()->CreateChild("FPSCanvas");
    node->AddComponent<Engine::UI::Canvas>()->SortingOrder = 1000;
    Engine::Node* labelNode = node->CreateChild("Readout");
    auto* rect = labelNode->AddComponent<Engine::UI::RectTransform>();
    // Anchors and pivot share the top-left corner, so the position is an inset of 10 right and 10
    // down.
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({600, 100});
    rect->SetAnchoredPosition({10, -10});
    m_label = labelNode->AddComponent<Engine::UI::Text>();
    m_label->RaycastTarget = false;
}

void FPSDisplay::Update()
{
    // Moves a tenth of the way to the newest frame: from 0.0167, one 0.1167 s hitch gives 0.0267.
    // It starts at 0, so the first readouts are too low and climb.
    m_deltaTime += (Engine::Time::UnscaledDeltaTime() - m_deltaTime) * 0.1f;
    if (m_label == nullptr)
        return;
    m_label->SetColor(m_color);
    // Scales with the screen: a height of 1920 gives 51.2.
    m_label->SetFontSize(static_cast<float>(Engine::Screen::Height()) * 2.0f / 75.0f);
    m_label->SetText(FormatReadout(m_deltaTime));
}

} // namespace Norva::Core
