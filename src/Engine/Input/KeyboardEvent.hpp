#pragma once

#include <string>

namespace Engine
{

// The keys a text field acts on; every other key arrives as text (or not at all).
enum class Key
{
    None,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Enter,
    Tab,
    A,
    C,
    V,
    X,
};

// One keyboard happening, in the order the system sent it:
//   Text         committed text (a typed character, an IME's accepted word): UTF-8 in Text
//   Composition  what an IME is composing, not yet part of the text; empty Text: composing ended
//   Key          an editing key or shortcut (held keys repeat)
struct KeyboardEvent
{
    enum class Type
    {
        Text,
        Composition,
        Key,
    };
    Type Kind = Type::Text;
    std::string Text;
    int Cursor = 0;          // Composition: the IME's cursor, in code points into Text
    int SelectionLength = 0; // Composition: code points from Cursor the IME marks as being converted
    Engine::Key KeyCode = Engine::Key::None;
    bool Shift = false;
    bool Control = false; // Ctrl, or Cmd on a Mac: the shortcut modifier
};

} // namespace Engine
