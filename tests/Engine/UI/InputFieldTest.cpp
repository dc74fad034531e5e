/*
 * Drives a text field with scripted taps, keys, typed text and IME compositions, and checks its
 * text, caret, selection, events and drawn quads. Input is queued first and takes effect when the
 * app steps, so the fixture's helpers queue and then step; taps and drags get several frames.
 * SetUp records value changes, ended edits and submits in vectors that the tests compare or clear.
 * Positions count code points, not bytes, which is why the texts mix one-, two- and three-byte
 * characters. The fixed font makes each position a known x, used both for aiming presses and for
 * checking what is drawn.
 */
#include "Engine/UI/InputField.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Platform/Clipboard.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/EventSystem.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/InputFieldCaret.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "FixedFont.hpp"

#include <gtest/gtest.h>
#include <vector>

using namespace Engine;
using namespace Engine::UI;

namespace
{

// The flags default to false and come after the key, so a plain stroke is written {Key::Left}, one
// with shift {Key::Left, true} and one with control {Key::V, false, true}.
struct Stroke
{
    Key KeyCode;
    bool Shift = false;
    bool Control = false;
};

// The field spans (100, 100)-(700, 200) on a 1:1 canvas; its text area starts 16 units in, and the
// fixed font advances 20 units per code point at size 40, so boundary i sits at x = 116 + 20 i.
class InputFieldTest : public ::testing::Test
{
protected:
    // The fixed font becomes the default before the field is built, so that the field's texts are
    // measured with it. The step at the end lays the canvas out, so a test can aim at screen
    // positions straight away.
    void SetUp() override
    {
        m_previousFont = Text::DefaultFont();
        Text::SetDefaultFont(&m_font);
        Node* canvasNode = SceneManager::ActiveScene()->CreateNode("canvas");
        canvasNode->AddComponent<Canvas>();
        canvas = canvasNode;
        Node* node = Place(canvas, "name", 100, 100, 600, 100);
        node->AddComponent<Image>();
        field = InputField::Build(node, 40);
        field->OnValueChanged.Subscribe([this](const std::string& text) { changes.push_back(text); })
            .Release();
        field->OnEndEdit.Subscribe([this](const std::string& text) { endEdits.push_back(text); }).Release();
        field->OnSubmit.Subscribe([this](const std::string& text) { submits.push_back(text); }).Release();
        app.Step();
    }
    // The default font is a global setting, so the previous one is put back for whichever test
    // runs next.
    void TearDown() override { Text::SetDefaultFont(m_previousFont); }

    // Anchors and pivot are all at the lower left, so x and y are the node's lower-left corner
    // measured from the parent's, and the size is taken as given.
    static Node* Place(Node* parent, const char* name, float x, float y, float w, float h)
    {
        Node* node = parent->CreateChild(name);
        auto* rect = node->AddComponent<RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({x, y});
        rect->SetSizeDelta({w, h});
        return node;
    }
    // The y of 150 is the middle of the field, which spans 100 to 200. Boundary 0 lies before the
    // first character and boundary 3 after the third, at x = 176.
    static Vector2 Boundary(int i) { return {116.0f + 20.0f * static_cast<float>(i), 150.0f}; }

