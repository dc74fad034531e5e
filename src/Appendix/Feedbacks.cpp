/*
 * Turns each game moment into a fixed mix of a vibration, a sound and a particle effect. The
 * public cues only choose values and pass them to PlayHaptic, PlaySound and PlayEffect, which find
 * their service anew on each call. A missing service therefore costs its own part of the cue and a
 * log entry, while the other parts still play. No state is kept between cues. MergeItems goes one
 * step further and requests a star flight through AnimationBroadcaster.
 */
#include "Appendix/Feedbacks.hpp"

#include "Appendix/AnimationBroadcaster.hpp"
#include "Engine/Core/Log.hpp"
#include "Framework/FX/HapticManager.hpp"
#include "Framework/FX/Particles/ParticleManager.hpp"
#include "Framework/Sound/SoundManager.hpp"

namespace SW::Appendix
{

namespace
{
using Norva::FX::HapticManager;

// Lets a cue name its vibration as a value. PlayHaptic is the only place that maps it to a
// HapticManager method, so a new enumerator needs a case there or it plays nothing.
enum class Haptic
{
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
};

// A scene that plays cues holds all three services; one missing is a fault of the scene.
void MissingService(const char* service)
{
    // Logged for each lost part: a Click in a scene with neither haptics nor sounds writes two
    // errors.
    Engine::Log::Error(Engine::LogTag::SW,
                       Engine::Format("no {0} in the scene: a feedback cue is lost", service));
}

void PlayHaptic(Haptic haptic)
{
    // Fetched on each call rather than cached, so a change of the scene's instance is picked up by
    // the next cue.
    HapticManager* haptics = HapticManager::Instance();
    if (haptics == nullptr)
    {
        MissingService("HapticManager");
        return;
    }
    switch (haptic)
    {
    case Haptic::Selection:
        haptics->HapticSelection();
        break;
    case Haptic::Success:
        haptics->HapticSuccess();
        break;
    case Haptic::Warning:
        haptics->HapticWarning();
        break;
    case Haptic::Failure:
        haptics->HapticFailure();
        break;
    case Haptic::LightImpact:
        haptics->HapticLightImpact();
        break;
    case Haptic::MediumImpact:
        haptics->HapticMediumImpact();
        break;
    case Haptic::HeavyImpact:
        haptics->HapticHeavyImpact();
        break;
    }
}

void PlaySound(const char* id)
{
    if (auto* sounds = Norva::Sound::SoundManager::Instance())
        sounds->PlaySound(id);
    else
        MissingService("SoundManager");
}

void PlayEffect(const char* id, Engine::Vector3 position)
{
    if (auto* particles = Norva::FX::Particles::ParticleManager::Instance())
        particles->CreateParticle(id, position, true);
    else
        MissingService("ParticleManager");
}
} // namespace

void Feedbacks::Click()
{
    PlayHaptic(Haptic::Selection);
    PlaySound(CT_SFX_CLICK_GENERIC);
}

void Feedbacks::ClickLight()
{
    PlayHaptic(Haptic::Selection);
    PlaySound(CT_SFX_CLICK_LIGHT);
}

void Feedbacks::ClickUnavailable()
{
    PlayHaptic(Haptic::Warning);
    PlaySound(CT_SFX_CLICK_ERROR);
}

void Feedbacks::ClickToggle()
{
    PlayHaptic(Haptic::LightImpact);
    PlaySound(CT_SFX_CLICK_TOGGLE);
}

// Vibration only; the end of a game has no sound in this cue.
void Feedbacks::GameOver(bool win)
{
    PlayHaptic(win ? Haptic::Success : Haptic::Failure);
}

void Feedbacks::OpenReward()
{
    PlayHaptic(Haptic::Success);
    PlaySound(CT_SFX_JINGLE_MINI_SUCCESS);
}

void Feedbacks::GainCoins()
{
    PlayHaptic(Haptic::LightImpact);
    PlaySound(CT_SFX_GAIN_COINS);
}

void Feedbacks::GainProgress()
{
    PlayHaptic(Haptic::LightImpact);
    PlaySound(CT_SFX_GAIN_PROGRESS);
}

void Feedbacks::ParticleCoin()
{
    PlayHaptic(Haptic::Selection);
    PlaySound(CT_SFX_PARTICLE_COINS);
}

void Feedbacks::ParticlePop()
{
    PlayHaptic(Haptic::Selection);
    PlaySound(CT_SFX_PARTICLE_POP);
}

void Feedbacks::PickItem()
{
    PlayHaptic(Haptic::LightImpact);
    PlaySound(CT_SFX_ITEM_PICK);
}

void Feedbacks::DropItem()
{
    PlayHaptic(Haptic::Selection);
    PlaySound(CT_SFX_ITEM_DROP);
}

// An ordinary item gets just the selection vibration and its position is ignored. A special one
// gets a stronger vibration, a sound and an effect at the position.
void Feedbacks::CollectItem(bool special, Engine::Vector3 position)
{
    if (!special)
    {
        PlayHaptic(Haptic::Selection);
        return;
    }
    PlayHaptic(Haptic::MediumImpact);
    PlaySound(CT_SFX_ITEM_COLLECT_SPECIAL);
    PlayEffect(CT_VFX_ITEM_COLLECT_SPECIAL, position);
}

// Plays the same vibration and sound as switching a booster on, so both kinds of perk feel alike.
void Feedbacks::UseJoker()
{
    PlayHaptic(Haptic::LightImpact);
    PlaySound(CT_SFX_CLICK_PERK);
}

// Switching off is treated as a plain button press and reuses Click, so a change to Click also
// changes this case.
void Feedbacks::ToggleBoosterActivation(bool activate)
{
    if (!activate)
    {
        Click();
        return;
    }
    PlayHaptic(Haptic::LightImpact);
    PlaySound(CT_SFX_CLICK_PERK);
}

void Feedbacks::MagneticField()
{
    PlayHaptic(Haptic::MediumImpact);
    PlaySound(CT_SFX_MAGNETIC_FIELD);
}

void Feedbacks::Tornado()
{
    PlayHaptic(Haptic::MediumImpact);
    PlaySound(CT_SFX_TORNADO);
}

void Feedbacks::BoxingGlovePunch()
{
    PlayHaptic(Haptic::HeavyImpact);
    PlaySound(CT_SFX_BOXING_GLOVE_PUNCH);
}

void Feedbacks::IceFreezing()
{
    PlayHaptic(Haptic::LightImpact);
    PlaySound(CT_SFX_ICE_FREEZING);
}

void Feedbacks::RocketFly()
{
    PlayHaptic(Haptic::Selection);
    PlaySound(CT_SFX_ROCKET_FLY);
}

// The rocket's own burst has a separate sound and effect from the items it hits, which use
// ExplodeFireworksItem.
void Feedbacks::ExplodeFireworksRocket(Engine::Vector3 position)
{
    PlayHaptic(Haptic::LightImpact);
    PlaySound(CT_SFX_FIREWORKS_EXPLOSION);
    PlayEffect(CT_VFX_FIREWORKS_ROCKET_EXPLOSION, position);
}

// Shares its vibration and sound with ExplodeItem and ExplodeItemWithDarts; only the particle
// effect tells the three apart.
void Feedbacks::ExplodeFireworksItem(Engine::Vector3 position)
{
    PlayHaptic(Haptic::Selection);
    PlaySound(CT_SFX_GENERIC_ITEM_EXPLOSION);
    PlayEffect(CT_VFX_FIREWORKS_ITEM_EXPLOSION, position);
}

void Feedbacks::ExplodeItem(Engine::Vector3 position)
{
    PlayHaptic(Haptic::Selection);
    PlaySound(CT_SFX_GENERIC_ITEM_EXPLOSION);
    PlayEffect(CT_VFX_GENERIC_ITEM_EXPLOSION, position);
}

void Feedbacks::ExplodeItemWithDarts(Engine::Vector3 position)
{
    PlayHaptic(Haptic::Selection);
    PlaySound(CT_SFX_GENERIC_ITEM_EXPLOSION);
    PlayEffect(CT_VFX_DARTS_ITEM_EXPLOSION, position);
}

void Feedbacks::CollectStars()
{
    PlayHaptic(Haptic::LightImpact);
    PlaySound(CT_SFX_STAR_COLLECT);
}

// The flag controls the particle effect alone. With false, the vibration and the sound still play
// and the position is unused.
void Feedbacks::OpenPowerball(Engine::Vector3 position, bool explodeVFX)
{
    PlayHaptic(Haptic::MediumImpact);
    PlaySound(CT_SFX_POWERBALL_OPENING);
    if (explodeVFX)
        PlayEffect(CT_VFX_POWERBALL_OPENING, position);
}

// Plays no sound itself.
void Feedbacks::MergeItems(Engine::Vector3 position, std::int32_t stars)
{
    PlayHaptic(Haptic::MediumImpact);
    PlayEffect(CT_VFX_ITEM_MERGE, position);
    // The flight lasts 0.75 s and starts at the merge position with a start size of 2.5. The
    // destination is left open for the subscriber to choose, and no completion callback is given.
    AnimationBroadcaster::AnimateStars(stars, 0.75f, position, std::nullopt, 2.5f);
}

} // namespace SW::Appendix
