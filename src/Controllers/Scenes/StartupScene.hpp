#pragma once

// The two scenes of the app, built the same way for the program, its tests and its benchmarks:
// "Startup", the first scene (the sound and haptics services that outlive it, a background with the
// game's title, the turning loader, the privacy popup and the StartupSceneController), and "Main",
// the game's scene (GameScene) with its MainSceneController, which start-up loads in the
// background.
//
//   StartupScene::Register(&resources, ServiceHooks(), [&](const GameScene::Refs& refs) { ... });
//   Engine::SceneManager::LoadScene(StartupScene::CT_SCENE_NAME);

#include "Controllers/Scenes/GameScene.hpp"
#include "Controllers/Scenes/ServiceHooks.hpp"

#include <functional>

namespace Engine
{
class Scene;
}

namespace SW::Controllers::Scenes
{

class MainSceneController;
class StartupSceneController;

class StartupScene
{
public:
    static constexpr const char* CT_SCENE_NAME = "Startup";

    using MainSceneBuilt = std::function<void(const GameScene::Refs&)>;

    // Registers both scenes; `onMainBuilt` hears of the main scene's parts once it is built.
    static void Register(Engine::Resources::ResourceCache* resources, const ServiceHooks& hooks,
                         MainSceneBuilt onMainBuilt = {});
    static StartupSceneController* Build(Engine::Scene& scene, const ServiceHooks& hooks);
    static GameScene::Refs BuildMain(Engine::Scene& scene, Engine::Resources::ResourceCache* resources,
                                     const ServiceHooks& hooks);
};

} // namespace SW::Controllers::Scenes
