#pragma once

#include "Engine/Render/DrawList.hpp"
#include "Engine/Scene/Component.hpp"

#include <vector>

namespace Engine::UI
{

class Widget;
class RectTransform;

struct RaycastTarget
{
    Widget* Target = nullptr;
    bool Clipped = false;
    Rect Clip;
};

// The root of an interface tree, covering the screen. Its rectangle is the screen divided by the
// scale factor (from a CanvasScaler on the same node, else ScaleFactor), so children are laid out in
// canvas units and drawn in pixels. Canvases draw in SortingOrder (higher on top), each into its
// own UiDrawList; a canvas nested in another counts as part of its parent.
class Canvas : public Component
{
public:
    Canvas() { AddKinds(ComponentKind::Canvas); }

    int SortingOrder = 0;
    float ScaleFactor = 1.0f; // used when there is no CanvasScaler

    float CurrentScaleFactor() const;
    bool IsRootCanvas() const;

    // Fits the root rectangle to the screen, runs the layout groups and fitters (width first, then
    // height) and puts every node at its pivot.
    void UpdateLayout();
    void BuildDrawList(Render::UiDrawList& out, int& depth);
    // Hit-testable widgets in drawing order (back to front).
    void CollectRaycastTargets(std::vector<RaycastTarget>& out) const;

    // Root canvases that are enabled, in drawing order.
    static void GetRootCanvases(std::vector<Canvas*>& out);
    static void ForceUpdateCanvases();
    // One list per root canvas, back to front; lists are reused.
    static void BuildAllDrawLists(std::vector<Render::UiDrawList>& lists);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<Canvas*> s_enabled;
};

} // namespace Engine::UI
