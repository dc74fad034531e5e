#pragma once

namespace Engine::UI
{

// What an element asks of a layout along one axis. Negative means "no opinion".
struct LayoutSizes
{
    float Min = 0.0f;
    float Preferred = 0.0f;
    float Flexible = 0.0f;
};

// Implemented by components that have a natural size (text, images, layout groups, LayoutElement).
// Higher priority wins where it has an opinion.
class ILayoutElement
{
public:
    virtual ~ILayoutElement() = default;
    virtual void GetLayoutSizes(int axis, LayoutSizes& sizes) = 0;
    virtual int LayoutPriority() const { return 0; }
};

} // namespace Engine::UI
