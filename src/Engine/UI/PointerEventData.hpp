#pragma once

#include "Engine/Core/Vector.hpp"

namespace Engine
{
class Node;
}

namespace Engine::UI
{

// The primary pointer as the interface sees it during one press.
struct PointerEventData
{
    Vector2 Position;               // screen pixels
    Vector2 PressPosition;          // where the press began
    Vector2 Delta;                  // since the last event
    Node* PointerPress = nullptr;   // the node that took the press (down or click handler)
    Node* PointerDrag = nullptr;    // the node that takes drags
    Node* CurrentRaycast = nullptr; // the node under the pointer now
    bool Dragging = false;
    bool EligibleForClick = false;
};

class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

// A press and release on the same element (and no drag taken by another element in between).
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IInitializePotentialDragHandler
{
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

} // namespace Engine::UI
