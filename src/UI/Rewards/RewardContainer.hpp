#pragma once

#include "Engine/Animation/Animation.hpp"
#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "UI/Rewards/IAnimatableRewardContainer.hpp"
#include "UI/Rewards/RewardContainerArt.hpp"

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Engine::Render
{
class UiParticleEmitter;
}
namespace Engine::UI
{
class CanvasGroup;
class Image;
class ModelImage;
} // namespace Engine::UI

namespace SW::UI::Rewards
{

// A 3D reward container on the interface (gift box, treasure chest, safe vault): its model in two
// parts (a body and the lid or door that opens), a burst of light rays behind it and the dust of the
// opening in front, played by one Animation with an idle and an opening clip. The opening clip's
// event CT_OPENING_EVENT is the moment the lid comes off.
//
// Node tree (Build): <container> / Rays, Glow, Bounce / Model / <parts>, Dust
class RewardContainer : public Engine::Component, public IAnimatableRewardContainer
{
public:
    static constexpr const char* CT_OPENING_EVENT = "OpeningBegan";
    // Canvas units per model unit: the model is about this wide.
    static constexpr float CT_MODEL_SIZE = 330.0f;

    Engine::Animation* m_animation = nullptr;
    Engine::Node* m_bounce = nullptr; // what the clips squash and shake
    Engine::Node* m_model = nullptr;  // the model's space (turned a little towards the viewer)
    Engine::UI::Image* m_rays = nullptr;
    Engine::UI::CanvasGroup* m_raysGroup = nullptr; // the clips fade the rays through it
    Engine::Render::UiParticleEmitter* m_glowParticles = nullptr;
    Engine::Render::UiParticleEmitter* m_dustParticles = nullptr;

    void AnimateIdle() override;
    void AnimateOpening(Callback _onContainerOpeningBegan, Callback _onOpeningComplete) override;
    Engine::Vector3 GetRewardSourcePosition() const override;
    void Clear() override;

    const std::string& IdleClipName() const { return m_idleClip; }
    const std::string& OpeningClipName() const { return m_openingClip; }
    // The look loaded by the last Setup (none when its art is missing).
    const std::optional<RewardContainerLook>& Look() const { return m_look; }
    // The node of a part of the model ("Body", "Lid", "Door"), null when not loaded.
    Engine::Node* Part(std::string_view name) const;
    bool IsOpening() const { return m_openingPending; }

protected:
    // `container` is the art list's name ("GiftBox") and of the clips ("GiftBox_Idle_ANIM").
    explicit RewardContainer(std::string container);
    // Builds the node tree under this component's node (once).
    void Build();
    // Replaces the model by the look of `type` and remakes the clips; false, logged, when the art
    // is missing (the container then shows nothing and still raises its events).
    bool Load(std::string_view type);
    // The moving part's keys in the opening clip (from `begin`, the lid's release).
    virtual void AddOpeningMotion(Engine::AnimationClip& clip, float begin) const = 0;
    virtual void AddIdleMotion(Engine::AnimationClip& clip) const;
    // Seconds from the start of the opening clip to its event, and its length.
    virtual float OpeningEventTime() const { return 0.5f; }
    virtual float OpeningLength() const { return 1.15f; }

    void OnDestroy() override;

    // A curve through (time, value) keys, flat at each key.
    static Engine::AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys);
    // The name of a type of `N` names; a number outside wraps round.
    template <typename T, std::size_t N>
    static std::string_view WrappedName(T type, const std::array<std::string_view, N>& names)
    {
        const int n = static_cast<int>(N);
        const int i = ((static_cast<int>(type) % n) + n) % n;
        return names[static_cast<std::size_t>(i)];
    }

private:
    void MakeClips();
    void OnOpeningEvent();
    void OnClipFinished(const std::string& clip);
    void StartParticles();

    std::string m_container;
    std::string m_idleClip, m_openingClip;
    std::optional<RewardContainerLook> m_look;
    Callback m_onOpeningBegan, m_onOpeningComplete;
    bool m_openingPending = false;
    bool m_built = false;
    Engine::EventToken m_finishedToken;
    Engine::Sequence m_raysTween;
};

} // namespace SW::UI::Rewards
