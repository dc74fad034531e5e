#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Core/Vector.hpp"
#include "Engine/Input/KeyboardEvent.hpp"

#include <deque>
#include <string>
#include <vector>

namespace Engine
{

struct PointerEvent
{
    enum class Type
    {
        Down,
        Move,
        Up,
    };
    Type Kind = Type::Move;
    Vector2 Position; // screen pixels from the lower-left corner
};

// Mouse and touch as one primary pointer, plus the fingers themselves for gestures. The platform
// (or a script) queues events; BeginFrame turns them into this frame's state. A press and a release
// that arrive in the same frame are spread over two frames so that neither is lost. The keyboard's
// text, IME compositions and editing keys arrive in order, all of them in the frame after they came.
class Input
{
public:
    static bool GetPointerDown() { return s_down; } // went down this frame
    static bool GetPointer() { return s_held; }     // held this frame (including the frame it went down)
    static bool GetPointerUp() { return s_up; }     // released this frame
    static Vector2 PointerPosition() { return s_position; }
    static Vector2 PointerDelta() { return s_delta; }
    // The fingers on a touch screen this frame; without touches, 1 while the pointer (the mouse) is
    // held, else 0.
    static int TouchCount()
    {
        return s_touches.empty() ? (s_held ? 1 : 0) : static_cast<int>(s_touches.size());
    }
    // Where finger `index` (in the order they went down) is this frame.
    static Vector2 TouchPosition(int index) { return s_touches.at(static_cast<std::size_t>(index)); }
    // How much the first two fingers spread apart this frame (2: twice as far apart); 1 without two
    // fingers on both this frame and the last.
    static float PinchScale() { return s_pinchScale; }
    // The fingers now down, in the order they went down (the platform, on every finger event).
    static void SetTouches(std::vector<Vector2> touches) { s_pendingTouches = std::move(touches); }

    // The system's Back (a phone's back key or gesture, Escape on a desktop) went down this frame.
    static bool GetBackDown() { return s_back; }
    static void EnqueueBack() { s_backPending = true; }

    static void Enqueue(const PointerEvent& event) { s_queue.push_back(event); }
    static void BeginFrame();
    static void Reset();

    // The keyboard (the platform, or a script).
    static void EnqueueText(std::string text);
    static void EnqueueComposition(std::string text, int cursor, int selectionLength = 0);
    static void EnqueueKey(Key key, bool shift = false, bool control = false);
    // This frame's keyboard events, in the order they came.
    static const std::vector<KeyboardEvent>& KeyboardEvents() { return s_keyboard; }

    // Text entry, asked for by the focused text field: the platform turns the system's text input on
    // (its IME, and the on-screen keyboard where the device has one) with `screenRect` (screen
    // pixels, where the typed text goes) as the place to keep clear, and off again.
    static void StartTextInput(Rect screenRect);
    static void StopTextInput();
    static bool TextInputRequested() { return s_textInput; }
    static Rect TextInputRect() { return s_textInputRect; }

    // Scripted input for tests and bots: steps run in order; Wait(n) lets n frames pass.
    class Script
    {
    public:
        Script& Press(Vector2 position);
        Script& Move(Vector2 position);
        Script& Release(Vector2 position);
        Script& Release();
        Script& Wait(int frames = 1);
        // Press, hold for `frames` frames, release at the same place.
        Script& Tap(Vector2 position, int frames = 1);
        // Press at `from`, move to `to` in `steps` frames, release there.
        Script& Drag(Vector2 from, Vector2 to, int steps = 5);
        // Committed text, as typed or as an IME accepts it.
        Script& Type(std::string text);
        // An IME's composition (the cursor in code points; -1: at its end); "" ends composing.
        Script& Compose(std::string text, int cursor = -1, int selectionLength = 0);
        Script& PressKey(Key key, bool shift = false, bool control = false);
    };
    static Script Scripted() { return {}; }
    static bool ScriptFinished() { return s_script.empty(); }

private:
    struct Step
    {
        bool IsWait = false;
        int Frames = 0;
        PointerEvent Event;
        bool IsKeyboard = false;
        KeyboardEvent Keyboard;
    };
    static Step PointerStep(PointerEvent event);

    static inline std::deque<PointerEvent> s_queue;
    static inline std::deque<Step> s_script;
    static inline bool s_down = false;
    static inline bool s_held = false;
    static inline bool s_up = false;
    static inline Vector2 s_position;
    static inline Vector2 s_delta;
    static inline std::vector<Vector2> s_touches;
    static inline std::vector<Vector2> s_pendingTouches;
    static inline float s_pinchScale = 1.0f;
    static inline bool s_back = false;
    static inline bool s_backPending = false;
    static inline std::vector<KeyboardEvent> s_keyboardQueue;
    static inline std::vector<KeyboardEvent> s_keyboard;
    static inline bool s_textInput = false;
    static inline Rect s_textInputRect;
};

} // namespace Engine
