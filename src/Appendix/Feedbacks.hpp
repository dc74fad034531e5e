/*
 * Offers stateless static cues, so callers need no object and name a moment instead of picking ids
 * and services themselves. The constants are the ids handed unchanged to the sound and particle
 * managers, and several cues share one. Nothing is returned, so a caller cannot tell from the call
 * whether a part was skipped.
 */
#pragma once

// The one place that pairs each game moment with its vibration, its sound and, where a position is
// given, its particle effect. Every button press plays one of these first:
//
//   SW::Appendix::Feedbacks::Click();
//   SW::Appendix::Feedbacks::CollectItem(false, slotPosition);
//
// Sounds go through Norva::Sound::SoundManager, vibrations through Norva::FX::HapticManager and
// effects through Norva::FX::Particles::ParticleManager (each through its scene instance; a cue
// whose service is missing from the scene is skipped).

#include "Engine/Core/Math.hpp"

#include <cstdint>

namespace SW::Appendix
{

class Feedbacks
{
public:
    // Ids with the SFX prefix go to the SoundManager and those with VFX to the ParticleManager.
    // Both are plain strings, so the compiler does not catch one passed in place of the other.
    static constexpr const char* CT_SFX_CLICK_GENERIC = "sfx_click_generic";
    static constexpr const char* CT_SFX_CLICK_ERROR = "sfx_click_error";
    static constexpr const char* CT_SFX_CLICK_TOGGLE = "sfx_click_toggle";
    // Used both by UseJoker and by switching a booster on; a new value changes both.
    static constexpr const char* CT_SFX_CLICK_PERK = "sfx_click_perk";
    static constexpr const char* CT_SFX_CLICK_LIGHT = "sfx_click_light";
    static constexpr const char* CT_SFX_ITEM_PICK = "sfx_item_pick";
    static constexpr const char* CT_SFX_ITEM_DROP = "sfx_item_drop";
    static constexpr const char* CT_SFX_ITEM_COLLECT_SPECIAL = "sfx_item_collect_special";
    static constexpr const char* CT_SFX_STAR_COLLECT = "sfx_star_collect";
    static constexpr const char* CT_SFX_MAGNETIC_FIELD = "sfx_magnetic_field";
    static constexpr const char* CT_SFX_TORNADO = "sfx_tornado";
    static constexpr const char* CT_SFX_BOXING_GLOVE_PUNCH = "sfx_boxing_glove_punch";
    static constexpr const char* CT_SFX_ICE_FREEZING = "sfx_ice_freezing";
    static constexpr const char* CT_SFX_FIREWORKS_EXPLOSION = "sfx_fireworks_explosion";
    static constexpr const char* CT_SFX_POWERBALL_OPENING = "sfx_powerball_opening";
    // Shared by the three item explosion cues, which differ only in their effect ids.
    static constexpr const char* CT_SFX_GENERIC_ITEM_EXPLOSION = "sfx_generic_item_explosion";
    static constexpr const char* CT_SFX_JINGLE_MINI_SUCCESS = "sfx_jingle_mini_success";
    static constexpr const char* CT_SFX_GAIN_COINS = "sfx_gain_coins";
    static constexpr const char* CT_SFX_GAIN_PROGRESS = "sfx_gain_progress";
    static constexpr const char* CT_SFX_PARTICLE_COINS = "sfx_particle_coins";
    static constexpr const char* CT_SFX_PARTICLE_POP = "sfx_particle_pop";
    static constexpr const char* CT_SFX_ROCKET_FLY = "sfx_rocket_fly";
    static constexpr const char* CT_VFX_ITEM_MERGE = "vfx_item_merge";
    static constexpr const char* CT_VFX_ITEM_COLLECT_SPECIAL = "vfx_item_collect_special";
    static constexpr const char* CT_VFX_GENERIC_ITEM_EXPLOSION = "vfx_generic_item_explosion";
    static constexpr const char* CT_VFX_DARTS_ITEM_EXPLOSION = "vfx_darts_item_explosion";
    static constexpr const char* CT_VFX_FIREWORKS_ITEM_EXPLOSION = "vfx_fireworks_item_explosion";
    static constexpr const char* CT_VFX_FIREWORKS_ROCKET_EXPLOSION = "vfx_fireworks_rocket_explosion";
    static constexpr const char* CT_VFX_POWERBALL_OPENING = "vfx_powerball_opening";

    static void Click();
    static void ClickLight();
    static void ClickUnavailable();
    static void ClickToggle();
    // A win plays the success vibration and a loss the failure one, without a sound.
    static void GameOver(bool win);
    static void OpenReward();
    static void GainCoins();
    static void GainProgress();
    static void ParticleCoin();
    static void ParticlePop();
    static void PickItem();
    static void DropItem();
    // The position matters only for a special item, where the effect is placed; an ordinary one
    // gives a vibration and nothing else.
    static void CollectItem(bool special, Engine::Vector3 position);
    static void UseJoker();
    // False plays the same cue as Click; true plays the perk sound with a light impact.
    static void ToggleBoosterActivation(bool activate);
    static void MagneticField();
    static void Tornado();
    static void BoxingGlovePunch();
    static void IceFreezing();
    static void RocketFly();
    // The position is where the particle effect is created; the vibration and the sound take no
    // position.
    static void ExplodeFireworksRocket(Engine::Vector3 position);
    // For an item destroyed by fireworks, as opposed to the rocket itself, which has its own sound
    // and effect.
    static void ExplodeFireworksItem(Engine::Vector3 position);
    static void ExplodeItem(Engine::Vector3 position);
    static void ExplodeItemWithDarts(Engine::Vector3 position);
    static void CollectStars();
    // With explodeVFX false the position is not used, and only the vibration and the sound are
    // played.
    static void OpenPowerball(Engine::Vector3 position, bool explodeVFX);
    // The merge effect, then a flight of `stars` stars from `position`.
    static void MergeItems(Engine::Vector3 position, std::int32_t stars);
};

} // namespace SW::Appendix
