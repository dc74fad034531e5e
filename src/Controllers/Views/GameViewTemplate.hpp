#pragma once

namespace Engine
{
class Node;
}

namespace SW::Controllers::Views
{

class GameView;

// Builds the game view's layout (the stand-in for its authored scene) under `parent`, a node that
// covers the canvas: the top bar (pause, countdown, stars), the combo bar and special counters,
// the picking area over the play field, the storage bar and the four joker buttons, on a 1080x1920
// portrait reference canvas kept inside the safe area.
class GameViewTemplate
{
public:
    static GameView* Build(Engine::Node* parent);
};

} // namespace SW::Controllers::Views
