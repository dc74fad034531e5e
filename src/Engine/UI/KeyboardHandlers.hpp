#pragma once

#include "Engine/Input/KeyboardEvent.hpp"

namespace Engine::UI
{

// The element that holds the keyboard focus (EventSystem::SelectedNode) hears of taking it and of
// losing it: a press elsewhere, SetSelectedNode, or its node going inactive.
class ISelectHandler
{
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

class IDeselectHandler
{
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// Gets every keyboard event of the frame while its node holds the focus.
class IKeyboardHandler
{
public:
    virtual ~IKeyboardHandler() = default;
    virtual void OnKeyboardEvent(const KeyboardEvent& event) = 0;
};

} // namespace Engine::UI
