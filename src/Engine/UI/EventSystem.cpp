/*
 * Turns one frame's pointer and keyboard input into calls on the handler interfaces of interface
 * components. Canvases are laid out and flattened into one back-to-front target list, which is
 * searched from its end to find the topmost widget under the pointer. From that widget's node the
 * code climbs the parents to the nearest one with a matching live handler, so a container can
 * answer for its children. The press, drag and selection persist between frames as weak
 * references, and are turned back into raw pointers only after a check that the node still exists.
 */
#include "Engine/UI/EventSystem.hpp"

#include "Engine/Input/Input.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/KeyboardHandlers.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Widget.hpp"

namespace Engine::UI
{

namespace
{
// Handler interfaces are found by dynamic_cast from Component, and a disabled component does not
// count, so the search in FindHandler moves on to the parent.
template <typename Handler> bool HasHandler(const Node* node)
{
    for (std::size_t i = 0; i < node->ComponentCount(); ++i)
    {
        Component* c = node->ComponentAt(i);
        if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c) != nullptr)
            return true;
    }
    return false;
}

// The node itself or its nearest parent with a live handler.
template <typename Handler> Node* FindHandler(Node* node)
{
    for (Node* n = node; n != nullptr; n = n->Parent())
        if (!n->IsDestroyed() && HasHandler<Handler>(n))
            return n;
    return nullptr;
}

// Calls the handlers on this node only, without climbing; a null or destroyed node is ignored, so
// callers may pass one.
template <typename Handler, typename Call> void Execute(Node* node, Call&& call)
{
    if (node == nullptr || node->IsDestroyed())
        return;
    // Gathered before the first call, so a callback that changes the node's component list cannot
    // disturb the index loop.
    std::vector<Handler*> handlers;
    for (std::size_t i = 0; i < node->ComponentCount(); ++i)
    {
        Component* c = node->ComponentAt(i);
        if (c->IsActiveAndEnabled())
            if (auto* h = dynamic_cast<Handler*>(c))
                handlers.push_back(h);
    }
    for (Handler* h : handlers)
        call(*h);
}

// A node can be marked destroyed while something still holds it, so a successful lock alone is not
// enough. The returned pointer does not keep the node alive.
Node* Alive(const std::weak_ptr<Node>& weak)
{
    auto node = weak.lock();
    return node && !node->IsDestroyed() ? node.get() : nullptr;
}

std::weak_ptr<Node> Weak(Node* node)
{
    return node != nullptr ? node->WeakFromThis() : std::weak_ptr<Node>{};
}
} // namespace

EventSystem::EventSystem() : m_previous(s_current)
{
    s_current = this;
}

EventSystem::~EventSystem()
{
    // Steps back to the earlier instance only if this one is still current; otherwise a newer
    // current system would be displaced.
    if (s_current == this)
        s_current = m_previous;
}

void EventSystem::RefreshTargets()
{
    Canvas::GetRootCanvases(m_canvases);
    m_targets.clear();
    for (Canvas* canvas : m_canvases)
    {
        // Layout comes before collection so that hits are tested against this frame's rectangles.
        canvas->UpdateLayout();
        canvas->CollectRaycastTargets(m_targets);
    }
}

Widget* EventSystem::RaycastTargets(Vector2 screen) const
{
    // Walks from the front to the back. The decrement sits in the condition because the index is
    // unsigned: three targets give 2, 1, 0, and an empty list gives no pass.
    for (std::size_t i = m_targets.size(); i-- > 0;)
    {
        const RaycastTarget& t = m_targets[i];
        if (t.Clipped && !t.Clip.Contains(screen))
            continue;
        const RectTransform* rect = t.Target->GetRectTransform();
        if (rect == nullptr)
            continue;
        if (t.Target->IsRaycastHit(rect->ScreenToLocal(screen)))
            return t.Target;
    }
    return nullptr;
}

Widget* EventSystem::Raycast(Vector2 screen)
{
    RefreshTargets();
    return RaycastTargets(screen);
}

void EventSystem::RaycastAll(Vector2 screen, std::vector<Widget*>& out)
{
    RefreshTargets();
    out.clear();
    for (std::size_t i = m_targets.size(); i-- > 0;)
    {
        const RaycastTarget& t = m_targets[i];
        if (t.Clipped && !t.Clip.Contains(screen))
            continue;
        const RectTransform* rect = t.Target->GetRectTransform();
        if (rect != nullptr && t.Target->IsRaycastHit(rect->ScreenToLocal(screen)))
            out.push_back(t.Target);
    }
}

void EventSystem::ResetPress()
{
    m_press.reset();
    m_drag.reset();
    m_data.PointerPress = nullptr;
    m_data.PointerDrag = nullptr;
    m_data.Dragging = false;
    m_data.EligibleForClick = false;
}

Node* EventSystem::SelectedNode() const
{
    Node* node = Alive(m_selected);
    return node != nullptr && node->ActiveInHierarchy() ? node : nullptr;
}

