#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"

namespace Engine::UI
{
class RectTransform;
}

namespace Norva::UI
{

// The lighter form: refits its anchors to the safe area whenever the safe area changes.
class SafeAreaFitter : public Engine::Component
{
public:
    void Refresh();

protected:
    void Awake() override;
    void Update() override { Refresh(); }

private:
    Engine::Rect m_lastSafeArea{0, 0, 0, 0};
    Engine::UI::RectTransform* m_rectTransform = nullptr;
};

} // namespace Norva::UI
