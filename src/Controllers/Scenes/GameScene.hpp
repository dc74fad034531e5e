#pragma once

// The game's scene, built the same way for the program, the autoplay, the interface tests and the
// benchmarks: the presentation services (sound, haptics, particle effects with their templates,
// the pool of flying particles, the camera rig), the play field, the canvas with the game view and
// its popups, the info bubbles, the reward flights, and the view manager. The player's settings
// are applied last, so the music starts when they allow it.
//
//   GameScene::Refs refs = GameScene::Build(&resources);   // in the active scene, App running
//   refs.UI->OpenView(Controllers::Views::GameView::CT_VIEW, params);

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

    static Refs Build(Engine::Resources::ResourceCache* resources);
};

} // namespace SW::Controllers::Scenes
