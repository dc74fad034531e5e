/*
 * Turns queued platform events and scripted steps into the input state of one frame. BeginFrame
 * first moves script steps into the same queues the platform fills, then takes pointer events
 * until the next one would hide a press or release, and finally publishes the keyboard, back and
 * touch state. What it publishes stays unchanged until its next call, so it has to run once per
 * frame before input is read. The Script methods only append steps; they take effect when
 * BeginFrame reaches them.
 */
#include "Engine/Input/Input.hpp"

#include <utility>

namespace Engine
{

void Input::BeginFrame()
{
    // Scripted steps feed the queue up to the next wait.
    while (!s_script.empty())
    {
        Step& step = s_script.front();
        if (step.IsWait)
        {
            // Wait(1) is lowered to 0 and ends this frame's feeding; the next frame finds 0, drops
            // the step and goes on to the steps behind it.
            if (step.Frames > 0)
            {
                --step.Frames;
                break;
            }
            s_script.pop_front();
            continue;
        }
        if (step.IsKeyboard)
            s_keyboardQueue.push_back(std::move(step.Keyboard));
        else
            s_queue.push_back(step.Event);
        s_script.pop_front();
    }

    // Kept before any event is taken, so the delta sums up all movement of this frame.
    const Vector2 previous = s_position;
    s_down = false;
    s_up = false;
    while (!s_queue.empty())
    {
        const PointerEvent event = s_queue.front();
        if (event.Kind == PointerEvent::Type::Down)
        {
            if (s_up || s_down)
                break; // next frame
            if (s_held)
            {
                s_queue.pop_front();
                continue; // a second press without release: ignore it
            }
            s_down = true;
            s_held = true;
            s_position = event.Position;
        }
        else if (event.Kind == PointerEvent::Type::Up)
        {
            if (s_down)
                break; // let the press be seen for one frame first
            // A release without a press is dropped, so an up is only reported for a pointer that
            // was held.
            if (!s_held)
            {
                s_queue.pop_front();
                continue;
            }
            s_up = true;
            s_held = false;
            // Script::Release() without a position queues -1e30, which falls below this limit and
            // leaves the pointer where it is.
            if (event.Position.x > -1e29f)
                s_position = event.Position;
        }
        else
        {
            // Movement after a release waits a frame, so the position seen with the release is
            // where it happened.
            if (s_up)
                break;
            s_position = event.Position;
        }
        s_queue.pop_front();
    }
    s_delta = s_position - previous;

    // Several back presses between two frames count as one.
    s_back = std::exchange(s_backPending, false);
    s_keyboard.clear();
    s_keyboard.swap(s_keyboardQueue);

    // The pending touches are copied, not emptied: resting fingers send no events and must still
    // count next frame.
    const std::vector<Vector2> before = std::exchange(s_touches, s_pendingTouches);
    s_pinchScale = 1.0f;
    if (before.size() >= 2 && s_touches.size() >= 2)
    {
        // Fingers going from 100 to 150 pixels apart give 1.5; a starting distance of 0 keeps the
        // scale at 1.
        const float was = (before[1] - before[0]).Magnitude(),
                    now = (s_touches[1] - s_touches[0]).Magnitude();
        if (was > 0.0f)
            s_pinchScale = now / was;
    }
}

// A held pointer is let go without an up being reported.
void Input::Reset()
{
    s_queue.clear();
    s_script.clear();
    s_down = s_held = s_up = false;
    s_position = {};
    s_delta = {};
    s_touches.clear();
    s_pendingTouches.clear();
    s_pinchScale = 1.0f;
    s_back = s_backPending = false;
    s_keyboardQueue.clear();
    s_keyboard.clear();
    s_textInput = false;
    s_textInputRect = {};
}

void Input::EnqueueText(std::string text)
{
    KeyboardEvent event;
    event.Kind = KeyboardEvent::Type::Text;
    event.Text = std::move(text);
    s_keyboardQueue.push_back(std::move(event));
}

void Input::EnqueueComposition(std::string text, int cursor, int selectionLength)
{
    KeyboardEvent event;
    event.Kind = KeyboardEvent::Type::Composition;
    event.Text = std::move(text);
    event.Cursor = cursor;
    event.SelectionLength = selectionLength;
    s_keyboardQueue.push_back(std::move(event));
}

void Input::EnqueueKey(Key key, bool shift, bool control)
{
    KeyboardEvent event;
    event.Kind = KeyboardEvent::Type::Key;
    event.KeyCode = key;
    event.Shift = shift;
    event.Control = control;
    s_keyboardQueue.push_back(event);
}

void Input::StartTextInput(Rect screenRect)
{
    s_textInput = true;
    s_textInputRect = screenRect;
}

void Input::StopTextInput()
{
    s_textInput = false;
}

Input::Step Input::PointerStep(PointerEvent event)
{
    Step step;
    step.Event = event;
    return step;
}

Input::Script& Input::Script::Press(Vector2 position)
{
    s_script.push_back(PointerStep({PointerEvent::Type::Down, position}));
    return *this;
}

Input::Script& Input::Script::Move(Vector2 position)
{
    s_script.push_back(PointerStep({PointerEvent::Type::Move, position}));
    return *this;
}

Input::Script& Input::Script::Release(Vector2 position)
{
    s_script.push_back(PointerStep({PointerEvent::Type::Up, position}));
    return *this;
}

Input::Script& Input::Script::Release()
{
    // Released wherever the pointer is when the step runs.
    s_script.push_back(PointerStep({PointerEvent::Type::Up, {-1e30f, -1e30f}}));
    return *this;
}

// Zero or fewer frames add no step. Tap with 0 frames still shows its press and release in
// separate frames, because BeginFrame splits them.
Input::Script& Input::Script::Wait(int frames)
{
    if (frames > 0)
    {
        Step step;
        step.IsWait = true;
        step.Frames = frames;
        s_script.push_back(std::move(step));
    }
    return *this;
}

Input::Script& Input::Script::Tap(Vector2 position, int frames)
{
    return Press(position).Wait(frames).Release(position);
}

Input::Script& Input::Script::Drag(Vector2 from, Vector2 to, int steps)
{
    Press(from).Wait(1);
    // At least one step, which also keeps the division below from dividing by 0.
    steps = steps < 1 ? 1 : steps;
    for (int i = 1; i <= steps; ++i)
    {
        // With 5 steps from x 0 to 100 the moves land on 20, 40, 60, 80 and 100, one per frame,
        // and the release follows a frame later.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Move(from + (to - from) * t).Wait(1);
    }
    return Release(to);
}

namespace
{
std::size_t CountCodepoints(const std::string& text)
{
    std::size_t count = 0;
    // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte character
    // counts once.
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}
} // namespace

Input::Script& Input::Script::Type(std::string text)
{
    Step step;
    step.IsKeyboard = true;
    step.Keyboard.Kind = KeyboardEvent::Type::Text;
    step.Keyboard.Text = std::move(text);
    s_script.push_back(std::move(step));
    return *this;
}

Input::Script& Input::Script::Compose(std::string text, int cursor, int selectionLength)
{
    Step step;
    step.IsKeyboard = true;
    step.Keyboard.Kind = KeyboardEvent::Type::Composition;
    // Counted before the text is moved into the step below.
    step.Keyboard.Cursor = cursor < 0 ? static_cast<int>(CountCodepoints(text)) : cursor;
    step.Keyboard.SelectionLength = selectionLength;
    step.Keyboard.Text = std::move(text);
    s_script.push_back(std::move(step));
    return *this;
}

Input::Script& Input::Script::PressKey(Key key, bool shift, bool control)
{
    Step step;
    step.IsKeyboard = true;
    step.Keyboard.Kind = KeyboardEvent::Type::Key;
    step.Keyboard.KeyCode = key;
    step.Keyboard.Shift = shift;
    step.Keyboard.Control = control;
    s_script.push_back(std::move(step));
    return *this;
}

} // namespace Engine
