#pragma once

#include "Engine/UI/LayoutSizes.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Engine/UI/Widget.hpp"

namespace Engine::UI
{

// A coloured rectangle, optionally textured by a sprite: stretched (Simple), nine-sliced (Sliced,
// borders keep their size) or partly filled (Filled: progress bars and radial timers).
class Image : public Widget, public ILayoutElement
{
public:
    enum class ImageType
    {
        Simple,
        Sliced,
        Filled,
    };
    enum class FillMethod
    {
        Horizontal, // origin 0 left, 1 right
        Vertical,   // origin 0 bottom, 1 top
        Radial360,  // origin 0 bottom, 1 right, 2 top, 3 left
    };

    Image() { AddKinds(ComponentKind::LayoutElement); }
    ILayoutElement* AsLayoutElement() override { return this; }

    ImageType Type = ImageType::Simple;
    FillMethod Method = FillMethod::Horizontal;
    int FillOrigin = 0;
    bool FillClockwise = true;
    bool FillCenter = true;
    bool PreserveAspect = false;
    // Scales sliced borders (a value of 2 halves them).
    float PixelsPerUnitMultiplier = 1.0f;

    const Sprite& GetSprite() const { return m_sprite; }
    void SetSprite(const Sprite& sprite) { m_sprite = sprite; }
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Populate(UiBuildContext& context) override;
    void GetLayoutSizes(int axis, LayoutSizes& sizes) override;

private:
    void PopulateSimple(UiBuildContext& context, Rect rect, Color color);
    void PopulateSliced(UiBuildContext& context, Rect rect, Color color);
    void PopulateFilled(UiBuildContext& context, Rect rect, Color color);
    void PopulateRadial(UiBuildContext& context, Rect rect, Color color);

    Sprite m_sprite;
    float m_fillAmount = 1.0f;
};

} // namespace Engine::UI
