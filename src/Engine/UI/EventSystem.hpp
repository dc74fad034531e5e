#pragma once

#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/PointerEventData.hpp"

#include <memory>
#include <vector>

namespace Engine::UI
{

class Widget;

// Turns the primary pointer into interface events. Each frame (after Input) it lays the canvases
// out, hit-tests the widgets front to back and sends, to the nearest handler up the hierarchy:
//   down     -> IPointerDownHandler (the press goes to it, or to the click handler)
//   moved past DragThreshold while held -> IBeginDragHandler, then IDragHandler
//            (a drag taken by another element cancels the press: it gets up, and no click follows)
//   up       -> IPointerUpHandler on the pressed element; IPointerClickHandler when released over
//               the element that took the press; IEndDragHandler.
// It also keeps the keyboard focus: a press selects the nearest ISelectHandler up from the widget hit
// (nothing when there is none, so a press elsewhere ends editing), and the frame's keyboard events go
// to the IKeyboardHandler of the selected node.
class EventSystem
{
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* Current() { return s_current; }
    // The pointer is over a hit-testable widget (at the last processed frame). A press that lands on
    // the interface must not pick anything in the 3D scene.
    static bool IsPointerOverUI() { return s_current != nullptr && s_current->m_pointerOverUI; }

    float DragThreshold = 10.0f; // pixels

    void Process();
    // The front-most hit-testable widget under `screen`, null when none (lays the canvases out first).
    Widget* Raycast(Vector2 screen);
    void RaycastAll(Vector2 screen, std::vector<Widget*>& out);
    const PointerEventData& Pointer() const { return m_data; }

    // The node with the keyboard focus, null when none (or when it went inactive).
    Node* SelectedNode() const;
    // Moves the focus: the old node's IDeselectHandler, then the new one's ISelectHandler.
    void SetSelectedNode(Node* node);

private:
    void RefreshTargets();
    Widget* RaycastTargets(Vector2 screen) const;
    void ResetPress();
    void ProcessPointer();
    void ProcessKeyboard();

    static inline EventSystem* s_current = nullptr;

    std::vector<RaycastTarget> m_targets;
    std::vector<Canvas*> m_canvases;
    PointerEventData m_data;
    std::weak_ptr<Node> m_press;
    std::weak_ptr<Node> m_drag;
    std::weak_ptr<Node> m_selected;
    bool m_pointerOverUI = false;
    EventSystem* m_previous = nullptr;
};

} // namespace Engine::UI
