/*
 * Lays out a tree of interface nodes against the screen, then walks it to draw widgets or to
 * gather those that take pointer input. Enabled canvases register in the shared s_enabled list,
 * from which GetRootCanvases picks and orders the roots. UpdateLayout has to run before
 * BuildDrawList or CollectRaycastTargets, because both read the rectangles and node positions it
 * sets. The drawing and hit-testing walks share ApplyGroupsAndMasks and visit nodes in the same
 * order, parents before children, so a widget drawn later also comes later in the target list.
 */
#include "Engine/UI/Canvas.hpp"

#include "Engine/App/Screen.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/ContentSizeFitter.hpp"
#include "Engine/UI/LayoutGroup.hpp"
#include "Engine/UI/RectMask.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Widget.hpp"

#include <algorithm>

namespace Engine::UI
{

namespace
{
bool Visible(const Node* node)
{
    return node->ActiveInHierarchy() && !node->IsDestroyed();
}

// Works bottom-up: the children's ComputedLayout for this axis is stored before the node's own
// layout group runs, so a group can rely on its children's sizes.
void CalcSizes(Node* node, RectTransform* rect, int axis)
{
    for (std::size_t i = 0; i < node->ChildCount(); ++i)
    {
        Node* child = node->Child(i);
        if (!Visible(child))
            continue;
        if (RectTransform* childRect = RectTransform::Of(child))
            CalcSizes(child, childRect, axis);
    }
    LayoutSizes sizes;
    // Room for eight elements per node; the loop below stops once it is full, so further ones have
    // no effect.
    ILayoutElement* elements[8];
    int count = 0;
    if (node->HasKind(ComponentKind::LayoutElement))
    {
        for (std::size_t i = 0; i < node->ComponentCount() && count < 8; ++i)
        {
            Component* c = node->ComponentAt(i);
            if (!c->IsActiveAndEnabled() || (c->Kinds() & ComponentKind::LayoutElement) == 0)
                continue;
            // A group is a layout element too, so its totals must be computed before
            // GetLayoutSizes asks for them.
            if ((c->Kinds() & ComponentKind::LayoutGroup) != 0)
                static_cast<LayoutGroup*>(c)->CalculateLayout(axis);
            if (ILayoutElement* element = c->AsLayoutElement())
                elements[count++] = element;
        }
    }
    // The elements fill the same LayoutSizes in turn, so sorting by ascending priority gives the
    // highest the last word. Equal priorities keep component order.
    std::stable_sort(elements, elements + count,
                     [](ILayoutElement* a, ILayoutElement* b)
                     { return a->LayoutPriority() < b->LayoutPriority(); });
    for (int i = 0; i < count; ++i)
        elements[i]->GetLayoutSizes(axis, sizes);
    // Preferred is never stored below Min: Min 80 with Preferred 50 is kept as 80 and 80.
    sizes.Preferred = std::max(sizes.Min, sizes.Preferred);
    rect->ComputedLayout[axis] = sizes;
}

// Works top-down, the reverse of CalcSizes: a node gets its final size before its group arranges
// the children, and the children before their own. It needs the ComputedLayout that CalcSizes
// stored for the same axis.
void SetSizes(Node* node, RectTransform* rect, int axis)
{
    // The fitter goes before the group, since a group such as GridLayoutGroup reads the node's
    // size to place its children.
    if (auto* fitter = static_cast<ContentSizeFitter*>(node->FirstOfKind(ComponentKind::ContentSizeFitter));
        fitter != nullptr && fitter->IsActiveAndEnabled())
    {
        const auto mode = axis == 0 ? fitter->HorizontalFit : fitter->VerticalFit;
        if (mode != ContentSizeFitter::FitMode::Unconstrained)
        {
            const LayoutSizes& s = rect->ComputedLayout[axis];
            rect->SetSizeWithCurrentAnchors(axis, mode == ContentSizeFitter::FitMode::MinSize ? s.Min
                                                                                              : s.Preferred);
        }
    }
    if (auto* group = static_cast<LayoutGroup*>(node->FirstOfKind(ComponentKind::LayoutGroup));
        group != nullptr && group->IsActiveAndEnabled())
        group->SetLayout(axis);
    for (std::size_t i = 0; i < node->ChildCount(); ++i)
    {
        Node* child = node->Child(i);
        if (!Visible(child))
            continue;
        if (RectTransform* childRect = RectTransform::Of(child))
            SetSizes(child, childRect, axis);
    }
}

// Writes node positions from the finished rectangles. Each child's rectangle is computed from its
// parent's size and handed down the recursion. A child without a RectTransform is skipped together
// with its subtree.
void SyncTree(Node* node, const Rect& rect)
{
    for (std::size_t i = 0; i < node->ChildCount(); ++i)
    {
        Node* child = node->Child(i);
        if (!Visible(child))
            continue;
        RectTransform* childRect = RectTransform::Of(child);
        if (childRect == nullptr)
            continue;
        const Vector2 p =
            RectTransform::ComputePivotPosition(rect, childRect->AnchorMin(), childRect->AnchorMax(),
                                                childRect->Pivot(), childRect->AnchoredPosition());
        // Layout owns x and y only; the node's z is kept.
        child->SetLocalPosition({p.x, p.y, child->LocalPosition().z});
        SyncTree(child, RectTransform::ComputeRect({rect.width, rect.height}, childRect->AnchorMin(),
                                                   childRect->AnchorMax(), childRect->Pivot(),
                                                   childRect->SizeDelta()));
    }
}

// What a node inherits from its ancestors. The walks pass it by value, so a group or mask affects
// its own node and subtree but not its siblings.
struct DrawState
{
    float Alpha = 1.0f;
    bool Clipped = false;
    Rect Clip;
    bool Blocks = true;
};

template <typename F> void ForEachActive(const Node* node, F&& f)
{
    for (std::size_t i = 0; i < node->ComponentCount(); ++i)
    {
        Component* c = node->ComponentAt(i);
        if (c->IsActiveAndEnabled())
            f(c);
    }
}

// Folds the node's groups and masks into the inherited state. With an inherited alpha of 0.5, a
// group of alpha 0.5 gives 0.25, or 0.5 if it ignores parent groups. Ignoring parents does not
// lift an outer clip.
void ApplyGroupsAndMasks(const Node* node, DrawState& state)
{
    if (!node->HasKind(ComponentKind::CanvasGroup | ComponentKind::RectMask))
        return;
    ForEachActive(node,
                  [&](Component* c)
                  {
                      if ((c->Kinds() & ComponentKind::CanvasGroup) != 0)
                      {
                          auto* group = static_cast<CanvasGroup*>(c);
                          state.Alpha = group->IgnoreParentGroups ? group->Alpha : state.Alpha * group->Alpha;
                          state.Blocks = group->IgnoreParentGroups ? group->BlocksRaycasts
                                                                   : (state.Blocks && group->BlocksRaycasts);
                      }
                      else if ((c->Kinds() & ComponentKind::RectMask) != 0)
                      {
                          if (const RectTransform* rect = RectTransform::Of(node))
                          {
                              const Rect r = rect->ScreenRect();
                              // Nested masks can only narrow the clip; the first one sets it.
                              state.Clip = state.Clipped ? Rect::Intersect(state.Clip, r) : r;
                              state.Clipped = true;
                          }
                      }
                  });
}

void DrawNode(Node* node, DrawState state, UiBuildContext& context, int& depth)
{
    if (!Visible(node))
        return;
    ApplyGroupsAndMasks(node, state);
    // Only this node's widgets are skipped here. The children are still visited, because a group
    // below that ignores its parents can bring alpha back above zero.
    if (state.Alpha > 0.0f && !(state.Clipped && (state.Clip.width <= 0.0f || state.Clip.height <= 0.0f)))
    {
        ForEachActive(node,
                      [&](Component* c)
                      {
                          if ((c->Kinds() & ComponentKind::Widget) == 0)
                              return;
                          auto* widget = static_cast<Widget*>(c);
                          if (state.Clipped)
                          {
                              const RectTransform* rect = widget->GetRectTransform();
                              const Rect bounds = rect != nullptr ? rect->ScreenRect() : Rect{};
                              // A widget wholly outside the clip, or merely touching its edge, is
                              // not populated and takes no depth number.
                              if (Rect::Intersect(bounds, state.Clip).width <= 0.0f ||
                                  Rect::Intersect(bounds, state.Clip).height <= 0.0f)
                                  return;
                          }
                          context.Matrix = node->WorldMatrix();
                          context.Alpha = state.Alpha;
                          // Points into this call's own copy of the state, so it holds only while
                          // Populate runs. It is set anew for each widget.
                          context.Clip = state.Clipped ? &state.Clip : nullptr;
                          widget->Populate(context);
                          widget->SetDrawDepth(depth++);
                      });
    }
    for (std::size_t i = 0; i < node->ChildCount(); ++i)
        DrawNode(node->Child(i), state, context, depth);
}

// Mirrors DrawNode's order but does not look at alpha, so a fully transparent widget can still be
// hit. Where Blocks is false the children are still visited, since a group below may ignore its
// parents and block again.
void CollectNode(const Node* node, DrawState state, std::vector<RaycastTarget>& out)
{
    if (!Visible(node))
        return;
    ApplyGroupsAndMasks(node, state);
    if (state.Blocks)
    {
        ForEachActive(node,
                      [&](Component* c)
                      {
                          auto* widget =
                              (c->Kinds() & ComponentKind::Widget) != 0 ? static_cast<Widget*>(c) : nullptr;
                          if (widget != nullptr && widget->RaycastTarget)
                              out.push_back({widget, state.Clipped, state.Clip});
                      });
    }
    for (std::size_t i = 0; i < node->ChildCount(); ++i)
        CollectNode(node->Child(i), state, out);
}
} // namespace

// UpdateLayout does nothing without a RectTransform, so one is added if the node has none.
void Canvas::Awake()
{
    if (RectTransform::Of(GetNode()) == nullptr)
        GetNode()->AddComponent<RectTransform>();
}

void Canvas::OnEnable()
{
    s_enabled.push_back(this);
}

void Canvas::OnDisable()
{
    std::erase(s_enabled, this);
}

// An active CanvasScaler wins over ScaleFactor. A ScaleFactor of zero or less counts as 1, because
// UpdateLayout divides the screen size by the result.
float Canvas::CurrentScaleFactor() const
{
    if (const auto* scaler = GetNode()->GetComponent<CanvasScaler>();
        scaler != nullptr && scaler->IsActiveAndEnabled())
        return scaler->ComputeScale(static_cast<float>(Screen::Width()),
                                    static_cast<float>(Screen::Height()));
    return ScaleFactor > 0.0f ? ScaleFactor : 1.0f;
}

// Only active canvases above count, so a nested canvas becomes a root of its own when the outer
// component is disabled.
bool Canvas::IsRootCanvas() const
{
    for (const Node* n = GetNode()->Parent(); n != nullptr; n = n->Parent())
        if (const auto* c = static_cast<const Canvas*>(n->FirstOfKind(ComponentKind::Canvas));
            c != nullptr && c->IsActiveAndEnabled())
            return false;
    return true;
}

void Canvas::UpdateLayout()
{
    Node* node = GetNode();
    RectTransform* rect = RectTransform::Of(node);
    if (rect == nullptr)
        return;
    const float scale = CurrentScaleFactor();
    const float width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
    rect->SetPivot({0.5f, 0.5f});
    // The size is in canvas units and the node's scale turns it back into pixels: a 1080 by 1920
    // screen at scale 2 gives 540 by 960 units, centred on pixel (540, 960).
    rect->SetSizeDelta({width / scale, height / scale});
    node->SetLocalPosition({width * 0.5f, height * 0.5f, 0.0f});
    node->SetLocalRotation(Quaternion::Identity());
    node->SetLocalScale({scale, scale, 1.0f});
    RectTransform::DeferNodeSync(true);
    // Width is finished for the whole tree before height starts, because heights can depend on it:
    // a flexible grid derives its row count from its width.
    for (int axis = 0; axis < 2; ++axis)
    {
        CalcSizes(node, rect, axis);
        SetSizes(node, rect, axis);
    }
    RectTransform::DeferNodeSync(false);
    // Positions depend on both axes, so they are written in one pass at the end. The root's own
    // position was set above.
    SyncTree(node, rect->GetRect());
}

// Appends to the list without clearing it. The depth counter belongs to the caller, so numbering
// can run on from one canvas to the next.
void Canvas::BuildDrawList(Render::UiDrawList& out, int& depth)
{
    UiBuildContext context;
    context.List = &out;
    context.PixelScale = CurrentScaleFactor();
    DrawNode(GetNode(), DrawState{}, context, depth);
}

void Canvas::CollectRaycastTargets(std::vector<RaycastTarget>& out) const
{
    CollectNode(GetNode(), DrawState{}, out);
}

void Canvas::GetRootCanvases(std::vector<Canvas*>& out)
{
    out.clear();
    for (Canvas* c : s_enabled)
        if (!c->GetNode()->IsDestroyed() && c->IsRootCanvas())
            out.push_back(c);
    // Canvases with equal SortingOrder stay in the order they were enabled, so the one enabled
    // last is drawn on top.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder < b->SortingOrder; });
}

void Canvas::ForceUpdateCanvases()
{
    std::vector<Canvas*> canvases;
    GetRootCanvases(canvases);
    for (Canvas* c : canvases)
        c->UpdateLayout();
}

void Canvas::BuildAllDrawLists(std::vector<Render::UiDrawList>& lists)
{
    // Kept between calls to reuse its storage; GetRootCanvases clears it first.
    static std::vector<Canvas*> canvases;
    GetRootCanvases(canvases);
    lists.resize(canvases.size());
    int depth = 0;
    for (std::size_t i = 0; i < canvases.size(); ++i)
    {
        lists[i].Clear();
        // Layout comes right before drawing, so the list reflects the current screen size and any
        // changes made since the last layout.
        canvases[i]->UpdateLayout();
        canvases[i]->BuildDrawList(lists[i], depth);
    }
}

} // namespace Engine::UI
