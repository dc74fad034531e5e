/*
 * Feeds hand-made SDL events to a hidden 200 by 400 window and checks what comes out as screen
 * size, pointer, touches, typed text and notices to the App. Events given to the window directly
 * skip SDL's queue, while pushed ones go through it and mostly wait for a poll. Input gathers what
 * the window passes on and shows it after BeginFrame, so tests call that before reading pointer or
 * keys. Input, Screen and SDL's queue are shared by the process, so what one test leaves there
 * would reach the next.
 */
#include "Engine/Platform/SdlWindow.hpp"

#include "Engine/App/App.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Platform/Clipboard.hpp"
#include "Engine/UI/EventSystem.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Platform;

namespace
{

// Gives each test a new window and empty input, and offers builders for the events it sends.
class SdlWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a driver already chosen in the environment; offscreen is just
        // the default, for machines without a display.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions options;
        options.Width = 200;
        options.Height = 400;
        options.Hidden = true;
        // A fatal failure here makes the test framework skip the test body, so the tests can use
        // m_window without checking it.
        ASSERT_TRUE(SdlWindow::TryCreate(options, m_window));
        // Comes after the window's creation, so input caused by that is dropped as well.
        Input::Reset();
    }
    void TearDown() override
    {
        // The window goes first, so anything it passes to Input or Screen while closing is cleared
        // by the two calls after it.
        m_window.reset();
        Input::Reset();
        Screen::ClearSafeArea();
    }

    // Positions are pixels from the top left. Motion and button data lie in different members of
    // the event union, so just the one matching the type is filled. The last argument tells a real
    // mouse (0) from SDL's echo of a touch (SDL_TOUCH_MOUSEID).
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0)
    {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION)
        {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        }
        else
        {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        return e;
    }
    // Unlike the mouse, a finger's position is a fraction of the window from 0 to 1: (0.5, 0.25)
    // is the pixel (100, 100) from the top left.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    // A repeat other than 0 marks a key that is being held down.
    static SDL_Event KeyDown(SDL_Keycode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    }

    // Some tests reset this early to see what closing does; the reset in TearDown then does
    // nothing.
    std::unique_ptr<SdlWindow> m_window;
};

} // namespace

// SDL's offscreen driver knows no density: the screen's stays unknown, and the drag threshold the
// event system's own.
TEST_F(SdlWindowTest, WithoutADensityTheDragThresholdStaysAsItIs)
{
    EXPECT_EQ(Screen::Dpi(), 0.0f);
    EXPECT_EQ(Screen::Density(), 1.0f);
    // Taken from a fresh event system, so the test holds whatever the default value is.
    const float own = UI::EventSystem().DragThreshold;
    App app(AppSettings{200, 400});
    app.SetPlatform(m_window.get());
    app.Step(1.0f / 60.0f);
    EXPECT_EQ(app.GetEventSystem().DragThreshold, own);
    // The App keeps a plain pointer to the window, so it is detached before both go away.
    app.SetPlatform(nullptr);
}

TEST_F(SdlWindowTest, TheWindowSetsTheScreenSizeAndSafeArea)
{
    EXPECT_EQ(Screen::Width(), m_window->DrawableWidth());
    EXPECT_EQ(Screen::Height(), m_window->DrawableHeight());
    EXPECT_EQ(m_window->DrawableWidth(), 200);
    // Insets are given top first, then bottom. The rectangle has its origin at the bottom: it
    // starts at y = 20 and is 400 - 40 - 20 = 340 high.
    m_window->SetSafeAreaInsets({40, 20, 0, 0});
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 20, 200, 340}));
    m_window->SetSafeAreaInsets({});
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 200, 400}));
}

TEST_F(SdlWindowTest, MouseBecomesThePointerWithTheOriginAtTheBottom)
{
    // SDL counts y from the top and Input from the bottom: 400 - 30 = 370.
    m_window->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 30));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::PointerPosition(), (Vector2{10, 370}));
    m_window->HandleEvent(Mouse(SDL_MOUSEMOTION, 50, 100));
    // The button is still held, so the pointer stays down while its position follows to 400 - 100
    // = 300.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::PointerPosition(), (Vector2{50, 300}));
    m_window->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 50, 100));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    // Moving without a button held is no drag.
    m_window->HandleEvent(Mouse(SDL_MOUSEMOTION, 70, 100));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointer());
}