    // A tap on the field's far right: focus, caret at the end.
    void Focus()
    {
        Input::Scripted().Tap({690, 150});
        app.RunFrames(3);
    }
    // The strokes are queued together and handled in order within a single frame, so a test can
    // check that none is lost when several arrive at once.
    void Strokes(const std::vector<Stroke>& strokes)
    {
        for (const Stroke& s : strokes)
            Input::Scripted().PressKey(s.KeyCode, s.Shift, s.Control);
        app.Step();
    }
    // The text arrives as one piece in one frame, so it counts as one change however many
    // characters it has.
    void Type(const std::string& text)
    {
        Input::Scripted().Type(text);
        app.Step();
    }
    // The cursor and the selection length count from the start of the composition, not of the
    // field's text. A cursor of -1 ends up after the last character: "なまえ" gives 3.
    void Compose(const std::string& text, int cursor = -1, int selection = 0)
    {
        Input::Scripted().Compose(text, cursor, selection);
        app.Step();
    }
    // Screen rectangles of the quads drawn in `color` this frame.
    std::vector<Rect> QuadsOf(Color color) const
    {
        // Quads are recognised by their exact packed colour and read as four vertices each, with v
        // and v + 2 as opposite corners. Anything else drawn in the same colour is returned as
        // well, so the colours tested have to be distinct or the extra quads expected.
        std::vector<Rect> out;
        const std::uint32_t rgba = color.ToRgba8();
        for (const Render::UiDrawList& list : app.LastDrawList().Canvases)
            for (std::size_t v = 0; v + 3 < list.Vertices.size(); v += 4)
                if (list.Vertices[v].rgba == rgba)
                    out.push_back({list.Vertices[v].x, list.Vertices[v].y,
                                   list.Vertices[v + 2].x - list.Vertices[v].x,
                                   list.Vertices[v + 2].y - list.Vertices[v].y});
        return out;
    }

    // Declared before the App, which ends the edit as it tears the scene down.
    std::vector<std::string> changes, endEdits, submits;
    // Declared before the app as well, so it is still alive while the app takes down the texts
    // that were built with it.
    FixedFont m_font;
    Render::IFont* m_previousFont = nullptr;
    App app{AppSettings{1080, 1920}};
    Node* canvas = nullptr;
    InputField* field = nullptr;
};

} // namespace

TEST_F(InputFieldTest, TypedAccentedAndCjkTextGoesInAtTheCaret)
{
    Focus();
    ASSERT_TRUE(field->IsFocused());
    Type("Ab");
    Type("é");
    Type("ü");
    Type("名前");
    EXPECT_EQ(field->GetText(), "Abéü名前");
    // Six code points, although the text takes 12 bytes in UTF-8.
    EXPECT_EQ(field->Length(), 6);
    EXPECT_EQ(field->CaretPosition(), 6);
    // One event for each call to Type: "名前" arrives together and is reported once.
    EXPECT_EQ(changes, (std::vector<std::string>{"Ab", "Abé", "Abéü", "Abéü名前"}));

    // In the middle, by a tap between "b" and "é".
    Input::Scripted().Tap(Boundary(2) + Vector2{4, 0});
    app.RunFrames(3);
    // The tap is at x = 160, which is 4 past boundary 2 and 16 short of boundary 3, so the nearer
    // one wins.
    EXPECT_EQ(field->CaretPosition(), 2);
    Type("ß");
    EXPECT_EQ(field->GetText(), "Abßéü名前");
    EXPECT_EQ(field->CaretPosition(), 3);
    EXPECT_EQ(field->TextComponent->GetText(), "Abßéü名前");
}

