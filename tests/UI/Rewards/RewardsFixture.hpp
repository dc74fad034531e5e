/*
 * Gives the reward tests a headless app with a canvas and lets them move time by hand in frames of
 * a sixtieth of a second. SetUp builds the app and the canvas, tests hang their nodes under that
 * canvas through Child, and StepUntil runs frames until something has happened.
 */
#pragma once

#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Framework/FX/HapticManager.hpp"
#include "Framework/Sound/SoundManager.hpp"
#include "UI/HudResources.hpp"
#include "UI/UIText.hpp"

#include <gtest/gtest.h>
#include <memory>

// The reward displays on a headless app: the null renderer (meshes and textures get ids), the
// game's own assets through a resource cache, a canvas and the feedback services.
class RewardsFixture : public ::testing::Test
{
protected:
    static constexpr float CT_FRAME = 1.0f / 60.0f;

    void SetUp() override
    {
        // Capturing starts before anything else is created, so messages from the set-up count too
        // in tests that expect none.
        m_log = std::make_unique<Engine::Log::Capture>();
        m_app = std::make_unique<Engine::App>(Engine::AppSettings{1080, 1920});
        m_app->SetRenderer(&m_renderer);
        m_resources = std::make_unique<Engine::Resources::ResourceCache>(&m_renderer);
        SW::UI::HudResources::SetCache(m_resources.get());
        ASSERT_TRUE(SW::UI::UIText::LoadStrings("English"));
        Engine::Scene* scene = Engine::SceneManager::ActiveScene();
        Engine::Node* services = scene->CreateNode("Services");
        services->CreateChild("Sounds")->AddComponent<Norva::Sound::SoundManager>();
        services->CreateChild("Haptics")->AddComponent<Norva::FX::HapticManager>();
        m_canvas = scene->CreateNode("Canvas");
        m_canvas->AddComponent<Engine::UI::Canvas>();
    }

    void TearDown() override
    {
        // The app goes first, while the cache still exists; the shared pointer in HudResources is
        // then cleared before the cache is freed, so it is not left dangling.
        m_app.reset();
        SW::UI::HudResources::SetCache(nullptr);
        m_resources.reset();
    }

    Engine::Node* Child(const char* name, Engine::Vector2 size = {460, 460})
    {
        Engine::Node* node = m_canvas->CreateChild(name);
        auto* rect = node->AddComponent<Engine::UI::RectTransform>();
        rect->SetSizeDelta(size);
        return node;
    }

    // Steps frames until `done` or `seconds` have passed; the time it took.
    template <typename F> float StepUntil(F done, float seconds)
    {
        // The condition is checked before each step, so one that already holds returns 0. The
        // limit is checked between frames and may be overrun by part of a frame: 0.04 s takes
        // three frames and returns about 0.05.
        float t = 0.0f;
        while (!done() && t < seconds)
        {
            m_app->Step(CT_FRAME);
            t += CT_FRAME;
        }
        return t;
    }
    void StepSeconds(float seconds)
    {
        StepUntil([] { return false; }, seconds);
    }

    Engine::Render::NullRenderer m_renderer;
    std::unique_ptr<Engine::Log::Capture> m_log;
    std::unique_ptr<Engine::App> m_app;
    std::unique_ptr<Engine::Resources::ResourceCache> m_resources;
    Engine::Node* m_canvas = nullptr;
};
