#pragma once

#include "Engine/Render/DrawList.hpp"
#include "Engine/Scene/Component.hpp"

namespace Engine::UI
{

class RectTransform;

// Everything a widget needs to emit its geometry.
struct UiBuildContext
{
    Render::UiDrawList* List = nullptr;
    Matrix4 Matrix;             // the widget's local space (relative to its pivot) to screen pixels
    float Alpha = 1.0f;         // product of the canvas groups above
    const Rect* Clip = nullptr; // screen-pixel clip of the masks above
    float PixelScale = 1.0f;    // screen pixels per canvas unit
};

// A visible interface element on a node with a RectTransform. Drawn in hierarchy order (later
// siblings on top); hit tests go front to back among widgets with RaycastTarget set.
class Widget : public Component
{
public:
    Widget() { AddKinds(ComponentKind::Widget); }

    bool RaycastTarget = true;

    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    float Alpha() const { return m_color.a; }
    void SetAlpha(float alpha) { m_color.a = alpha; }
    // A second colour multiplied in by controls (disabled or pressed look), so that the widget's
    // own colour stays the caller's.
    Color Tint() const { return m_tint; }
    void SetTint(Color tint) { m_tint = tint; }
    Color EffectiveColor(float groupAlpha) const;

    RectTransform* GetRectTransform() const;
    // Order in which it was last drawn (higher is on top); -1 when it was not drawn.
    int DrawDepth() const { return m_drawDepth; }
    void SetDrawDepth(int depth) { m_drawDepth = depth; } // by the canvas as it draws

    // Appends this widget's geometry.
    virtual void Populate(UiBuildContext& context) = 0;
    // `local` is relative to the pivot; the default accepts the whole rectangle.
    virtual bool IsRaycastHit(Vector2 local) const;

    // A quad given in local units, through the context's matrix.
    static void EmitQuad(UiBuildContext& context, const Vector2 corners[4], const Vector2 uvs[4], Color color,
                         Render::TextureId texture = Render::kInvalidId, bool alphaTexture = false);
    static void EmitRect(UiBuildContext& context, const Rect& local, const Rect& uv, Color color,
                         Render::TextureId texture = Render::kInvalidId, bool alphaTexture = false);

protected:
    void Awake() override;

private:
    Color m_color = Color::White();
    Color m_tint = Color::White();
    int m_drawDepth = -1;
};

} // namespace Engine::UI
