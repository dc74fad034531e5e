/*
 * Emits flat rectangles for the selected range, the underline of composing text and the caret, in
 * the local space of this widget's rectangle. Horizontal places come from the field's display
 * indices; the vertical line box is worked out here from the font and the text's alignment. That
 * arithmetic has to match Text::Populate, or the bars drift off the glyphs. Nothing is kept
 * between calls.
 */
#include "Engine/UI/InputFieldCaret.hpp"

#include "Engine/UI/InputField.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"

#include <algorithm>

namespace Engine::UI
{

void InputFieldCaret::Populate(UiBuildContext& context)
{
    const RectTransform* rectTransform = GetRectTransform();
    // The nulls chain: no field gives no text, and no text gives no font, so the font test below
    // covers all three.
    Text* text = Field != nullptr ? Field->TextComponent : nullptr;
    Render::IFont* font = text != nullptr ? text->Font() : nullptr;
    if (rectTransform == nullptr || font == nullptr)
        return;
    const Rect rect = rectTransform->GetRect();
    const float scale = context.PixelScale > 0.0f ? context.PixelScale : 1.0f;
    const float px = text->FontSize() * scale, toUnits = 1.0f / scale;
    // The line box and baseline as the text widget puts them.
    const float lineHeight = font->LineHeight(px) * toUnits * text->LineSpacing;
    const float top = rect.yMax() - (rect.height - lineHeight) * AnchorFraction(text->Alignment, 1);
    const float baseline =
        top - font->Ascender(px) * toUnits - (lineHeight - font->LineHeight(px) * toUnits) * 0.5f;
    // The text widget moves by the scroll; this one stays put (it also takes the field's presses).
    auto x = [&](int index) { return rect.x - Field->Scroll() + Field->DisplayX(index, scale); };
    auto tinted = [&](Color c)
    {
        c = c * Tint();
        c.a *= context.Alpha;
        return c;
    };

    if (Field->IsFocused() && Field->HasSelection())
    {
        // The composition is empty while something is selected, so text and display positions agree.
        const float from = x(Field->SelectionStart()), to = x(Field->SelectionEnd());
        EmitRect(context, {from, top - lineHeight, to - from, lineHeight}, {0, 0, 1, 1},
                 tinted(Field->SelectionColor));
    }
    if (Field->IsComposing())
    {
        // Counted in codepoints, not bytes: two kana take six bytes but move the end by two, so a
        // caret at 3 gives 3 to 5.
        const int start = Field->CaretPosition();
        const int end = start + static_cast<int>(Text::DecodeUtf8(Field->CompositionText()).size());
        // At font size 40 the bar is 2 units thick with its top 4.8 below the baseline; at size 20
        // the floor of 1.5 applies.
        const float thin = std::max(1.5f, text->FontSize() * 0.05f),
                    under = baseline - text->FontSize() * 0.12f;
        const float from = x(start), to = x(end);
        EmitRect(context, {from, under - thin, to - from, thin}, {0, 0, 1, 1},
                 tinted(Field->CompositionUnderlineColor));
        // The part the IME is converting.
        if (Field->CompositionSelectionEnd() > Field->CompositionSelectionStart())
        {
            const float a = x(Field->CompositionSelectionStart()), b = x(Field->CompositionSelectionEnd());
            EmitRect(context, {a, under - thin * 2.5f, b - a, thin * 2.5f}, {0, 0, 1, 1},
                     tinted(Field->CompositionUnderlineColor));
        }
    }
    if (Field->CaretVisible())
    {
        const int at = Field->CaretPosition() + Field->CompositionCursor();
        const float w = Field->CaretWidth;
        EmitRect(context, {x(at) - w * 0.5f, top - lineHeight, w, lineHeight}, {0, 0, 1, 1},
                 tinted(Field->CaretColor));
    }
}

} // namespace Engine::UI
