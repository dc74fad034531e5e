/*
 * Builds a fresh scene for each test and tears it down again. SetUp clears the engine's shared
 * state, then creates the app, the resource cache and the field, each step relying on the ones
 * before it. Tests add props through MakeProp, spawn them themselves and call Settle to run the
 * clock.
 */
#pragma once

// A headless game scene with the real play field: frame loop on a virtual clock, the null renderer,
// the item catalogue and meshes from assets/.

#include "Controllers/Game/ItemProp.hpp"
#include "Controllers/Game/PlaygroundManager.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Core/RoutineScheduler.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Physics/PhysicsWorld.hpp"
#include "Engine/Physics/RigidBody.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/Camera.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/Tween/TweenManager.hpp"
#include "Models/Game/Item.hpp"
#include "Models/Game/ItemManager.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace SW::Controllers::Game::Testing
{

class PlayfieldFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These engine objects are process-wide, so whatever an earlier test left behind is
        // cleared first.
        Reset();
        // A fixed seed makes the random spawn positions repeat from run to run.
        Engine::Random::InitState(12345);
        app = std::make_unique<Engine::App>(Engine::AppSettings{540, 1170});
        app->SetRenderer(&renderer);
        resources = std::make_unique<Engine::Resources::ResourceCache>(&renderer);
        Models::Game::ItemManager::Instance().LoadCatalogue();
        field = PlaygroundManager::Create(nullptr, resources.get());
        field->ResizeBoxContainer();
    }

    void TearDown() override
    {
        // The scene is cleared while the app still exists.
        Reset();
        app.reset();
    }

    static void Reset()
    {
        Engine::TweenManager::Main().KillAll();
        Engine::RoutineScheduler::Main().StopAll();
        Engine::SceneManager::Reset();
        Engine::Input::Reset();
        Engine::Time::Reset();
    }

    // A prop of `type` for a fresh item, not yet spawned.
    ItemProp* MakeProp(Models::Game::ItemType type = Models::Game::ItemType::Apple)
    {
        // Null is returned both for a type the catalogue lacks and when the field creates no prop.
        Models::Game::ItemManager::ClassPtr itemClass;
        if (!Models::Game::ItemManager::Instance().TryGetClass(type, itemClass))
            return nullptr;
        ItemProp* prop = field->CreateProp(*itemClass);
        if (prop != nullptr)
            prop->Setup(std::make_shared<Models::Game::Item>(type));
        return prop;
    }

    // Lets the pile come to rest.
    void Settle(double seconds = 3.0) { app->RunSeconds(seconds); }

    // Declared first, so destroyed last: the app and the cache are given its address.
    Engine::Render::NullRenderer renderer;
    std::unique_ptr<Engine::App> app;
    std::unique_ptr<Engine::Resources::ResourceCache> resources;
    // Not owned here; valid only between SetUp and the Reset in TearDown.
    PlaygroundManager* field = nullptr;
};

} // namespace SW::Controllers::Game::Testing
