/*
 * Runs one frame of an app with a particle emitter on a half-scale canvas and checks where the
 * particle quads land in the draw list. The particles get no speed or gravity, so each quad stays
 * centred on the emitter's anchor point: x 270 and y 1440, counted from the bottom.
 */
#include "Engine/Render/UiParticleEmitter.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/RectTransform.hpp"

#include <gtest/gtest.h>

using namespace Engine;

TEST(UiParticleEmitterTest, ParticlesAreDrawnAroundTheEmittersPlaceOnScreen)
{
    App app{AppSettings{1080, 1920}};
    Node* canvas = SceneManager::ActiveScene()->CreateNode("Canvas");
    canvas->AddComponent<UI::Canvas>()->ScaleFactor = 0.5f;
    Node* node = canvas->CreateChild("Sparks");
    auto* rect = node->AddComponent<UI::RectTransform>();
    rect->SetAnchors({0.25f, 0.75f}, {0.25f, 0.75f}); // a quarter in, a quarter down
    rect->SetSizeDelta({0, 0});
    auto* emitter = node->AddComponent<Render::UiParticleEmitter>();
    emitter->System.Settings.Burst = 10;
    emitter->System.Settings.SpeedMin = emitter->System.Settings.SpeedMax = 0.0f;
    emitter->System.Settings.Gravity = {};
    emitter->System.Settings.StartSize = emitter->System.Settings.EndSize = 20.0f; // canvas units
    emitter->System.Play();
    app.Step(1.0f / 60.0f);

    const auto& lists = app.LastDrawList().Canvases;
    ASSERT_EQ(lists.size(), 1u);
    const auto& vertices = lists[0].Vertices;
    // Ten particles with four corners each.
    ASSERT_EQ(vertices.size(), 40u);
    // Had the canvas scale been ignored, the quads would be 20 pixels wide and reach at least 10
    // pixels from the centre, outside the 7.5 allowed.
    for (const Render::UiVertex& v : vertices)
    {
        // 20 canvas units are 10 pixels at half scale: within 7.1 pixels of the place.
        EXPECT_NEAR(v.x, 1080 * 0.25f, 7.5f);
        EXPECT_NEAR(v.y, 1920 * 0.75f, 7.5f);
    }
}
