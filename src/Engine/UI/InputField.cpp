/*
 * Edits one line of text held as code points, with a UTF-8 copy kept beside it for callers.
 * Keyboard, clipboard and IME input is decoded and filtered, then passes through ReplaceSelection
 * or EraseRange, which change the code points and end in CommitChange; SetText does the same work
 * by itself. Refresh pushes the text, with the uncommitted composition spliced in at the caret, to
 * the text widget and toggles the placeholder. Focus starts in OnSelect and finishes in EndEdit,
 * and keyboard events are ignored outside that span. LateUpdate then scrolls the text to the caret
 * and keeps the IME's rectangle current.
 */
#include "Engine/UI/InputField.hpp"

#include "Engine/Core/Time.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Platform/Clipboard.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/EventSystem.hpp"
#include "Engine/UI/InputFieldCaret.hpp"
#include "Engine/UI/RectMask.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"

#include <cmath>

namespace Engine::UI
{

namespace
{

// Picks the byte count from the size of the code point and spreads its bits over a lead byte and
// six-bit continuation bytes. U+00E9 becomes C3 A9, and U+540D becomes E5 90 8D.
std::string EncodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
    {
        if (c < 0x80)
        {
            out.push_back(static_cast<char>(c));
        }
        else if (c < 0x800)
        {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else
        {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// One line of text: line breaks (a CRLF counts once) and tabs become spaces, other control
// characters go.
std::u32string Filter(std::u32string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char32_t c = text[i];
        // The carriage return of a CRLF is skipped and the line feed after it yields the one
        // space, so "a\r\nb" becomes "a b". A lone carriage return falls through and becomes a
        // space itself.
        if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
            continue;
        if (c == U'\n' || c == U'\r' || c == U'\t')
            out.push_back(U' ');
        else if (c >= 0x20 && !(c >= 0x7F && c <= 0x9F))
            out.push_back(c);
    }
    return out;
}

std::u32string Decode(std::string_view text)
{
    return Text::DecodeUtf8(text);
}

void Place(Node* node, float left, float bottom, float right, float top)
{
    auto* rect = node->GetComponent<RectTransform>();
    if (rect == nullptr)
        rect = node->AddComponent<RectTransform>();
    rect->SetPivot({0.5f, 0.5f});
    rect->Stretch(left, bottom, right, top);
}

} // namespace

InputField::InputField()
{
    // The caret, not a shrinking box, is a text field's answer to a press.
    PressedScale = 1.0f;
}

// The viewport, placeholder, caret and text are built first and the field is added last. Both
// texts have RaycastTarget off, so a press is not caught by them.
InputField* InputField::Build(Node* node, float fontSize)
{
    if (node->GetComponent<RectTransform>() == nullptr)
        node->AddComponent<RectTransform>();
    Node* viewport = node->CreateChild("Viewport");
    Place(viewport, 16, 4, 16, 4);
    viewport->AddComponent<RectMask>();

    Node* placeholder = viewport->CreateChild("Placeholder");
    Place(placeholder, 0, 0, 0, 0);
    auto* placeholderText = placeholder->AddComponent<Text>();
    placeholderText->Alignment = TextAnchor::MiddleLeft;
    placeholderText->Wrap = false;
    placeholderText->SetFontSize(fontSize);
    placeholderText->SetColor({0.45f, 0.45f, 0.5f, 0.8f});
    placeholderText->RaycastTarget = false;

    Node* caret = viewport->CreateChild("Caret");
    Place(caret, 0, 0, 0, 0);
    auto* caretWidget = caret->AddComponent<InputFieldCaret>();

    Node* text = viewport->CreateChild("Text");
    Place(text, 0, 0, 0, 0);
    auto* textWidget = text->AddComponent<Text>();
    textWidget->Alignment = TextAnchor::MiddleLeft;
    textWidget->Wrap = false;
    textWidget->SetFontSize(fontSize);
    textWidget->SetColor({0.1f, 0.1f, 0.12f, 1.0f});
    textWidget->RaycastTarget = false;

    auto* field = node->AddComponent<InputField>();
    // The parts can only be assigned once AddComponent has returned, so an Awake that ran inside
    // it would have found them null. That is why the caret's back pointer and the first Refresh
    // are also done here.
    field->TextComponent = textWidget;
    field->Placeholder = placeholderText;
    field->Viewport = viewport->GetComponent<RectTransform>();
    field->Caret = caretWidget;
    caretWidget->Field = field;
    field->Refresh();
    return field;
}

void InputField::Awake()
{
    Selectable::Awake();
    if (TextComponent != nullptr)
    {
        // Positions are measured from the left of one line.
        TextComponent->Wrap = false;
        TextComponent->BestFit = false;
        // Anchors are numbered row by row, three to a row, with left first. Dividing by 3 keeps
        // the row and multiplying back drops the column: 5 gives row 1 and becomes 3. The vertical
        // placement chosen for the widget survives.
        const int row = static_cast<int>(TextComponent->Alignment) / 3;
        TextComponent->Alignment = static_cast<TextAnchor>(row * 3);
    }
    if (Caret != nullptr)
        Caret->Field = this;
    Refresh();
}

void InputField::OnDisable()
{
    Selectable::OnDisable();
    // Editing ends before the focus is given up. If SetSelectedNode then calls OnDeselect,
    // m_focused is already false, so OnEndEdit is raised once and not twice.
    if (m_focused)
        EndEdit();
    if (EventSystem* events = EventSystem::Current();
        events != nullptr && events->SelectedNode() == GetNode())
        events->SetSelectedNode(nullptr);
    m_dragging = false;
}

std::string InputField::SelectedText() const
{
    return EncodeUtf8(
        std::u32string_view(m_chars).substr(static_cast<std::size_t>(SelectionStart()),
                                            static_cast<std::size_t>(SelectionEnd() - SelectionStart())));
}

std::string InputField::CompositionText() const
{
    return EncodeUtf8(m_composition);
}

std::u32string InputField::DisplayCodepoints() const
{
    std::u32string display = m_chars;
    // Needs m_caret within 0..Length(), since insert throws beyond the end; code that shortens
    // m_chars must therefore move the caret before it calls Refresh. With "abcd", the caret at 2
    // and "xy" being composed, the result is "abxycd".
    display.insert(static_cast<std::size_t>(m_caret), m_composition);
    return display;
}

std::string InputField::DisplayText() const
{
    return EncodeUtf8(DisplayCodepoints());
}

void InputField::SetText(std::string_view text, bool notify)
{
    std::u32string chars = Filter(Decode(text));
    if (CharacterLimit > 0 && chars.size() > static_cast<std::size_t>(CharacterLimit))
        chars.resize(static_cast<std::size_t>(CharacterLimit));
    m_composition.clear();
    // Compared before the move below empties chars. Setting the same text again still moves the
    // caret to the end and drops the composition, but raises no OnValueChanged.
    const bool changed = chars != m_chars;
    m_chars = std::move(chars);
    m_caret = m_anchor = Length();
    m_text = EncodeUtf8(m_chars);
    Refresh();
    if (changed && notify)
    {
        // Listeners get a copy because one of them may call SetText, which would rewrite m_text
        // while the others are still reading it.
        const std::string copy = m_text;
        OnValueChanged(copy);
    }
}

void InputField::Select(int anchor, int caret)
{
    m_anchor = std::clamp(anchor, 0, Length());
    m_caret = std::clamp(caret, 0, Length());
    RestartBlink();
    Refresh();
}

void InputField::ActivateInputField()
{
    // With an EventSystem the focus change goes through it, so its selected node and this field
    // agree. Without one, OnSelect is called directly.
    if (EventSystem* events = EventSystem::Current())
        events->SetSelectedNode(GetNode());
    else
        OnSelect();
}

void InputField::DeactivateInputField()
{
    EventSystem* events = EventSystem::Current();
    // Clearing the selection leads back to OnDeselect, which calls EndEdit. The direct call below
    // serves a field that is focused without being the selected node, as happens when there is no
    // EventSystem.
    if (events != nullptr && events->SelectedNode() == GetNode())
        events->SetSelectedNode(nullptr);
    else if (m_focused)
        EndEdit();
}

void InputField::OnSelect()
{
    if (m_focused || !IsInteractable())
        return;
    // Set before RequestTextInput, which does nothing for an unfocused field.
    m_focused = true;
    RestartBlink();
    RequestTextInput();
    Refresh();
}

void InputField::OnDeselect()
{
    if (m_focused)
        EndEdit();
}

// Callers check m_focused first, and it is cleared before anything else here, so a listener that
// deactivates the field again does not end the edit a second time. The selection collapses onto
// the caret, and OnEndEdit comes last, when the state is settled.
void InputField::EndEdit()
{
    m_focused = false;
    m_dragging = false;
    // What the IME had not committed is not the player's text.
    m_composition.clear();
    m_anchor = m_caret;
    Input::StopTextInput();
    Refresh();
    const std::string copy = m_text;
    OnEndEdit(copy);
}

void InputField::RequestTextInput()
{
    if (!m_focused)
        return;
    const RectTransform* area = Viewport != nullptr ? Viewport : RectTransform::Of(GetNode());
    const Rect rect = area != nullptr ? area->ScreenRect() : Rect{};
    // LateUpdate asks every frame, so the system is called only when the rectangle has changed or
    // text input is no longer requested, for example after EndEdit stopped it.
    if (rect == m_textInputRect && Input::TextInputRequested())
        return;
    m_textInputRect = rect;
    Input::StartTextInput(rect);
}

// Called on caret moves and edits so that the caret shows at once instead of vanishing in the
// middle of an action.
void InputField::RestartBlink()
{
    m_blinkStart = Time::UnscaledTime();
}

bool InputField::CaretVisible() const
{
    if (!m_focused || HasSelection())
        return false;
    if (CaretBlinkPeriod <= 0.0f)
        return true;
    // The first half of each period is the visible one. With a period of 1 second and a blink
    // started at 10.0, the caret shows at 10.3 and is hidden at 10.7.
    const double phase =
        std::fmod(Time::UnscaledTime() - m_blinkStart, static_cast<double>(CaretBlinkPeriod));
    return phase < CaretBlinkPeriod * 0.5;
}

void InputField::OnKeyboardEvent(const KeyboardEvent& event)
{
    if (!m_focused || !IsInteractable())
        return;
    switch (event.Kind)
    {
    case KeyboardEvent::Type::Text:
        // The IME's commit takes the composition's place.
        m_composition.clear();
        ReplaceSelection(Filter(Decode(event.Text)));
        break;
    case KeyboardEvent::Type::Composition:
        HandleComposition(event);
        break;
    case KeyboardEvent::Type::Key:
        // While composing, the keys belong to the IME.
        if (!IsComposing())
            HandleKey(event);
        break;
    }
}

void InputField::HandleComposition(const KeyboardEvent& event)
{
    std::u32string composition = Filter(Decode(event.Text));
    if (composition.empty())
    {
        ClearComposition();
        return;
    }
    // Composing over a selection replaces it, as typing would.
    if (!IsComposing() && HasSelection())
        EraseRange(SelectionStart(), SelectionEnd());
    m_composition = std::move(composition);
    const int length = static_cast<int>(m_composition.size());
    m_compositionCursor = std::clamp(event.Cursor, 0, length);
    // Depends on the cursor having been clamped first, so that cursor plus selection stays inside
    // the composition. For length 3, cursor 2 and a reported selection of 5, the selection becomes
    // 1.
    m_compositionSelection = std::clamp(event.SelectionLength, 0, length - m_compositionCursor);
    RestartBlink();
    Refresh();
}

void InputField::HandleKey(const KeyboardEvent& event)
{
    const bool shift = event.Shift;
    switch (event.KeyCode)
    {
    case Key::Backspace:
        Backspace();
        break;
    case Key::Delete:
        Delete();
        break;
    case Key::Left:
        // Without Shift, an arrow key collapses a selection to its edge on that side and goes no
        // further. With the selection 2..5, Left puts the caret at 2 and Right at 5, whichever end
        // the caret was on.
        if (!shift && HasSelection())
            MoveCaret(SelectionStart(), false);
        else
            MoveCaret(m_caret - 1, shift);
        break;
    case Key::Right:
        if (!shift && HasSelection())
            MoveCaret(SelectionEnd(), false);
        else
            MoveCaret(m_caret + 1, shift);
        break;
    case Key::Home:
    case Key::Up:
        MoveCaret(0, shift);
        break;
    case Key::End:
    case Key::Down:
        MoveCaret(Length(), shift);
        break;
    case Key::Enter:
    {
        // OnSubmit runs while the field is still focused and gets its own copy, so a listener may
        // clear the field with SetText. OnEndEdit then reports the text as the listener left it.
        const std::string copy = m_text;
        OnSubmit(copy);
        DeactivateInputField();
        break;
    }
    case Key::A:
        // The letter keys act only as shortcuts here; the characters themselves arrive as Text
        // events.
        if (event.Control)
            SelectAll();
        break;
    case Key::C:
        if (event.Control)
            Copy();
        break;
    case Key::X:
        if (event.Control)
            Cut();
        break;
    case Key::V:
        if (event.Control)
            Paste();
        break;
    case Key::Tab:
    case Key::None:
        break;
    }
}

void InputField::MoveCaret(int position, bool extend)
{
    m_caret = std::clamp(position, 0, Length());
    if (!extend)
        m_anchor = m_caret;
    RestartBlink();
    Refresh();
}

void InputField::Insert(std::string_view text)
{
    ClearComposition();
    ReplaceSelection(Filter(Decode(text)));
}

void InputField::ReplaceSelection(std::u32string text)
{
    const int start = SelectionStart(), selected = SelectionEnd() - start;
    if (CharacterLimit > 0)
    {
        // The selected characters are about to go, so their places count as free: limit 16, length
        // 15 and 3 selected leave room for 4. The lower bound of 0 covers a limit set below the
        // current length.
        const int room = std::max(0, CharacterLimit - (Length() - selected));
        if (static_cast<int>(text.size()) > room)
            text.resize(static_cast<std::size_t>(room));
    }
    // Nothing to insert and nothing to remove raises no OnValueChanged. When there is a selection,
    // an empty text still erases it.
    if (text.empty() && selected == 0)
    {
        RestartBlink();
        return;
    }
    m_chars.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(selected), text);
    m_caret = m_anchor = start + static_cast<int>(text.size());
    CommitChange();
}

void InputField::EraseRange(int from, int to)
{
    // The clamps let Backspace and Delete pass a range that reaches past either end. Backspace at
    // position 0 asks for -1..0, which becomes 0..0 and changes nothing.
    from = std::clamp(from, 0, Length());
    to = std::clamp(to, from, Length());
    if (from == to)
        return;
    m_chars.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    m_caret = m_anchor = from;
    CommitChange();
}

void InputField::Backspace()
{
    if (HasSelection())
        EraseRange(SelectionStart(), SelectionEnd());
    else
        EraseRange(m_caret - 1, m_caret);
}

void InputField::Delete()
{
    if (HasSelection())
        EraseRange(SelectionStart(), SelectionEnd());
    else
        EraseRange(m_caret, m_caret + 1);
}

void InputField::Copy() const
{
    if (HasSelection())
        Platform::Clipboard::SetText(SelectedText());
}

void InputField::Cut()
{
    if (!HasSelection())
        return;
    // Must come before the erase, which removes the very characters being copied.
    Copy();
    EraseRange(SelectionStart(), SelectionEnd());
}

void InputField::Paste()
{
    std::u32string text = Decode(Platform::Clipboard::GetText());
    // A copied line usually brings its line break along.
    const auto isBreak = [](char32_t c) { return c == U'\n' || c == U'\r'; };
    // Breaks at both ends are trimmed before Filter, which would turn them into spaces.
    // "\nabc\r\n" pastes as "abc", while a break in the middle still becomes a space.
    while (!text.empty() && isBreak(text.back()))
        text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && isBreak(text[first]))
        ++first;
    ClearComposition();
    ReplaceSelection(Filter(std::u32string_view(text).substr(first)));
}

void InputField::ClearComposition()
{
    if (m_composition.empty())
        return;
    m_composition.clear();
    m_compositionCursor = m_compositionSelection = 0;
    Refresh();
}

// Last step of an edit: m_chars, m_caret and m_anchor must already be final, because Refresh and
// the listeners read them. Listeners run after the state is complete and may edit the field again.
void InputField::CommitChange()
{
    m_text = EncodeUtf8(m_chars);
    RestartBlink();
    Refresh();
    const std::string copy = m_text;
    OnValueChanged(copy);
}

void InputField::Refresh()
{
    if (TextComponent != nullptr)
        TextComponent->SetText(DisplayText());
    if (Placeholder != nullptr)
    {
        const bool show = m_chars.empty() && m_composition.empty();
        if (Placeholder->GetNode()->ActiveSelf() != show)
            Placeholder->GetNode()->SetActive(show);
    }
}

// Screen pixels per local unit, from the drawn width over the layout width: 300 pixels across 200
// units give 1.5. The fallback of 1 keeps callers from dividing by zero.
float InputField::PixelScale() const
{
    const RectTransform* rect = TextComponent != nullptr ? TextComponent->GetRectTransform() : nullptr;
    if (rect == nullptr || rect->Size().x <= 0.0f)
        return 1.0f;
    const float scale = rect->ScreenRect().width / rect->Size().x;
    return scale > 0.0f ? scale : 1.0f;
}

float InputField::DisplayX(int index, float pixelScale) const
{
    Render::IFont* font = TextComponent != nullptr ? TextComponent->Font() : nullptr;
    if (font == nullptr || index <= 0)
        return 0.0f;
    if (pixelScale <= 0.0f)
        pixelScale = PixelScale();
    const std::u32string display = DisplayCodepoints();
    // Glyphs are measured at the pixel size they are drawn at and scaled back to units. Font size
    // 40 at scale 1.5 is measured at 60 pixels, and an advance of 30 pixels counts as 20 units.
    const float px = TextComponent->FontSize() * pixelScale, toUnits = 1.0f / pixelScale;
    const auto count = std::min(static_cast<std::size_t>(index), display.size());
    // As the text widget places its glyphs.
    float x = 0.0f;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (i > 0)
            x += font->Kerning(display[i - 1], display[i], px) * toUnits;
        x += font->Glyph(display[i], px).Advance * toUnits;
    }
    return x;
}

