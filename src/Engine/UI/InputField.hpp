#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/UI/KeyboardHandlers.hpp"
#include "Engine/UI/Selectable.hpp"

#include <algorithm>
#include <string>
#include <string_view>

namespace Engine::UI
{

class InputFieldCaret;
class RectTransform;
class Text;

// A one-line text field. A press gives it the keyboard focus (EventSystem) and puts the caret under
// the pointer; while focused the system's text input is on (Input::StartTextInput: the IME, and
// the on-screen keyboard where there is one), typed and IME-committed text goes in at the caret, and
// an IME's composition shows at the caret, underlined, without being part of the text until the IME
// commits it. Positions count code points: Backspace, Delete, Left and Right step over a whole
// "é" or "名", never into its bytes.
//
//   keys        Left/Right (Shift: extend the selection), Home/Up, End/Down, Backspace, Delete,
//               Enter (OnSubmit, then editing ends), Ctrl/Cmd + A (all), C, X, V (the clipboard)
//   pointer     press: caret there; drag: select from the press to the pointer
//
// Line breaks and tabs that arrive (a paste) become spaces; other control characters are dropped.
// The placeholder shows while the field is empty and nothing is being composed; its words come from
// a localization key (a TextStaticLocalizer on its node).
//
//   InputField* field = InputField::Build(node, 40);   // node: a RectTransform with a background
//   field->CharacterLimit = 16;
//   field->SetText(Player::GetUsername(), false);
//   field->OnSubmit.Subscribe([](const std::string& name) { ... });
class InputField : public Selectable,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IKeyboardHandler,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler
{
public:
    InputField();

    // The parts (Build makes the usual ones). TextComponent lays out from the left on one line and
    // scrolls inside Viewport, which clips it (a RectMask); Caret draws the caret, the selection
    // and the composition's underline over the same rectangle.
    Text* TextComponent = nullptr;
    Widget* Placeholder = nullptr;
    RectTransform* Viewport = nullptr;
    InputFieldCaret* Caret = nullptr;

    // Longest text in code points; 0: no limit. What does not fit of a typed or pasted text is
    // left out.
    int CharacterLimit = 0;
    float CaretBlinkPeriod = 1.0f; // seconds of one on-and-off, on unscaled time
    float CaretWidth = 3.0f;       // canvas units
    Color CaretColor{0.15f, 0.15f, 0.2f, 1.0f};
    Color SelectionColor{0.55f, 0.72f, 1.0f, 0.6f};
    Color CompositionUnderlineColor{0.15f, 0.15f, 0.2f, 1.0f};

    // The text changed (typing, deletion, cut, paste, SetText with notify). Not raised for a
    // composition, which is not text yet.
    Event<const std::string&> OnValueChanged;
    // Editing ended: the focus went elsewhere, Enter, or the field was disabled.
    Event<const std::string&> OnEndEdit;
    // Enter (raised before OnEndEdit).
    Event<const std::string&> OnSubmit;

    // Adds the field and its parts (viewport, placeholder, caret, text) to `node`, which has a
    // RectTransform sized by the caller; texts use `fontSize` and the default font.
    static InputField* Build(Node* node, float fontSize);

    // The committed text, UTF-8.
    const std::string& GetText() const { return m_text; }
    // Replaces the text (filtered and cut to the limit); the caret goes to its end.
    void SetText(std::string_view text, bool notify = true);
    int Length() const { return static_cast<int>(m_chars.size()); }

    bool IsFocused() const { return m_focused; }
    // Takes or gives up the keyboard focus (through the EventSystem, as a press would).
    void ActivateInputField();
    void DeactivateInputField();

    // Code point positions 0..Length(). The selection runs between the anchor and the caret.
    int CaretPosition() const { return m_caret; }
    int SelectionAnchor() const { return m_anchor; }
    bool HasSelection() const { return m_caret != m_anchor; }
    int SelectionStart() const { return std::min(m_caret, m_anchor); }
    int SelectionEnd() const { return std::max(m_caret, m_anchor); }
    std::string SelectedText() const;
    // Both clamped to 0..Length().
    void Select(int anchor, int caret);
    void SelectAll() { Select(0, Length()); }

    bool IsComposing() const { return !m_composition.empty(); }
    std::string CompositionText() const;
    // The IME's cursor inside the composition, in code points.
    int CompositionCursor() const { return m_compositionCursor; }
    // What the text widget shows: the text with the composition at the caret.
    std::string DisplayText() const;

    // The editing actions of the keys, for buttons and tests.
    void Insert(std::string_view text);
    void Backspace();
    void Delete();
    void Copy() const;
    void Cut();
    void Paste();

    // Geometry for the caret widget and the pointer, in the text rectangle's local units: where
    // display position `index` (0..display length) sits from the rectangle's left edge, at
    // `pixelScale` screen pixels per unit (0: the one the field is drawn at).
    float DisplayX(int index, float pixelScale = 0.0f) const;
    // The IME's converted part of the composition, as display positions [start, end).
    int CompositionSelectionStart() const { return m_caret + m_compositionCursor; }
    int CompositionSelectionEnd() const { return m_caret + m_compositionCursor + m_compositionSelection; }
    // How far the text is scrolled to keep the caret in view.
    float Scroll() const { return m_scroll; }
    // The caret is drawn this frame (focused, no selection, blink phase on).
    bool CaretVisible() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnKeyboardEvent(const KeyboardEvent& event) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void HandleKey(const KeyboardEvent& event);
    void HandleComposition(const KeyboardEvent& event);
    // Replaces the selection with `text` (already filtered), as much as the limit lets in.
    void ReplaceSelection(std::u32string text);
    void EraseRange(int from, int to);
    void MoveCaret(int position, bool extend);
    void ClearComposition();
    void CommitChange();
    void Refresh();
    void UpdateScroll();
    void RequestTextInput();
    void EndEdit();
    void RestartBlink();
    int PositionAt(Vector2 screen);
    std::u32string DisplayCodepoints() const;
    float PixelScale() const;

    std::u32string m_chars;
    std::string m_text;
    std::u32string m_composition;
    int m_compositionCursor = 0;
    int m_compositionSelection = 0;
    int m_caret = 0;
    int m_anchor = 0;
    bool m_focused = false;
    bool m_dragging = false;
    float m_scroll = 0.0f;
    double m_blinkStart = 0.0;
    Rect m_textInputRect;
};

} // namespace Engine::UI