// A second finger down while the first rests takes the pointer: its tap presses (and so picks) where
// it lands, after the first finger's press ends where that finger is. SDL's mouse echo of a touch is
// not a second pointer.
TEST_F(SdlWindowTest, ASecondFingerTakesThePointerAndSyntheticMouseEventsAreIgnored)
{
    // Half of 200 is 100, and a quarter down from 400 leaves 300, the position expected below.
    m_window->HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    m_window->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID)); // SDL's echo of the touch
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::PointerPosition(), (Vector2{100, 300}));
    EXPECT_EQ(Input::TouchCount(), 1);

    m_window->HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f)); // a second finger
    // One finger event takes two frames here. The first ends the old press at the old place, the
    // second begins the new press, so a listener never sees the pointer jump while it is down.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp()) << "the first finger's press ends";
    EXPECT_EQ(Input::PointerPosition(), (Vector2{100, 300}));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown()) << "the second finger presses";
    // 0.9 of 200 is 180, and 400 - 360 leaves 40.
    EXPECT_EQ(Input::PointerPosition(), (Vector2{180, 40}));
    EXPECT_EQ(Input::TouchCount(), 2);
    // Touches are listed in the order they came down, whichever of them holds the pointer.
    EXPECT_EQ(Input::TouchPosition(0), (Vector2{100, 300}));
    EXPECT_EQ(Input::TouchPosition(1), (Vector2{180, 40}));

    m_window->HandleEvent(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(Input::PointerPosition(), (Vector2{180, 40}));
    EXPECT_EQ(Input::TouchCount(), 1);
    // Finger 7 lost the pointer when finger 8 arrived, so lifting it lowers the touch count
    // without a second release.
    m_window->HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerDown()) << "the pointer does not pass back to a resting finger";
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(Input::TouchCount(), 0);
}

// Two fingers moving apart or together give the pinch of the frame; a frame without movement, or
// with one finger, gives 1.
TEST_F(SdlWindowTest, TwoFingersMovingApartOrTogetherPinch)
{
    m_window->HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.4f, 0.5f));
    m_window->HandleEvent(Finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f));
    // Lets the frames in which the pointer passes to the second finger go by, so the pinch starts
    // from two resting fingers.
    for (int i = 0; i < 3; ++i)
        Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::PinchScale(), 1.0f);
    // The scale compares the fingers' distance with that of the frame before, not with the start.
    // The gap goes from 0.2 to 0.6 for 3, stays at 0.6 for 1, then shrinks to 0.3 for 0.5.
    const struct
    {
        float Left, Right, Scale;
    } steps[] = {{0.2f, 0.8f, 3.0f}, {0.2f, 0.8f, 1.0f}, {0.35f, 0.65f, 0.5f}};
    for (const auto& s : steps)
    {
        // Both fingers move before the frame begins, so the frame sees the final gap, not one for
        // each finger.
        m_window->HandleEvent(Finger(SDL_FINGERMOTION, 1, s.Left, 0.5f));
        m_window->HandleEvent(Finger(SDL_FINGERMOTION, 2, s.Right, 0.5f));
        Input::BeginFrame();
        EXPECT_NEAR(Input::PinchScale(), s.Scale, 1e-4) << s.Left << ".." << s.Right;
    }
    // With one finger left there is no distance to compare, and the scale returns to 1.
    m_window->HandleEvent(Finger(SDL_FINGERUP, 1, 0.35f, 0.5f));
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::PinchScale(), 1.0f);
    m_window->HandleEvent(Finger(SDL_FINGERUP, 2, 0.65f, 0.5f));
    Input::BeginFrame();
}

