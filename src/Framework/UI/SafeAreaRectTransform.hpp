#pragma once

#include "Engine/App/Screen.hpp"
#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"

#include <optional>

namespace Engine::UI
{
class RectTransform;
}

namespace Norva::UI
{

// Keeps its rectangle on the screen's safe area: anchors follow the safe rectangle whenever the
// safe area, the screen size or the orientation changes.
class SafeAreaRectTransform : public Engine::Component
{
public:
    void Refresh();

protected:
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void ApplySafeArea(Engine::Rect area);

    Engine::UI::RectTransform* m_panel = nullptr;
    Engine::Rect m_lastSafeArea{0, 0, 0, 0};
    int m_lastScreenWidth = 0;
    int m_lastScreenHeight = 0;
    // Empty until the first check (the "auto-rotation" of a device that has not settled).
    std::optional<Engine::ScreenOrientation> m_lastOrientation;
};

} // namespace Norva::UI
