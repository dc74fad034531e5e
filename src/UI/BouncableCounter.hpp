#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "UI/IParticleReceiver.hpp"

namespace Engine::UI
{
class Text;
}

namespace SW::UI
{

// A number that pops when it changes: the container swells, the number switches at the top of the
// swell, and it settles back.
class BouncableCounter : public Engine::Component, public IParticleReceiver
{
public:
    Engine::UI::Text* m_countLabel = nullptr;
    Engine::Node* m_bouncableContainer = nullptr;
    Engine::Node* m_particleReceiver = nullptr;

    void RefreshCount(int count, bool animated);
    Engine::Vector3 ParticleReceiverPosition() const override;
    void Refresh() override {}
    bool IsBouncing() const { return m_tween.IsPlaying(); }

protected:
    void OnDestroy() override { m_tween.Kill(false); }

private:
    Engine::Sequence m_tween;
};

} // namespace SW::UI
