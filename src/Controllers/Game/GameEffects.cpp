/*
 * Turns a table of particle bursts into node templates and adds them to a particle manager under
 * the ids that Feedbacks defines. Each template carries one emitter, set up from its table row
 * plus values common to all rows, so a new effect of this kind is a new row. Ids already in the
 * manager's list are left alone.
 */
#include "Controllers/Game/GameEffects.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Engine/Render/ParticleEmitter.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Framework/FX/Particles/ParticleManager.hpp"

#include <algorithm>
#include <memory>
#include <string>

namespace SW::Controllers::Game
{

namespace
{
using Appendix::Feedbacks;

// What differs between the bursts; lifetime, spread, drag and duration are the same for all and
// sit in the builder.
struct Burst
{
    const char* Id;
    int Count;
    // The fastest particle's speed. The slowest gets 40% of it.
    float Speed;
    // Size at birth; each particle then shrinks to 0.05.
    float Size;
    Engine::Color Start;
    // Alpha is 0 in each row, so particles fade out as they change colour.
    Engine::Color End;
    // Acceleration along y; negative values pull the sparks down.
    float Gravity;
};

// World units: an item is about one unit across.
const Burst kBursts[] = {
    {Feedbacks::CT_VFX_ITEM_MERGE, 36, 4.0f, 0.45f, Engine::Color::FromHex(0xFFF3B0),
     Engine::Color::FromHex(0xFFB703, false).WithAlpha(0), -2.0f},
    {Feedbacks::CT_VFX_ITEM_COLLECT_SPECIAL, 28, 3.0f, 0.4f, Engine::Color::FromHex(0xB8F2E6),
     Engine::Color::FromHex(0x5EC2B7).WithAlpha(0), -1.0f},
    {Feedbacks::CT_VFX_GENERIC_ITEM_EXPLOSION, 30, 5.0f, 0.4f, Engine::Color::FromHex(0xFFFFFF),
     Engine::Color::FromHex(0xADB5BD).WithAlpha(0), -6.0f},
    {Feedbacks::CT_VFX_DARTS_ITEM_EXPLOSION, 30, 5.5f, 0.4f, Engine::Color::FromHex(0xFF8FA3),
     Engine::Color::FromHex(0xE63946).WithAlpha(0), -6.0f},
    {Feedbacks::CT_VFX_FIREWORKS_ITEM_EXPLOSION, 36, 6.0f, 0.4f, Engine::Color::FromHex(0xFFE066),
     Engine::Color::FromHex(0xF77F00).WithAlpha(0), -5.0f},
    {Feedbacks::CT_VFX_FIREWORKS_ROCKET_EXPLOSION, 60, 7.0f, 0.35f, Engine::Color::FromHex(0xFFFFFF),
     Engine::Color::FromHex(0x9B5DE5).WithAlpha(0), -3.0f},
    {Feedbacks::CT_VFX_POWERBALL_OPENING, 48, 5.0f, 0.5f, Engine::Color::FromHex(0xCDB4DB),
     Engine::Color::FromHex(0x7B2CBF).WithAlpha(0), -1.5f},
};
} // namespace

// Call it before the effects are requested by id. Calling it twice on one manager adds nothing the
// second time.
void GameEffects::RegisterParticles(Norva::FX::Particles::ParticleManager& manager)
{
    for (const Burst& burst : kBursts)
    {
        const std::string id = burst.Id;
        // An entry that already has this id wins, so a scene can supply its own version of an
        // effect.
        const bool known = std::any_of(manager.m_particlesList.begin(), manager.m_particlesList.end(),
                                       [&](const auto& data) { return data.Id == id; });
        if (known)
            continue;
        // The builder runs later and keeps its own copy of the row.
        const Burst b = burst;
        auto made = std::make_shared<Engine::NodeTemplate>(
            id,
            [b](Engine::Node& root)
            {
                auto* emitter = root.AddComponent<Engine::Render::ParticleEmitter>();
                auto& s = emitter->System.Settings;
                s.Burst = b.Count;
                s.Duration = 0.1f;
                s.LifetimeMin = 0.35f;
                s.LifetimeMax = 0.7f;
                // For the rocket explosion, speed 7 gives a range of 2.8 to 7, which spreads the
                // sparks through a ball rather than a thin shell.
                s.SpeedMin = b.Speed * 0.4f;
                s.SpeedMax = b.Speed;
                s.SpreadDegrees = 180.0f;
                s.ShapeRadius = 0.2f;
                s.Gravity = {0, b.Gravity, 0};
                s.Drag = 1.5f;
                s.StartColor = b.Start;
                s.EndColor = b.End;
                s.StartSize = b.Size;
                s.EndSize = 0.05f;
            });
        manager.m_particlesList.push_back({id, made});
    }
}

} // namespace SW::Controllers::Game
