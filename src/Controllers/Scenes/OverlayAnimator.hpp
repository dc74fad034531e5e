#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Features/Economy/Currency.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace SW::UI
{
class IParticleReceiver;
class ParticleTargetEffector;
} // namespace SW::UI

namespace SW::Controllers::Scenes
{

// Flies coins, jokers, boosters, lives and stars from a point on screen to the counter that
// receives them (the one drawn on top among those carrying the receiver tag), on request of the
// animation broadcaster.
class OverlayAnimator : public Engine::Component
{
public:
    using Currency = Norva::Features::Economy::Currency;
    using Callback = std::function<void()>;

    SW::UI::IParticleReceiver* m_livesCounter = nullptr;
    SW::UI::IParticleReceiver* m_coinsCounter = nullptr;
    Engine::Node* m_homeDestination = nullptr;
    Engine::Node* m_defaultParticlesSource = nullptr;
    SW::UI::ParticleTargetEffector* m_coinsVFX = nullptr;
    SW::UI::ParticleTargetEffector* m_stars_VFX = nullptr;
    SW::UI::ParticleTargetEffector* m_lives_VFX = nullptr;
    SW::UI::ParticleTargetEffector* m_jokers_A_VFX = nullptr;
    SW::UI::ParticleTargetEffector* m_jokers_B_VFX = nullptr;
    SW::UI::ParticleTargetEffector* m_jokers_C_VFX = nullptr;
    SW::UI::ParticleTargetEffector* m_jokers_D_VFX = nullptr;
    SW::UI::ParticleTargetEffector* m_boosters_A_VFX = nullptr;
    SW::UI::ParticleTargetEffector* m_boosters_B_VFX = nullptr;
    int m_maxParticlesPerVFX = 20;
    // Where a world position of a request shows on the overlay; requests of a scene whose
    // requesters speak in overlay positions (the widgets gallery) leave it empty.
    std::function<Engine::Vector3(Engine::Vector3)> m_worldToOverlay;
    // Used when a request gives no duration.
    float m_defaultDuration = 1.0f;

    void AnimateCurrency(int _count, Currency _currency, std::optional<float> _duration = std::nullopt,
                         std::optional<Engine::Vector3> _source = std::nullopt,
                         std::optional<Engine::Vector3> _destination = std::nullopt,
                         std::optional<float> _startSize = std::nullopt, Callback _onComplete = {});
    // The same from a point of the interface (already an overlay position, never projected).
    void AnimateCurrencyFromInterface(int _count, Currency _currency, std::optional<float> _duration,
                                      Engine::Vector3 _source, Callback _onComplete = {});
    void AnimateStars(int _count, std::optional<float> _duration = std::nullopt,
                      std::optional<Engine::Vector3> _source = std::nullopt,
                      std::optional<Engine::Vector3> _destination = std::nullopt,
                      std::optional<float> _startSize = std::nullopt, Callback _onComplete = {});

    // The tag counters of a currency carry ("Receiver_Coins" ...).
    static std::string ReceiverTag(Currency currency);
    static constexpr std::string_view CT_STARS_RECEIVER_TAG = "Receiver_Stars";
    // The tagged object drawn on top; null for an empty tag or none found.
    static Engine::Node* TryGetReceiverNode(std::string_view _tag);
    static SW::UI::IParticleReceiver* TryGetReceiver(std::string_view _tag);
    static std::optional<Engine::Vector3> TryGetReceiverPosition(std::string_view _tag);
    // 1 for none, else at most m_maxParticlesPerVFX.
    int ParticleCount(int _count) const;
    SW::UI::ParticleTargetEffector* EmitterOf(Currency currency) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Vector3 SourceOr(std::optional<Engine::Vector3> source) const;
    std::optional<Engine::Vector3> Projected(std::optional<Engine::Vector3> world) const;
    void Fly(int count, Currency currency, std::optional<float> duration,
             std::optional<Engine::Vector3> source, std::optional<Engine::Vector3> destination,
             std::optional<float> startSize, Callback onComplete);

    Engine::EventToken m_starsToken;
    Engine::EventToken m_currencyToken;
    Engine::EventToken m_interfaceCurrencyToken;
    Engine::EventToken m_boosterCreditToken;
};

} // namespace SW::Controllers::Scenes