int InputField::PositionAt(Vector2 screen)
{
    const RectTransform* rect = TextComponent != nullptr ? TextComponent->GetRectTransform() : nullptr;
    Render::IFont* font = TextComponent != nullptr ? TextComponent->Font() : nullptr;
    if (rect == nullptr || font == nullptr)
        return Length();
    // Distance from the text's left edge. Scrolling moves this rectangle itself, so the scroll
    // offset needs no separate correction.
    const float x = rect->ScreenToLocal(screen).x - rect->GetRect().x;
    const float pixelScale = PixelScale();
    const float px = TextComponent->FontSize() * pixelScale, toUnits = 1.0f / pixelScale;
    // The boundary nearest to the pointer.
    float edge = 0.0f;
    for (int i = 0; i < Length(); ++i)
    {
        const auto at = static_cast<std::size_t>(i);
        float advance = font->Glyph(m_chars[at], px).Advance * toUnits;
        if (i > 0)
            advance += font->Kerning(m_chars[at - 1], m_chars[at], px) * toUnits;
        // The pointer belongs to the boundary before a character until it passes that character's
        // middle. With two advances of 10, x = 4 gives 0, x = 6 gives 1 and x = 16 gives 2.
        if (x < edge + advance * 0.5f)
            return i;
        edge += advance;
    }
    return Length();
}

