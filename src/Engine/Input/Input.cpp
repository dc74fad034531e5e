/*
 * Turns queued pointer events into one consistent state per frame. Script steps first enter the
 * same queue as real events, then BeginFrame consumes events until one has to wait for the next
 * frame. Touches and Back are held as pending values and published in the same call.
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
            // Wait(2) counts down in this frame and the next, and is removed in the third, when
            // the steps behind it run.
            if (step.Frames > 0)
            {
                --step.Frames;
                break;
            }
            s_script.pop_front();
            continue;
        }
        s_queue.push_back(step.Event);
        s_script.pop_front();
    }

    const Vector2 previous = s_position;
    s_down = false;
    s_up = false;
    while (!s_queue.empty())
    {
        const PointerEvent event = s_queue.front();
        if (event.Kind == PointerEvent::Type::Down)
        {
            // An event left in the queue opens the next frame. With Down and Up queued together,
            // the first frame reports the press and the second the release.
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
            // A release without a press is dropped, so GetPointerUp follows a known press.
            if (!s_held)
            {
                s_queue.pop_front();
                continue;
            }
            s_up = true;
            s_held = false;
            // The scripted Release() without a position uses x = -1e30, which fails this test and
            // keeps the current position.
            if (event.Position.x > -1e29f)
                s_position = event.Position;
        }
        else
        {
            // Later moves wait, so the release frame still reports the position of the release.
            if (s_up)
                break;
            s_position = event.Position;
        }
        s_queue.pop_front();
    }
    s_delta = s_position - previous;

    // Several Back events before one frame merge into one.
    s_back = std::exchange(s_backPending, false);

    // The pending list is copied, not moved, so resting fingers persist until SetTouches is called
    // again.
    const std::vector<Vector2> before = std::exchange(s_touches, s_pendingTouches);
    s_pinchScale = 1.0f;
    if (before.size() >= 2 && s_touches.size() >= 2)
    {
        const float was = (before[1] - before[0]).Magnitude(),
                    now = (s_touches[1] - s_touches[0]).Magnitude();
        // Fingers 100 pixels apart that move to 150 give 1.5; a former distance of 0 keeps the
        // scale at 1.
        if (was > 0.0f)
            s_pinchScale = now / was;
    }
}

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
}

Input::Script& Input::Script::Press(Vector2 position)
{
    s_script.push_back({false, 0, {PointerEvent::Type::Down, position}});
    return *this;
}

Input::Script& Input::Script::Move(Vector2 position)
{
    s_script.push_back({false, 0, {PointerEvent::Type::Move, position}});
    return *this;
}

Input::Script& Input::Script::Release(Vector2 position)
{
    s_script.push_back({false, 0, {PointerEvent::Type::Up, position}});
    return *this;
}

Input::Script& Input::Script::Release()
{
    // Released wherever the pointer is when the step runs.
    s_script.push_back({false, 0, {PointerEvent::Type::Up, {-1e30f, -1e30f}}});
    return *this;
}

Input::Script& Input::Script::Wait(int frames)
{
    if (frames > 0)
        s_script.push_back({true, frames, {}});
    return *this;
}

Input::Script& Input::Script::Tap(Vector2 position, int frames)
{
    return Press(position).Wait(frames).Release(position);
}

Input::Script& Input::Script::Drag(Vector2 from, Vector2 to, int steps)
{
    Press(from).Wait(1);
    steps = steps < 1 ? 1 : steps;
    for (int i = 1; i <= steps; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        // The last step has t = 1 and lands on the target. From x 0 to 100 in 5 steps, the moves
        // are 20, 40, 60, 80 and 100, one per frame.
        Move(from + (to - from) * t).Wait(1);
    }
    return Release(to);
}

} // namespace Engine