TEST_F(InputFieldTest, EditingKeysWorkOnWholeCodePoints)
{
    // The anchor is where a selection began and the caret where it ends, so the anchor may be the
    // larger. Equal values mean no selection. Changes is the number of change events the strokes
    // should cause.
    struct Case
    {
        const char* Name;
        const char* Start;
        int Anchor, Caret;
        std::vector<Stroke> Keys;
        const char* Text;
        int ExpectedAnchor, ExpectedCaret;
        int Changes;
    };
    const Key L = Key::Left, R = Key::Right;
    // In "home and end", Home and Delete take "é", then End and Backspace take "名": "a" is left,
    // the caret is at 1 and there were two changes. In the shift+right case the caret goes 1, 2
    // and back to 1 while the anchor stays at 0. Moves and selections alone must report no change.
    const Case cases[] = {
        {"backspace takes a two-byte é", "Abé", 3, 3, {{Key::Backspace}}, "Ab", 2, 2, 1},
        {"backspace takes a three-byte 前", "名前", 2, 2, {{Key::Backspace}}, "名", 1, 1, 1},
        {"delete takes the code point after", "é名x", 0, 0, {{Key::Delete}}, "名x", 0, 0, 1},
        {"left steps over whole characters", "aü名", 3, 3, {{L}, {L}, {Key::Backspace}}, "ü名", 0, 0, 1},
        {"right then delete in the middle", "a名ü", 0, 0, {{R}, {Key::Delete}}, "aü", 1, 1, 1},
        {"home and end",
         "éa名",
         1,
         1,
         {{Key::Home}, {Key::Delete}, {Key::End}, {Key::Backspace}},
         "a",
         1,
         1,
         2},
        {"up is home, down is end", "ab名", 1, 1, {{Key::Up}, {Key::Down}, {Key::Up}}, "ab名", 0, 0, 0},
        {"shift+left selects, backspace deletes it",
         "aüb名",
         4,
         4,
         {{L, true}, {L, true}, {Key::Backspace}},
         "aü",
         2,
         2,
         1},
        {"shift+right then shift+left shrinks",
         "名前é",
         0,
         0,
         {{R, true}, {R, true}, {L, true}},
         "名前é",
         0,
         1,
         0},
        {"left on a selection goes to its start", "aéc", 1, 3, {{L}}, "aéc", 1, 1, 0},
        {"right on a selection goes to its end", "aéc", 3, 1, {{R}}, "aéc", 3, 3, 0},
        {"shift+home selects to the start", "ab名", 2, 2, {{Key::Home, true}}, "ab名", 2, 0, 0},
        {"shift+end selects to the end", "ab名", 1, 1, {{Key::End, true}}, "ab名", 1, 3, 0},
        {"select all, then delete", "Ab é 名前", 2, 2, {{Key::A, false, true}, {Key::Delete}}, "", 0, 0, 1},
        {"delete on a selection", "xé名y", 1, 3, {{Key::Delete}}, "xy", 1, 1, 1},
        {"nothing to take at the start", "é", 0, 0, {{L}, {Key::Backspace}}, "é", 0, 0, 0},
        {"nothing to take at the end", "é", 1, 1, {{R}, {Key::Delete}}, "é", 1, 1, 0},
        {"letters without ctrl do nothing (text arrives as text)",
         "ab",
         2,
         2,
         {{Key::A}, {Key::V}},
         "ab",
         2,
         2,
         0},
        {"tab does nothing", "ab", 1, 1, {{Key::Tab}}, "ab", 1, 1, 0},
    };
    // One focus serves the whole table, so a case that lost it would also spoil the cases after
    // it; the loop's last check points to the one that did.
    Focus();
    for (const Case& c : cases)
    {
        field->SetText(c.Start, false);
        field->Select(c.Anchor, c.Caret);
        // Cleared after the setup so that only the strokes are counted.
        changes.clear();
        Strokes(c.Keys);
        EXPECT_EQ(field->GetText(), c.Text) << c.Name;
        EXPECT_EQ(field->SelectionAnchor(), c.ExpectedAnchor) << c.Name;
        EXPECT_EQ(field->CaretPosition(), c.ExpectedCaret) << c.Name;
        EXPECT_EQ(static_cast<int>(changes.size()), c.Changes) << c.Name;
        EXPECT_TRUE(field->IsFocused()) << c.Name;
    }
}

TEST_F(InputFieldTest, TypingOverASelectionReplacesIt)
{
    Focus();
    field->SetText("Zoé 名前", false);
    // The bounds are code points: "Z" and "o" come before 2, and 5 is just before "前".
    field->Select(2, 5); // "é 名"
    EXPECT_EQ(field->SelectedText(), "é 名");
    Type("ü");
    EXPECT_EQ(field->GetText(), "Zoü前");
    // The insertion begins at the selection's start, 2, and is one character long.
    EXPECT_EQ(field->CaretPosition(), 3);
    EXPECT_FALSE(field->HasSelection());
}

