/*
 * Supplies what widgets share: a guaranteed RectTransform, the final draw colour, a rectangular
 * hit test and the path by which local geometry reaches the draw list, from EmitRect through
 * EmitQuad.
 */
#include "Engine/UI/Widget.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/RectTransform.hpp"

namespace Engine::UI
{

void Widget::Awake()
{
    // Added only when missing, so a rect already set up on the node keeps its layout.
    if (GetNode()->GetComponent<RectTransform>() == nullptr)
        GetNode()->AddComponent<RectTransform>();
}

Color Widget::EffectiveColor(float groupAlpha) const
{
    Color c = m_color * m_tint;
    // The group factor touches alpha alone: 0.8 under a groupAlpha of 0.5 becomes 0.4.
    c.a *= groupAlpha;
    return c;
}

RectTransform* Widget::GetRectTransform() const
{
    return RectTransform::Of(GetNode());
}

bool Widget::IsRaycastHit(Vector2 local) const
{
    const RectTransform* rect = GetRectTransform();
    return rect != nullptr && rect->GetRect().Contains(local);
}

void Widget::EmitQuad(UiBuildContext& context, const Vector2 corners[4], const Vector2 uvs[4], Color color,
                      Render::TextureId texture, bool alphaTexture)
{
    Vector2 screen[4];
    for (int i = 0; i < 4; ++i)
    {
        const Vector3 p = context.Matrix.TransformPoint({corners[i].x, corners[i].y, 0.0f});
        screen[i] = {p.x, p.y};
    }
    context.List->AddQuad(screen, uvs, color, texture, alphaTexture, context.Clip);
}

void Widget::EmitRect(UiBuildContext& context, const Rect& r, const Rect& uv, Color color,
                      Render::TextureId texture, bool alphaTexture)
{
    // A rect with no area, or a negative side, adds no quad.
    if (r.width <= 0.0f || r.height <= 0.0f)
        return;
    // Corners and uvs must list their points in the same order, or the texture would appear turned
    // or mirrored.
    const Vector2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
    EmitQuad(context, corners, uvs, color, texture, alphaTexture);
}

} // namespace Engine::UI
