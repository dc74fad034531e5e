#pragma once

#include "Engine/Render/ParticleSystem.hpp"
#include "Engine/UI/Widget.hpp"

namespace Engine::Render
{

// An interface particle system: particles live in the widget's local canvas units around its pivot
// and are drawn in the canvas' order like any widget (on unscaled time, as interfaces run).
class UiParticleEmitter : public UI::Widget
{
public:
    UiParticleEmitter() { RaycastTarget = false; }

    ParticleSystem System;
    bool PlayOnEnable = true;

    void Populate(UI::UiBuildContext& context) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    UiDrawList m_local; // reused from frame to frame
};

} // namespace Engine::Render
