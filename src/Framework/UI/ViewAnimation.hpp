#pragma once

#include "Engine/Tween/Sequence.hpp"

#include <functional>
#include <string>

namespace Engine
{
class Node;
}

namespace Norva::UI
{

// A named open or close animation of a view, built on demand as a tween sequence on the view's
// node. Its end is the clip's end event.
struct ViewAnimation
{
    std::string Name;
    std::function<Engine::Sequence(Engine::Node& view)> Build;

    bool IsValid() const { return static_cast<bool>(Build); }
};

} // namespace Norva::UI