void EventSystem::SetSelectedNode(Node* node)
{
    Node* previous = Alive(m_selected);
    if (previous == node)
        return;
    // Stored first: a handler that moves the focus itself sees the new state.
    m_selected = Weak(node);
    if (previous != nullptr)
        Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    // Checked again because OnDeselect may have moved the focus: if leaving A for B makes A select
    // C, the nested call has already notified C, and B must not be told it is selected.
    if (node != nullptr && Alive(m_selected) == node)
        Execute<ISelectHandler>(node, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Process()
{
    // The pointer goes first, so keys from this frame reach the node that this frame's press
    // selected.
    ProcessPointer();
    ProcessKeyboard();
}

void EventSystem::ProcessKeyboard()
{
    // Forgets a selected node that was deactivated; otherwise it would regain the keyboard focus
    // as soon as it became active again.
    if (Node* stale = Alive(m_selected); stale != nullptr && !stale->ActiveInHierarchy())
        SetSelectedNode(nullptr);
    for (const KeyboardEvent& event : Input::KeyboardEvents())
    {
        // Looked up again for each event: one of them may end the editing (Enter).
        Node* selected = SelectedNode();
        // Once nothing is selected, the frame's remaining events are dropped.
        if (selected == nullptr)
            break;
        Execute<IKeyboardHandler>(selected, [&](IKeyboardHandler& h) { h.OnKeyboardEvent(event); });
    }
}

void EventSystem::ProcessPointer()
{
    const bool down = Input::GetPointerDown(), held = Input::GetPointer(), up = Input::GetPointerUp();
    const Vector2 position = Input::PointerPosition();
    RefreshTargets();
    Widget* hit = RaycastTargets(position);
    Node* hitNode = hit != nullptr ? hit->GetNode() : nullptr;
    m_pointerOverUI = hit != nullptr;

    // Must be computed before Position is overwritten with the new value.
    m_data.Delta = position - m_data.Position;
    m_data.Position = position;
    m_data.CurrentRaycast = hitNode;

    if (down)
    {
        ResetPress();
        m_data.PressPosition = position;
        // Movement made before the press is not part of the gesture.
        m_data.Delta = {};
        m_data.EligibleForClick = true;
        // Pressing empty space, or something with no selectable parent, yields null here and so
        // clears the selection.
        SetSelectedNode(FindHandler<ISelectHandler>(hitNode));
        // A node with a pointer-down handler takes the press; failing that, the nearest click
        // handler does, so a control that only handles clicks can still be matched on release.
        Node* press = FindHandler<IPointerDownHandler>(hitNode);
        if (press != nullptr)
            Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(m_data); });
        else
            press = FindHandler<IPointerClickHandler>(hitNode);
        m_press = Weak(press);
        Node* drag = FindHandler<IDragHandler>(hitNode);
        m_drag = Weak(drag);
        m_data.PointerPress = press;
        m_data.PointerDrag = drag;
        if (drag != nullptr)
            Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h)
                                                     { h.OnInitializePotentialDrag(m_data); });
        return;
    }

    // Nodes may have been destroyed since the last frame, so the raw pointers shown to handlers
    // are renewed from the weak references.
    m_data.PointerPress = Alive(m_press);
    m_data.PointerDrag = Alive(m_drag);

    if (held)
    {
        Node* drag = m_data.PointerDrag;
        // Squared lengths avoid a square root. With a threshold of 10, a move of (6, 8) gives 100
        // >= 100 and starts the drag, while (6, 7) gives 85 and does not.
        if (drag != nullptr && !m_data.Dragging &&
            (position - m_data.PressPosition).SqrMagnitude() >= DragThreshold * DragThreshold)
        {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(m_data); });
            m_data.Dragging = true;
        }
        if (m_data.Dragging && drag != nullptr)
        {
            if (m_data.PointerPress != nullptr && m_data.PointerPress != drag)
            {
                // Another element took the gesture: the pressed control lets go and will not click.
                Execute<IPointerUpHandler>(m_data.PointerPress,
                                           [&](IPointerUpHandler& h) { h.OnPointerUp(m_data); });
                m_data.EligibleForClick = false;
                m_data.PointerPress = nullptr;
                m_press.reset();
            }
            Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(m_data); });
        }
        return;
    }

    if (up)
    {
        Node* press = m_data.PointerPress;
        if (press != nullptr)
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(m_data); });
        Node* clickHandler = FindHandler<IPointerClickHandler>(hitNode);
        // A click needs the release to resolve to the same node that took the press, so sliding
        // off a button before letting go cancels it.
        if (press != nullptr && press == clickHandler && m_data.EligibleForClick)
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(m_data); });
        // OnEndDrag is sent only if the threshold was passed, which pairs it with OnBeginDrag.
        if (m_data.PointerDrag != nullptr && m_data.Dragging)
            Execute<IEndDragHandler>(m_data.PointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(m_data); });
        // Comes last so that the release handlers above still see the press and drag state.
        ResetPress();
    }
}

} // namespace Engine::UI
