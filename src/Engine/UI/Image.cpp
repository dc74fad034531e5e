/*
 * Turns a sprite, a colour and a fill setting into quads for the interface's drawing pass.
 * Populate takes the current rectangle and effective colour, then hands them to one routine chosen
 * by Type; each works on its own copy of the rectangle, so cropping or fitting never changes the
 * RectTransform. Fill amount is kept within 0..1 by its setter, and the fill routines rely on that
 * range. The sprite's pixel size also serves as the preferred size in layouts.
 */
#include "Engine/UI/Image.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/RectTransform.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine::UI
{

void Image::SetFillAmount(float amount)
{
    m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize()
{
    if (RectTransform* rect = GetRectTransform(); rect != nullptr && m_sprite.Size.x > 0)
    {
        // A missing or non-positive density counts as 1, so that the division is always defined.
        const float ppu = m_sprite.PixelsPerUnit > 0 ? m_sprite.PixelsPerUnit : 1.0f;
        rect->SetSizeWithCurrentAnchors(0, m_sprite.Size.x / ppu);
        rect->SetSizeWithCurrentAnchors(1, m_sprite.Size.y / ppu);
    }
}

// Only the preferred size is written; the minimum and flexible values stay as the caller passed
// them. Without a valid sprite nothing is changed.
void Image::GetLayoutSizes(int axis, LayoutSizes& sizes)
{
    if (!m_sprite.IsValid())
        return;
    const float ppu = m_sprite.PixelsPerUnit > 0 ? m_sprite.PixelsPerUnit : 1.0f;
    sizes.Preferred = (axis == 0 ? m_sprite.Size.x : m_sprite.Size.y) / ppu;
}

void Image::Populate(UiBuildContext& context)
{
    const RectTransform* rectTransform = GetRectTransform();
    if (rectTransform == nullptr)
        return;
    const Rect rect = rectTransform->GetRect();
    const Color color = EffectiveColor(context.Alpha);
    // A fully transparent image emits no geometry at all.
    if (color.a <= 0.0f)
        return;
    switch (Type)
    {
    case ImageType::Sliced:
        // Without a border there is nothing to slice, so the image is drawn as Simple, and
        // PreserveAspect then applies to it too.
        if (m_sprite.IsValid() && m_sprite.HasBorder())
            PopulateSliced(context, rect, color);
        else
            PopulateSimple(context, rect, color);
        break;
    case ImageType::Filled:
        PopulateFilled(context, rect, color);
        break;
    case ImageType::Simple:
        PopulateSimple(context, rect, color);
        break;
    }
}

void Image::PopulateSimple(UiBuildContext& context, Rect rect, Color color)
{
    if (PreserveAspect && m_sprite.Size.x > 0 && m_sprite.Size.y > 0 && rect.width > 0 && rect.height > 0)
    {
        // Shrinks the rectangle on one side and centres it. A 200 x 100 sprite in a 100 x 100
        // rectangle has aspect 2 against 1, so the height becomes 50 and y moves up by 25.
        const float spriteAspect = m_sprite.Size.x / m_sprite.Size.y;
        const float rectAspect = rect.width / rect.height;
        if (spriteAspect > rectAspect)
        {
            const float h = rect.width / spriteAspect;
            rect.y += (rect.height - h) * 0.5f;
            rect.height = h;
        }
        else
        {
            const float w = rect.height * spriteAspect;
            rect.x += (rect.width - w) * 0.5f;
            rect.width = w;
        }
    }
    EmitRect(context, rect, m_sprite.Uv, color, m_sprite.Texture);
}

void Image::PopulateSliced(UiBuildContext& context, Rect rect, Color color)
{
    const float ppu = (m_sprite.PixelsPerUnit > 0 ? m_sprite.PixelsPerUnit : 1.0f) *
                      (PixelsPerUnitMultiplier > 0 ? PixelsPerUnitMultiplier : 1.0f);
    float left = m_sprite.BorderLeft / ppu, right = m_sprite.BorderRight / ppu;
    float bottom = m_sprite.BorderBottom / ppu, top = m_sprite.BorderTop / ppu;
    // Borders that do not fit shrink together, as a rounded pill does.
    if (left + right > rect.width && left + right > 0)
    {
        // Both borders scale by the same factor, keeping their ratio: 20 and 40 in a width of 30
        // become 10 and 20, leaving the middle column with no width.
        const float k = rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > rect.height && bottom + top > 0)
    {
        const float k = rect.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const Rect& uv = m_sprite.Uv;
    const float xs[4] = {rect.x, rect.x + left, rect.xMax() - right, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + bottom, rect.yMax() - top, rect.yMax()};
    // Texture cuts use the borders in sprite pixels, not the scaled ones above, so a shrunken
    // corner still shows its whole piece of the sprite.
    const float us[4] = {uv.x, uv.x + uv.width * m_sprite.BorderLeft / m_sprite.Size.x,
                         uv.xMax() - uv.width * m_sprite.BorderRight / m_sprite.Size.x, uv.xMax()};
    const float vs[4] = {uv.y, uv.y + uv.height * m_sprite.BorderBottom / m_sprite.Size.y,
                         uv.yMax() - uv.height * m_sprite.BorderTop / m_sprite.Size.y, uv.yMax()};
    // Walks the nine patches by row from the bottom and by column from the left; patch (1, 1) is
    // the centre.
    for (int j = 0; j < 3; ++j)
    {
        for (int i = 0; i < 3; ++i)
        {
            if (i == 1 && j == 1 && !FillCenter)
                continue;
            EmitRect(context, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                     {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, color, m_sprite.Texture);
        }
    }
}

void Image::PopulateFilled(UiBuildContext& context, Rect rect, Color color)
{
    if (m_fillAmount <= 0.0f)
        return;
    if (Method == FillMethod::Radial360)
    {
        PopulateRadial(context, rect, color);
        return;
    }
    // Rectangle and texture are cropped by the same fraction, so the fill uncovers the sprite
    // rather than squeezing it.
    Rect uv = m_sprite.Uv;
    const float f = m_fillAmount;
    if (Method == FillMethod::Horizontal)
    {
        const float w = rect.width * f, uw = uv.width * f;
        if (FillOrigin == 1)
        {
            // Origin 1 keeps the far edge fixed: a width of 200 filled to 0.25 gives w = 50 and
            // moves x by 150. This has to happen before the width is overwritten, since xMax()
            // depends on it.
            rect.x = rect.xMax() - w;
            uv.x = uv.xMax() - uw;
        }
        rect.width = w;
        uv.width = uw;
    }
    else
    {
        const float h = rect.height * f, uh = uv.height * f;
        if (FillOrigin == 1)
        {
            rect.y = rect.yMax() - h;
            uv.y = uv.yMax() - uh;
        }
        rect.height = h;
        uv.height = uh;
    }
    EmitRect(context, rect, uv, color, m_sprite.Texture);
}

// Builds a fan of triangles around the centre. Positions on the outline are described by a
// parameter in degrees, counted from the origin side in the fill direction, from 0 to the sweep.
void Image::PopulateRadial(UiBuildContext& context, Rect rect, Color color)
{
    const Vector2 center = rect.Center();
    const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    // An empty rectangle has no outline, and uvOf below divides by its width and height.
    if (hw <= 0.0f || hh <= 0.0f)
        return;
    static constexpr float kOriginAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = kOriginAngles[std::clamp(FillOrigin, 0, 3)];
    const float sweep = m_fillAmount * 360.0f;
    // Angles grow counter-clockwise with y up, so a clockwise fill runs negative.
    const float direction = FillClockwise ? -1.0f : 1.0f;

    auto wrap360 = [](float a)
    {
        a = std::fmod(a, 360.0f);
        return a < 0.0f ? a + 360.0f : a;
    };
    // Break the sweep at the rectangle's corners so that each triangle lies against one side.
    float params[6];
    int count = 0;
    params[count++] = 0.0f;
    const float cornerAngles[4] = {std::atan2(hh, hw) * kRad2Deg, std::atan2(hh, -hw) * kRad2Deg,
                                   std::atan2(-hh, -hw) * kRad2Deg, std::atan2(-hh, hw) * kRad2Deg};
    for (float corner : cornerAngles)
    {
        // Turns the corner's angle into a distance along the sweep. In a square filled clockwise
        // from the bottom, the lower-left corner at -135 becomes (-135 + 90) * -1 = 45.
        const float p = wrap360((corner - start) * direction);
        // Corners exactly at either end are left out, as they would only add triangles without
        // area.
        if (p > 0.0f && p < sweep)
            params[count++] = p;
    }
    for (int i = 2; i < count; ++i) // at most four corners: a plain insertion sort
        for (int j = i; j > 1 && params[j] < params[j - 1]; --j)
            std::swap(params[j], params[j - 1]);
    // The end needs no sorting because each corner kept is smaller. A half-filled square from the
    // bottom gives 0, 45, 135, 180, hence three triangles.
    params[count++] = sweep;

    auto boundary = [&](float param)
    {
        const float a = (start + direction * param) * kDeg2Rad;
        const float dx = std::cos(a), dy = std::sin(a);
        // A ray leaves through whichever side it reaches first, so the smaller distance wins. A
        // nearly parallel side gets a huge distance instead of a division by zero.
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return Vector2{center.x + dx * t, center.y + dy * t};
    };
    const Rect& uv = m_sprite.Uv;
    auto uvOf = [&](Vector2 p)
    {
        return Vector2{uv.x + (p.x - rect.x) / rect.width * uv.width,
                       uv.y + (p.y - rect.y) / rect.height * uv.height};
    };
    for (int i = 0; i + 1 < count; ++i)
    {
        const Vector2 a = boundary(params[i]);
        const Vector2 b = boundary(params[i + 1]);
        // Repeating the last corner makes a triangle out of a quad.
        const Vector2 corners[4] = {center, a, b, b};
        const Vector2 uvs[4] = {uvOf(center), uvOf(a), uvOf(b), uvOf(b)};
        EmitQuad(context, corners, uvs, color, m_sprite.Texture);
    }
}

} // namespace Engine::UI