TEST_F(InputFieldTest, ACompositionShowsAtTheCaretAndIsNotTextUntilCommitted)
{
    Focus();
    Type("Ana ");
    // Drops the event for "Ana ", so the checks below see only what the composition causes.
    changes.clear();
    // As an IME brings a word: reading, then conversion with its converted part marked.
    Compose("な");
    Compose("なまえ");
    EXPECT_TRUE(field->IsComposing());
    EXPECT_EQ(field->GetText(), "Ana ");
    EXPECT_EQ(field->DisplayText(), "Ana なまえ");
    EXPECT_EQ(field->TextComponent->GetText(), "Ana なまえ");
    EXPECT_EQ(field->CompositionCursor(), 3);
    Compose("名前", 0, 2);
    // These are positions in the displayed text: 4 committed characters plus the marked part's 0
    // to 2 give 4 and 6.
    EXPECT_EQ(field->CompositionSelectionStart(), 4);
    EXPECT_EQ(field->CompositionSelectionEnd(), 6);
    // The keys belong to the IME meanwhile.
    Strokes({{Key::Backspace}, {Key::Left}, {Key::Enter}});
    // The strokes would otherwise have deleted the space, moved the caret and submitted the field.
    EXPECT_EQ(field->GetText(), "Ana ");
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(changes.empty()) << "a composition is not a change of the text";

    // The IME commits: the composition ends and its text arrives.
    Input::Scripted().Compose("").Type("名前");
    // The end of the composition and the committed text are handled in the same step, and only the
    // text is reported as a change.
    app.Step();
    EXPECT_FALSE(field->IsComposing());
    EXPECT_EQ(field->GetText(), "Ana 名前");
    EXPECT_EQ(field->CaretPosition(), 6);
    EXPECT_EQ(changes, (std::vector<std::string>{"Ana 名前"}));
    Strokes({{Key::Backspace}});
    EXPECT_EQ(field->GetText(), "Ana 名");
}

TEST_F(InputFieldTest, ACompositionCanBeCancelledOrCommittedWithoutAnEmptyEvent)
{
    Focus();
    field->SetText("ab", false);
    field->Select(1, 1);
    Compose("é");
    EXPECT_EQ(field->DisplayText(), "aéb");
    // An empty composition is a cancel: the text around it closes up again.
    Compose("");
    EXPECT_FALSE(field->IsComposing());
    EXPECT_EQ(field->DisplayText(), "ab");
    // This also shows that SetText with false as its second argument reports nothing.
    EXPECT_TRUE(changes.empty());

    // Some IMEs send the commit without ending the composition first.
    Compose("ü");
    // The arriving text takes the composition's place. If the composition were kept as well, the
    // field would show "ü" twice.
    Type("ü");
    EXPECT_FALSE(field->IsComposing());
    EXPECT_EQ(field->GetText(), "aüb");
    EXPECT_EQ(field->CaretPosition(), 2);
}

TEST_F(InputFieldTest, ComposingOverASelectionReplacesItAndLosingFocusDropsTheComposition)
{
    Focus();
    field->SetText("Zoé", false);
    // Selects "oé". Starting to compose removes it from the text for good, as the checks after the
    // lost focus show: "Z" stays.
    field->Select(1, 3);
    Compose("名");
    EXPECT_EQ(field->GetText(), "Z") << "the selection went when composing began";
    EXPECT_EQ(field->DisplayText(), "Z名");

    // A press elsewhere ends editing: what was not committed is not kept.
    Input::Scripted().Tap({900, 1500});
    app.RunFrames(3);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(field->IsComposing());
    EXPECT_EQ(field->GetText(), "Z");
    // The visible text has to drop the composition too, not just the stored one.
    EXPECT_EQ(field->TextComponent->GetText(), "Z");
    // Exactly one end event, carrying the text without the uncommitted part.
    EXPECT_EQ(endEdits, (std::vector<std::string>{"Z"}));
    EXPECT_FALSE(Input::TextInputRequested());
    // Text that still arrives goes nowhere.
    Type("x");
    EXPECT_EQ(field->GetText(), "Z");
}

