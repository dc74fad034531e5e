#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"

#include <string>

namespace Engine::UI
{
class Text;
}

namespace Norva::Core
{

// A debug readout of the frame time in the top-left corner: "16.7 ms (60 fps)", smoothed.
class FPSDisplay : public Engine::Component
{
public:
    Engine::Color m_color{1.0f, 1.0f, 1.0f, 1.0f};

    float SmoothedFrameTime() const { return m_deltaTime; }
    // The readout for a frame time in seconds.
    static std::string FormatReadout(float seconds);

protected:
    void Awake() override;
    void Update() override;

private:
    float m_deltaTime = 0.0f;
    Engine::UI::Text* m_label = nullptr;
};

} // namespace Norva::Core
