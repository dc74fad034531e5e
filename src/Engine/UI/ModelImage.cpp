#include "Engine/UI/ModelImage.hpp"

namespace Engine::UI
{

void ModelImage::Populate(UiBuildContext& context)
{
    if (Mesh == Render::kInvalidId)
        return;
    const Color color = EffectiveColor(context.Alpha);
    if (color.a <= 0.0f)
        return;
    Render::MeshInstance instance;
    instance.Mesh = Mesh;
    instance.Tint = color;
    instance.CastsShadow = false;
    // The canvas scales x and y into pixels and leaves z alone: scale z likewise so that a turned
    // model keeps its shape.
    instance.Model = Matrix4::Scale({1.0f, 1.0f, context.PixelScale}) * context.Matrix;
    context.List->AddMesh(instance, context.Clip);
}

} // namespace Engine::UI
