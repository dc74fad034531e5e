#pragma once

#include "Engine/Scene/Component.hpp"

namespace Engine::Render
{
class UiParticleEmitter;
}
namespace Engine::UI
{
class Image;
}

namespace SW::UI
{

// The crown of the win streak on the home screen: the current tier's crown in its glow and
// twinkles, nothing at tier 0, and hidden while the crown assist is locked.
class CrownBadge : public Engine::Component
{
public:
    Engine::UI::Image* m_picture = nullptr;
    Engine::Node* m_glow = nullptr;
    Engine::Render::UiParticleEmitter* m_glowParticles = nullptr;
    Engine::Render::UiParticleEmitter* m_twinkleParticles = nullptr;

    void Refresh();
    int ShownTier() const { return m_tier; }
    bool PlaysEffects() const;

    static CrownBadge* Create(Engine::Node* parent);

private:
    int m_tier = 0;
};

} // namespace SW::UI
