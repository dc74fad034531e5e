/*
 * Sets up looping particle emitters for two effects: a glow that swells and fades in place, and
 * small twinkles scattered around a point. Both get their emitter from the Emitter helper, which
 * adds a centred child node with the named picture, and then scale the particles to the size or
 * radius and colour asked for.
 */
#include "UI/SparkleEffects.hpp"

#include "Engine/Render/UiParticleEmitter.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "UI/Rewards/RewardContainerArt.hpp"

namespace SW::UI
{

namespace
{
Engine::Render::UiParticleEmitter* Emitter(Engine::Node* parent, const char* name, const char* picture,
                                           bool play)
{
    Engine::Node* node = parent->CreateChild(name);
    auto* rect = node->AddComponent<Engine::UI::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({0, 0});
    auto* emitter = node->AddComponent<Engine::Render::UiParticleEmitter>();
    emitter->PlayOnEnable = play;
    // If the picture is not found, the emitter keeps the texture it had.
    if (Engine::UI::Sprite sprite; Rewards::RewardContainerArt::TryGetEffectSprite(picture, sprite))
        emitter->System.Settings.Texture = sprite.Texture;
    return emitter;
}
} // namespace

Engine::Render::UiParticleEmitter* SparkleEffects::CreateGlow(Engine::Node* parent, float size,
                                                              Engine::Color color, bool play)
{
    auto* emitter = Emitter(parent, "Glow", "glow", play);
    Engine::Render::ParticleSettings& s = emitter->System.Settings;
    s.Loop = true;
    s.Duration = 1.0f;
    // At 1.6 a second and lives of about 2 seconds, some three glows overlap at a time, within the
    // cap of 6, so the light does not blink.
    s.Rate = 1.6f;
    s.Burst = 1;
    s.MaxParticles = 6;
    s.LifetimeMin = 1.8f;
    s.LifetimeMax = 2.2f;
    s.SpeedMin = 0.0f;
    s.SpeedMax = 0.0f;
    s.Gravity = {};
    // A size of 100 gives glows that grow from 70 to 115 while they fade.
    s.StartSize = size * 0.7f;
    s.EndSize = size * 1.15f;
    s.StartColor = color.WithAlpha(0.55f);
    s.EndColor = color.WithAlpha(0.0f);
    return emitter;
}

Engine::Render::UiParticleEmitter* SparkleEffects::CreateTwinkles(Engine::Node* parent, float radius,
                                                                  Engine::Color color, bool play)
{
    auto* emitter = Emitter(parent, "Twinkles", "sparkle", play);
    Engine::Render::ParticleSettings& s = emitter->System.Settings;
    s.Loop = true;
    s.Duration = 1.0f;
    s.Rate = 5.0f;
    s.MaxParticles = 16;
    s.LifetimeMin = 0.6f;
    s.LifetimeMax = 1.1f;
    // Even the fastest and longest-lived twinkle drifts only about 20 units (18 x 1.1), so they
    // stay near where they appear.
    s.SpeedMin = 4.0f;
    s.SpeedMax = 18.0f;
    s.SpreadDegrees = 180.0f;
    s.ShapeRadius = radius;
    s.Gravity = {};
    // A radius of 40 gives twinkles that start at 18 and shrink to nothing.
    s.StartSize = radius * 0.45f;
    s.EndSize = 0.0f;
    // Starts paler, two fifths of the way to white, and turns to the given colour as it fades.
    s.StartColor = Engine::Color::Lerp(color, Engine::Color::White(), 0.4f);
    s.EndColor = color.WithAlpha(0.0f);
    s.RotationSpeedMin = -120.0f;
    s.RotationSpeedMax = 120.0f;
    return emitter;
}

} // namespace SW::UI
