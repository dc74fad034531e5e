#pragma once

// The game's scene, built the same way for the program, the autoplay, the interface tests and the
// benchmarks: the presentation services (sound and haptics unless start-up brought them up,
// particle effects with their templates, the pool of flying particles, the camera rig), the play
// field, the canvas with the game view and its popups, the info bubbles, the reward flights, and
// the view manager. The scene may be built asleep (a background load); the player's settings are
// applied once it runs (MainSceneController), so the music starts when they allow it.
//
//   GameScene::Refs refs = GameScene::Build(scene, &resources);
//   refs.UI->OpenView(Controllers::Views::GameView::CT_VIEW, params);

namespace Engine
{
class Scene;
}
namespace Engine::Resources
{
class ResourceCache;
}
namespace Engine::UI
{
class Canvas;
}
namespace Norva::UI
{
class UIManager;
}
namespace SW::Controllers::Game
{
class PlaygroundManager;
}
namespace SW::Controllers::Views
{
class GameView;
}

namespace SW::Controllers::Scenes
{

class OverlayAnimator;

class GameScene
{
public:
    struct Refs
    {
        Controllers::Game::PlaygroundManager* Field = nullptr;
        Engine::UI::Canvas* Canvas = nullptr;
        Norva::UI::UIManager* UI = nullptr;
        Controllers::Views::GameView* Game = nullptr;
        OverlayAnimator* Flights = nullptr;
    };

    static Refs Build(Engine::Scene& scene, Engine::Resources::ResourceCache* resources);
};

} // namespace SW::Controllers::Scenes