TEST_F(InputFieldTest, TheLimitCountsCodePointsAndCutsWhatDoesNotFit)
{
    field->CharacterLimit = 5;
    Focus();
    Type("abc");
    Type("名前ü");
    // Three of five places are taken, so "名前" fits and "ü" is cut. What fits is kept; the piece is
    // not refused as a whole.
    EXPECT_EQ(field->GetText(), "abc名前");
    changes.clear();
    Type("x");
    // Composing at the limit is harmless, because the limit is applied to what gets committed and
    // here no place is left.
    Compose("まえ");
    Type("まえ");
    EXPECT_EQ(field->GetText(), "abc名前");
    EXPECT_TRUE(changes.empty()) << "nothing fitted, nothing changed";

    // A paste over a selection has the selection's room: "c名" (2) gives way to 2 of "XYZ".
    Platform::Clipboard::SetText("XYZ");
    // Removing the two selected characters leaves 3, so there is room for 2: "XY" goes in at 2 and
    // the caret ends at 4.
    field->Select(2, 4);
    Strokes({{Key::V, false, true}});
    EXPECT_EQ(field->GetText(), "abXY前");
    EXPECT_EQ(field->CaretPosition(), 4);

    // A committed composition is cut the same way.
    field->Select(4, 5);
    // Replacing "前" frees one place, so only the first of the two characters gets in.
    Type("名前");
    EXPECT_EQ(field->GetText(), "abXY名");

    // The limit also holds for text set from code: 11 characters are cut to the first 5.
    field->SetText("0123456789é", false);
    EXPECT_EQ(field->GetText(), "01234");
}

TEST_F(InputFieldTest, CopyCutAndPasteGoThroughTheClipboard)
{
    Focus();
    field->SetText("Léo 名前", false);
    field->Select(1, 5); // "éo 名"
    Strokes({{Key::C, false, true}});
    EXPECT_EQ(Platform::Clipboard::GetText(), "éo 名");
    EXPECT_EQ(field->GetText(), "Léo 名前");

    // Copying has left the selection in place, so the cut takes the same "éo 名" and the caret
    // falls back to its start.
    Strokes({{Key::X, false, true}});
    EXPECT_EQ(field->GetText(), "L前");
    EXPECT_EQ(field->CaretPosition(), 1);
    Strokes({{Key::End}, {Key::V, false, true}});
    EXPECT_EQ(field->GetText(), "L前éo 名");

    // Over a selection, with the line breaks a copied line brings along.
    Platform::Clipboard::SetText("\nü\r\nß\n");
    // Selects "L前". The breaks at both ends of the pasted text disappear, and the "\r\n" in the
    // middle becomes a single space, giving "ü ß".
    field->Select(0, 2);
    Strokes({{Key::V, false, true}});
    EXPECT_EQ(field->GetText(), "ü ßéo 名");

    // Nothing selected: copy and cut leave the clipboard alone.
    Platform::Clipboard::SetText("kept");
    // Equal bounds clear the selection. Without this rule a stray copy would overwrite the
    // clipboard with nothing.
    field->Select(3, 3);
    Strokes({{Key::C, false, true}, {Key::X, false, true}});
    EXPECT_EQ(Platform::Clipboard::GetText(), "kept");
    EXPECT_EQ(field->GetText(), "ü ßéo 名");
}