void InputField::UpdateScroll()
{
    if (TextComponent == nullptr)
        return;
    RectTransform* rect = TextComponent->GetRectTransform();
    const RectTransform* view = Viewport != nullptr ? Viewport : rect;
    if (rect == nullptr || view == nullptr)
        return;
    const float width = view->Size().x;
    const int displayLength = Length() + static_cast<int>(m_composition.size());
    const float caretX = DisplayX(m_caret + m_compositionCursor);
    const float end = DisplayX(displayLength);
    float scroll = m_scroll;
    // The caret stays in view; no room is left empty at the end while the text fills the view.
    if (caretX - scroll > width - CaretWidth)
        scroll = caretX - width + CaretWidth;
    if (caretX - scroll < 0.0f)
        scroll = caretX;
    // After a deletion the text slides back to the right. With width 100, caret width 3 and scroll
    // 53, an end at 120 lowers the scroll to 23. The caret is never beyond the end, so this cannot
    // push it out on the right. A text shorter than the view gives a negative value, which the
    // next step raises to 0.
    if (end - scroll < width - CaretWidth)
        scroll = end - width + CaretWidth;
    scroll = std::max(0.0f, scroll);
    if (scroll == m_scroll)
        return;
    m_scroll = scroll;
    rect->SetAnchoredPosition({-m_scroll, rect->AnchoredPosition().y});
}

void InputField::LateUpdate()
{
    UpdateScroll();
    // The field may move (a popup sliding in): the IME follows.
    RequestTextInput();
}

void InputField::OnPointerDown(PointerEventData& data)
{
    Selectable::OnPointerDown(data);
    if (!m_focused)
        return;
    // PositionAt measures the committed characters alone, so the composition has to leave the
    // display before the press is turned into a position.
    ClearComposition();
    const int position = PositionAt(data.Position);
    Select(position, position);
}

void InputField::OnInitializePotentialDrag(PointerEventData&) {}

void InputField::OnBeginDrag(PointerEventData&)
{
    // A drag selects only if the field had the focus when it began; otherwise OnDrag ignores it to
    // its end.
    m_dragging = m_focused;
}

void InputField::OnDrag(PointerEventData& data)
{
    if (!m_dragging)
        return;
    // Only the caret follows the pointer. The anchor stays where OnPointerDown put it, and the
    // selection spans the two.
    m_caret = PositionAt(data.Position);
    RestartBlink();
}

void InputField::OnEndDrag(PointerEventData&)
{
    m_dragging = false;
}

} // namespace Engine::UI