TEST_F(SdlWindowTest, AQuitEventIsReported)
{
    EXPECT_FALSE(m_window->QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Put into SDL's queue, so the request shows after the poll, which this test is meant to
    // cover.
    SDL_PushEvent(&quit);
    m_window->PollEvents();
    EXPECT_TRUE(m_window->QuitRequested());
}

// Minimised, unfocused or sent away by the system: the App hears of the background once, however
// many of these overlap, and hears of the return only when none is left.
TEST_F(SdlWindowTest, TheAppHearsOnceWhenTheWindowGoesToTheBackgroundAndOnceWhenItComesBack)
{
    auto window = [](SDL_WindowEventID id)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        return e;
    };
    auto system = [](SDL_EventType type)
    {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    // The rows build on one another and must stay in order. Minimising and losing focus are two
    // reasons to be in the background: restoring removes one, so the window stays there, and the
    // focus removes the last. The two system events before the return likewise give one report.
    const struct
    {
        const char* What;
        SDL_Event Event;
        bool InBackground;
        std::vector<bool> Reports; // all reports so far
    } steps[] = {
        {"minimised", window(SDL_WINDOWEVENT_MINIMIZED), true, {true}},
        {"focus lost too", window(SDL_WINDOWEVENT_FOCUS_LOST), true, {true}},
        {"restored, still unfocused", window(SDL_WINDOWEVENT_RESTORED), true, {true}},
        {"focus back", window(SDL_WINDOWEVENT_FOCUS_GAINED), false, {true, false}},
        {"system: will enter background", system(SDL_APP_WILLENTERBACKGROUND), true, {true, false, true}},
        {"system: did enter background", system(SDL_APP_DIDENTERBACKGROUND), true, {true, false, true}},
        {"system: did enter foreground",
         system(SDL_APP_DIDENTERFOREGROUND),
         false,
         {true, false, true, false}},
        {"maximised from nothing", window(SDL_WINDOWEVENT_MAXIMIZED), false, {true, false, true, false}},
    };
    App app(AppSettings{200, 400});
    app.SetPlatform(m_window.get());
    std::vector<bool> reports;
    auto token = app.SubscribeApplicationPause([&](bool paused) { reports.push_back(paused); });
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.What);
        m_window->HandleEvent(step.Event);
        // The App is stepped after each event, so a report repeated from frame to frame would
        // lengthen the list.
        app.Step(1.0f / 60.0f);
        EXPECT_EQ(m_window->InBackground(), step.InBackground);
        EXPECT_EQ(app.IsApplicationPaused(), step.InBackground);
        // Comparing the whole history catches a doubled report as well as a missing one.
        EXPECT_EQ(reports, step.Reports);
    }
    app.SetPlatform(nullptr);
}