TEST_F(InputFieldTest, ControlCharactersDoNotGetIn)
{
    Focus();
    // The literal is split because a hex escape takes in every hex digit that follows: "\x01d"
    // would be a single escape. The tab becomes a space, "\r\n" becomes one space, and 0x01 and
    // 0x7F vanish.
    Type("a\tb\r\nc\x01"
         "d\x7F");
    EXPECT_EQ(field->GetText(), "a b cd");
    // Text set from code is filtered in the same way as typed text.
    field->SetText("x\ny", false);
    EXPECT_EQ(field->GetText(), "x y");
}

TEST_F(InputFieldTest, APressPutsTheCaretThereAndADragSelects)
{
    // Five characters end at x = 216, so the tap in Focus at 690 lies far beyond the text.
    field->SetText("aé名üb", false);
    Focus();
    EXPECT_EQ(field->CaretPosition(), 5) << "past the end: the end";
    // Even positions are approached from the right and odd ones from the left. An offset of 6
    // stays under half of the 20-unit advance, so the nearest boundary is still i.
    for (int i = 0; i <= 5; ++i)
    {
        // Just left or right of a boundary finds it.
        Input::Scripted().Tap(Boundary(i) + Vector2{i % 2 == 0 ? 6.0f : -6.0f, 0});
        app.RunFrames(3);
        EXPECT_EQ(field->CaretPosition(), i);
        EXPECT_FALSE(field->HasSelection());
    }
    // The caret follows the pointer while the anchor stays where the press began. The extra frames
    // let the scripted drag run to its end.
    Input::Scripted().Drag(Boundary(1), Boundary(4), 4);
    app.RunFrames(8);
    EXPECT_EQ(field->SelectionAnchor(), 1);
    EXPECT_EQ(field->CaretPosition(), 4);
    EXPECT_EQ(field->SelectedText(), "é名ü");
    // Backwards.
    Input::Scripted().Drag(Boundary(5), Boundary(0) - Vector2{8, 0}, 4);
    app.RunFrames(8);
    // The drag ends at x = 108, left of the text, and is held at position 0.
    EXPECT_EQ(field->SelectedText(), "aé名üb");
}

TEST_F(InputFieldTest, FocusTurnsTheSystemsTextInputOnOverTheField)
{
    EXPECT_FALSE(Input::TextInputRequested());
    Focus();
    EXPECT_TRUE(Input::TextInputRequested());
    EXPECT_EQ(EventSystem::Current()->SelectedNode(), field->GetNode());
    // The system is given the text area's rectangle, not that of the whole field.
    EXPECT_EQ(Input::TextInputRect(), field->Viewport->ScreenRect());
    // The field moves (a popup sliding in): the system's rectangle follows.
    RectTransform::Of(field->GetNode())->SetAnchoredPosition({100, 400});
    app.RunFrames(2);
    EXPECT_EQ(Input::TextInputRect().y, field->Viewport->ScreenRect().y);
    // The field's lower edge has moved from 100 to 400, so a rectangle remembered from the time of
    // focus would fail here.
    EXPECT_GT(Input::TextInputRect().y, 390.0f);

    // A press on a button ends editing; a press on the field brings it back.
    int clicks = 0;
    // The button covers y from 600 to 700, clear of the field, which now spans 400 to 500.
    Node* buttonNode = Place(canvas, "ok", 100, 600, 200, 100);
    buttonNode->AddComponent<Image>();
    buttonNode->AddComponent<Button>()->OnClick.Subscribe([&clicks] { ++clicks; }).Release();
    Input::Scripted().Tap({150, 650});
    app.RunFrames(3);
    // The press that ends the editing must still reach the button as a click.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::TextInputRequested());
    // Focus() would tap at y = 150, where the field no longer is.
    Input::Scripted().Tap({150, 450});
    app.RunFrames(3);
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(Input::TextInputRequested());

    // A field turned off mid-edit ends its editing.
    field->GetNode()->SetActive(false);
    // Checked before any step: turning the node off ends the editing at once.
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::TextInputRequested());
    // The press on the button ended the first edit and turning the field off the second.
    EXPECT_EQ(endEdits.size(), 2u);
    app.Step();
    // The event system is checked only after a step, unlike the field's own focus above.
    EXPECT_EQ(EventSystem::Current()->SelectedNode(), nullptr);
}

