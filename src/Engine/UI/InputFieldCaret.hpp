#pragma once

#include "Engine/UI/Widget.hpp"

namespace Engine::UI
{

class InputField;

// Draws an InputField's selection, the underline of an IME's composition (thicker under the part the
// IME is converting) and the blinking caret, over the rectangle of the field's text (unscrolled: it
// also takes the presses anywhere in the field's text area). It sits behind the text widget, so
// glyphs stay readable over the selection.
class InputFieldCaret : public Widget
{
public:
    InputField* Field = nullptr;

    void Populate(UiBuildContext& context) override;
};

} // namespace Engine::UI