// Low memory and the end of the app reach the App's listeners while SDL is handed the event, before
// any poll; the end also ends the loop. A platform detached from the App delivers nothing.
TEST_F(SdlWindowTest, TheSystemsNoticesReachTheAppWithoutWaitingForAPoll)
{
    const struct
    {
        const char* Name;
        Uint32 Type;
        AppNotice Expected;
        bool Quits;
    } cases[] = {
        {"low memory", SDL_APP_LOWMEMORY, AppNotice::LowMemory, false},
        {"terminating", SDL_APP_TERMINATING, AppNotice::Terminating, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // A new App for each case, so the quit asked for by one cannot show up in another.
        App app;
        app.SetPlatform(m_window.get());
        std::vector<AppNotice> seen;
        const EventToken token = app.SubscribeNotice([&](AppNotice n) { seen.push_back(n); });
        SDL_Event e{};
        e.type = c.Type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        // Nothing polls or steps between the push and this check, so the listener must have run
        // inside SDL_PushEvent. The system may stop the app before another poll could happen.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], c.Expected);
        EXPECT_EQ(app.QuitRequested(), c.Quits);

        app.SetPlatform(nullptr);
        // The same event once more with the window still alive: just the link to the App is gone,
        // and the count must stay at 1.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        EXPECT_EQ(seen.size(), 1u) << "a detached platform still delivered";
        // The pushed events were never polled and still lie in SDL's queue, where the next case or
        // test would find them.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

TEST_F(SdlWindowTest, TypedTextCompositionsAndEditingKeysReachInputInOrder)
{
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event holds its text in an array of fixed size, so the copy is bounded by that size.
    SDL_strlcpy(text.text.text, "é名", sizeof(text.text.text));
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    SDL_strlcpy(edit.edit.text, "なま", sizeof(edit.edit.text));
    // Counted in characters, not bytes: 1 stands after the first character, which takes three
    // bytes in UTF-8.
    edit.edit.start = 1;
    edit.edit.length = 1;
    m_window->HandleEvent(text);
    m_window->HandleEvent(edit);
    m_window->HandleEvent(KeyDown(SDLK_BACKSPACE, KMOD_NONE, 1)); // held: repeats
    m_window->HandleEvent(KeyDown(SDLK_LEFT, KMOD_LSHIFT));
    m_window->HandleEvent(KeyDown(SDLK_v, KMOD_LCTRL));
    m_window->HandleEvent(KeyDown(SDLK_a, KMOD_RGUI)); // Cmd on a Mac
    m_window->HandleEvent(KeyDown(SDLK_KP_ENTER));
    m_window->HandleEvent(KeyDown(SDLK_F5)); // nothing a field acts on
    m_window->HandleEvent(KeyDown(SDLK_ESCAPE));
    Input::BeginFrame();
    const std::vector<KeyboardEvent>& events = Input::KeyboardEvents();
    // Nine events went in. F5 is dropped and Escape goes to the Back key, which leaves seven in
    // the order they were sent.
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].Kind, KeyboardEvent::Type::Text);
    EXPECT_EQ(events[0].Text, "é名");
    EXPECT_EQ(events[1].Kind, KeyboardEvent::Type::Composition);
    EXPECT_EQ(events[1].Text, "なま");
    EXPECT_EQ(events[1].Cursor, 1);
    EXPECT_EQ(events[1].SelectionLength, 1);
    EXPECT_EQ(events[2].KeyCode, Key::Backspace);
    EXPECT_EQ(events[3].KeyCode, Key::Left);
    EXPECT_TRUE(events[3].Shift);
    EXPECT_EQ(events[4].KeyCode, Key::V);
    EXPECT_TRUE(events[4].Control);
    EXPECT_EQ(events[5].KeyCode, Key::A);
    // Ctrl and the Cmd key both arrive as Control, so a field needs one check for its shortcuts.
    EXPECT_TRUE(events[5].Control);
    // The Enter of the number pad counts as the ordinary one.
    EXPECT_EQ(events[6].KeyCode, Key::Enter);
    EXPECT_TRUE(Input::GetBackDown()) << "Escape stays the Back key";
}

// The system's text input is on exactly while a field asks for it (while it is off, SDL sends no
// text: its senders check that state).
TEST_F(SdlWindowTest, TheSystemsTextInputFollowsTheFieldsRequest)
{
    EXPECT_FALSE(SDL_IsTextInputActive()) << "off until a field is edited";
    // This records the request; the window acts on it at the next poll, so the state is checked
    // after that.
    Input::StartTextInput({20, 300, 160, 40});
    m_window->PollEvents();
    EXPECT_TRUE(SDL_IsTextInputActive());

    // A long composition comes whole, in text the application frees.
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING_EXT;
    // At 21 characters of three bytes each, the 63 bytes exceed the 32 of the plain event's array.
    // The text is made with SDL_strdup because the receiver frees it with SDL_free; the test must
    // not free it or push it twice.
    edit.editExt.text = SDL_strdup("とてもながいなまえをにゅうりょくしています");
    edit.editExt.start = 3;
    ASSERT_EQ(SDL_PushEvent(&edit), 1);
    // A plain text event behind the long one shows that both kinds keep their order.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "ü", sizeof(text.text.text));
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    m_window->PollEvents();
    Input::BeginFrame();
    ASSERT_EQ(Input::KeyboardEvents().size(), 2u);
    EXPECT_EQ(Input::KeyboardEvents()[0].Text, "とてもながいなまえをにゅうりょくしています");
    EXPECT_EQ(Input::KeyboardEvents()[0].Cursor, 3);
    EXPECT_EQ(Input::KeyboardEvents()[1].Text, "ü");

    Input::StopTextInput();
    m_window->PollEvents();
    EXPECT_FALSE(SDL_IsTextInputActive());
    // Closing the window mid-edit leaves the system's text input off.
    Input::StartTextInput({20, 300, 160, 40});
    m_window->PollEvents();
    // The window has to switch it off while closing, as no further poll will do it.
    m_window.reset();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(SdlWindowTest, TheClipboardIsTheSystemsWhileTheWindowLives)
{
    Clipboard::SetText("user-42 é");
    // SDL returns a copy that the caller owns and frees with SDL_free, once the comparison is
    // done.
    char* system = SDL_GetClipboardText();
    EXPECT_STREQ(system, "user-42 é");
    SDL_free(system);
    // Set past the Clipboard class, so GetText must ask the system again instead of returning the
    // text it was last given.
    SDL_SetClipboardText("from another program");
    EXPECT_EQ(Clipboard::GetText(), "from another program");
    // With the window gone, Clipboard still has to give back what it is given.
    m_window.reset();
    Clipboard::SetText("kept here");
    EXPECT_EQ(Clipboard::GetText(), "kept here");
}
