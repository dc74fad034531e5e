#pragma once

#include "Engine/Scene/Component.hpp"

namespace Engine::UI
{

// Clips the drawing and the hit tests of its children to its rectangle (screen-aligned bounds).
class RectMask : public Component
{
public:
    RectMask() { AddKinds(ComponentKind::RectMask); }
};

} // namespace Engine::UI