TEST_F(InputFieldTest, AFieldThatIsNotInteractableTakesNoFocus)
{
    field->SetInteractable(false);
    // The same tap that focuses the field in the other tests.
    Focus();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::TextInputRequested());
    Type("x");
    EXPECT_EQ(field->GetText(), "");
}

TEST_F(InputFieldTest, EnterSubmitsAndEndsEditing)
{
    Focus();
    Type("Zoë");
    Strokes({{Key::Enter}});
    // Enter raises the submit and the end of the edit, once each and with the same text.
    EXPECT_EQ(submits, (std::vector<std::string>{"Zoë"}));
    EXPECT_EQ(endEdits, (std::vector<std::string>{"Zoë"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::TextInputRequested());
    EXPECT_EQ(EventSystem::Current()->SelectedNode(), nullptr);
    // With the editing over, keys no longer reach the text.
    Strokes({{Key::Backspace}});
    EXPECT_EQ(field->GetText(), "Zoë");

    // Focus given and taken from code works at once, without a tap or a step in between.
    field->ActivateInputField();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(Input::TextInputRequested());
    field->DeactivateInputField();
    EXPECT_FALSE(field->IsFocused());
    // Deactivating counts as an end of the edit even though nothing was typed.
    EXPECT_EQ(endEdits.size(), 2u);
}

TEST_F(InputFieldTest, TheCaretBlinksAndEveryEditShowsItAgain)
{
    Focus();
    Type("ab");
    app.Step();
    std::vector<Rect> carets = QuadsOf(field->CaretColor);
    ASSERT_EQ(carets.size(), 1u);
    // The caret is centred on its boundary, here x = 116 + 40 = 156, so the centre is compared and
    // not the left edge.
    EXPECT_NEAR(carets[0].Center().x, Boundary(2).x, 0.01f);
    EXPECT_NEAR(carets[0].width, field->CaretWidth, 0.01f);

    // Off for the second half of the period, on again after it.
    app.RunSeconds(field->CaretBlinkPeriod * 0.6);
    // The caret is visible for the first half of each period, and 0.6 of a period after the last
    // edit lies in the second half.
    EXPECT_FALSE(field->CaretVisible());
    EXPECT_TRUE(QuadsOf(field->CaretColor).empty());
    Strokes({{Key::Left}});
    EXPECT_TRUE(field->CaretVisible()) << "a move restarts the blink";
    carets = QuadsOf(field->CaretColor);
    ASSERT_EQ(carets.size(), 1u);
    EXPECT_NEAR(carets[0].Center().x, Boundary(1).x, 0.01f);

    // A selection is drawn instead of the caret.
    Strokes({{Key::Left, true}});
    // The selection runs from the anchor at 1 back to the caret at 0, yet its quad is given left
    // to right, from 116 to 136.
    EXPECT_TRUE(QuadsOf(field->CaretColor).empty());
    const std::vector<Rect> selection = QuadsOf(field->SelectionColor);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_NEAR(selection[0].x, Boundary(0).x, 0.01f);
    EXPECT_NEAR(selection[0].xMax(), Boundary(1).x, 0.01f);

    // Unfocused: nothing.
    field->DeactivateInputField();
    app.Step();
    // Both colours are checked, since a selection was still there when the field lost focus.
    EXPECT_TRUE(QuadsOf(field->CaretColor).empty());
    EXPECT_TRUE(QuadsOf(field->SelectionColor).empty());
}

TEST_F(InputFieldTest, TheCompositionIsUnderlinedWithTheCaretAtTheImesCursor)
{
    Focus();
    Type("a");
    // The cursor is 1 and the marked part 2 long, so with "a" in front they lie at displayed
    // positions 2 and 2 to 4.
    Compose("なまえ", 1, 2);
    const std::vector<Rect> lines = QuadsOf(field->CompositionUnderlineColor);
    // The whole composition thinly, the converted part thickly; the caret shares the colour.
    ASSERT_EQ(lines.size(), 3u);
    // The thin line covers the three composed characters, positions 1 to 4, and leaves the
    // committed "a" without one.
    EXPECT_NEAR(lines[0].x, Boundary(1).x, 0.01f);
    EXPECT_NEAR(lines[0].xMax(), Boundary(4).x, 0.01f);
    EXPECT_NEAR(lines[1].x, Boundary(2).x, 0.01f);
    EXPECT_NEAR(lines[1].xMax(), Boundary(4).x, 0.01f);
    EXPECT_GT(lines[1].height, lines[0].height);
    EXPECT_NEAR(lines[2].Center().x, Boundary(2).x, 0.01f) << "the caret at the IME's cursor";
}

TEST_F(InputFieldTest, ALongTextScrollsToKeepTheCaretInView)
{
    Focus();
    // 40 code points: 800 units in a 568-unit area.
    Type("éééééééééé名名名名名名名名名名üüüüüüüüüüabcdefghij");
    app.Step();
    const float width = field->Viewport->Size().x;
    // The text area is 600 - 2 * 16 = 568 wide, so 800 - 568 = 232 has to be scrolled away, plus
    // the caret's width so that the bar after the last character stays inside.
    EXPECT_NEAR(field->Scroll(), 800.0f - width + field->CaretWidth, 0.01f);
    std::vector<Rect> carets = QuadsOf(field->CaretColor);
    ASSERT_EQ(carets.size(), 1u);
    EXPECT_LE(carets[0].xMax(), field->Viewport->ScreenRect().xMax() + 0.01f);
    // The glyphs are clipped to the area.
    Strokes({{Key::Home}});
    app.Step();
    // Home scrolls all the way back, not just far enough to touch the caret.
    EXPECT_FLOAT_EQ(field->Scroll(), 0.0f);
    carets = QuadsOf(field->CaretColor);
    ASSERT_EQ(carets.size(), 1u);
    EXPECT_NEAR(carets[0].Center().x, Boundary(0).x, 0.01f);
    // A press finds characters through the scroll.
    Strokes({{Key::End}});
    app.Step();
    // Six units into the visible area, so the position found depends on the scroll.
    Input::Scripted().Tap({Boundary(0).x + 6, 150});
    app.RunFrames(3);
    // The scroll is a little over 232 units, about 11.6 characters, which rounds to 12. The tap's
    // extra 6 units make about 11.9, which rounds to the same boundary.
    EXPECT_EQ(field->CaretPosition(), static_cast<int>(field->Scroll() / 20.0f + 0.5f));
}

TEST_F(InputFieldTest, ThePlaceholderShowsOnlyWhileNothingIsThere)
{
    // ActiveSelf is the node's own switch, which the field turns as its displayed text becomes
    // empty or not.
    EXPECT_TRUE(field->Placeholder->GetNode()->ActiveSelf());
    Focus();
    EXPECT_TRUE(field->Placeholder->GetNode()->ActiveSelf()) << "focus alone leaves it";
    Compose("な");
    EXPECT_FALSE(field->Placeholder->GetNode()->ActiveSelf()) << "a composition covers it";
    Compose("");
    // Cancelling the composition leaves the field empty, so the placeholder returns although the
    // focus never left.
    EXPECT_TRUE(field->Placeholder->GetNode()->ActiveSelf());
    Type("é");
    EXPECT_FALSE(field->Placeholder->GetNode()->ActiveSelf());
    Strokes({{Key::Backspace}});
    EXPECT_TRUE(field->Placeholder->GetNode()->ActiveSelf());
}
