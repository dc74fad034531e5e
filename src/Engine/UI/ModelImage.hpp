#pragma once

#include "Engine/Render/DrawList.hpp"
#include "Engine/UI/Widget.hpp"

namespace Engine::UI
{

// A 3D mesh drawn in the interface at its node's place, in the canvas' order: reward chests and
// other props that must stand above the screens. The node's transform (scaled in canvas units per
// model unit) places, turns and sizes it; models in consecutive widgets are depth-tested together,
// so the parts of one model (a chest and its lid) hide each other correctly.
class ModelImage : public Widget
{
public:
    ModelImage() { RaycastTarget = false; }

    Render::MeshId Mesh = Render::kInvalidId;

    void Populate(UiBuildContext& context) override;
};

} // namespace Engine::UI
