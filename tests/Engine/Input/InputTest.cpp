/*
 * Feeds the static Input with queued and scripted events and checks what each BeginFrame makes
 * visible. Events wait until the next BeginFrame, and a press, a release or a keyboard event shows
 * for that one frame. The state is shared by the whole process, so each test starts with Reset.
 */
#include "Engine/Input/Input.hpp"

#include <gtest/gtest.h>

using namespace Engine;

TEST(InputTest, ScriptedTapIsDownThenHeldThenUp)
{
    Input::Reset();
    // Held for 2 frames: down in the first, still held in the second, released in the third. The
    // script counts as finished by the fourth.
    Input::Scripted().Tap({10, 20}, 2);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::PointerPosition(), (Vector2{10, 20}));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_TRUE(Input::ScriptFinished());
}

TEST(InputTest, PressAndReleaseInOneFrameAreSpreadOverTwo)
{
    Input::Reset();
    Input::Enqueue({PointerEvent::Type::Down, {5, 5}});
    Input::Enqueue({PointerEvent::Type::Move, {6, 6}});
    Input::Enqueue({PointerEvent::Type::Up, {7, 7}});
    Input::Enqueue({PointerEvent::Type::Up, {7, 7}}); // a stray second release
    // Down and Move are taken together, but the release is held back a frame; otherwise a quick
    // tap would begin and end before a caller saw the pointer held. The stray Up is dropped and
    // gives no second release later.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_EQ(Input::PointerPosition(), (Vector2{6, 6}));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(Input::PointerPosition(), (Vector2{7, 7}));
    EXPECT_EQ(Input::PointerDelta(), (Vector2{1, 1}));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
}

TEST(InputTest, KeyboardEventsArriveInOrderInTheNextFrameOnly)
{
    Input::Reset();
    Input::EnqueueText("é");
    Input::EnqueueComposition("名", 1, 0);
    Input::EnqueueKey(Key::Left, true, false);
    EXPECT_TRUE(Input::KeyboardEvents().empty()) << "not before the frame begins";
    Input::BeginFrame();
    const std::vector<KeyboardEvent>& events = Input::KeyboardEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].Kind, KeyboardEvent::Type::Text);
    EXPECT_EQ(events[0].Text, "é");
    EXPECT_EQ(events[1].Kind, KeyboardEvent::Type::Composition);
    EXPECT_EQ(events[1].Cursor, 1);
    EXPECT_EQ(events[2].KeyCode, Key::Left);
    EXPECT_TRUE(events[2].Shift);
    EXPECT_FALSE(events[2].Control);
    Input::BeginFrame();
    EXPECT_TRUE(Input::KeyboardEvents().empty());
}

TEST(InputTest, ScriptedTypingWaitsLikeScriptedTaps)
{
    Input::Reset();
    // A composition's cursor defaults to its end, in code points.
    Input::Scripted().Type("ab").Wait(2).Compose("なまえ").PressKey(Key::V, false, true);
    // Wait(2) puts the composition and the key two frames after the typing: "ab" in frame 1,
    // nothing in frame 2, both in frame 3.
    Input::BeginFrame();
    ASSERT_EQ(Input::KeyboardEvents().size(), 1u);
    EXPECT_EQ(Input::KeyboardEvents()[0].Text, "ab");
    Input::BeginFrame();
    EXPECT_TRUE(Input::KeyboardEvents().empty());
    Input::BeginFrame();
    ASSERT_EQ(Input::KeyboardEvents().size(), 2u);
    // Three characters, though nine bytes in UTF-8.
    EXPECT_EQ(Input::KeyboardEvents()[0].Cursor, 3);
    EXPECT_TRUE(Input::KeyboardEvents()[1].Control);
    EXPECT_TRUE(Input::ScriptFinished());
}

TEST(InputTest, TheTextInputRequestStandsUntilStoppedOrReset)
{
    Input::Reset();
    EXPECT_FALSE(Input::TextInputRequested());
    Input::StartTextInput({10, 20, 300, 60});
    Input::BeginFrame();
    EXPECT_TRUE(Input::TextInputRequested());
    EXPECT_EQ(Input::TextInputRect(), (Rect{10, 20, 300, 60}));
    // Stopping takes effect at once, without a BeginFrame.
    Input::StopTextInput();
    EXPECT_FALSE(Input::TextInputRequested());
    Input::StartTextInput({});
    Input::EnqueueText("x");
    // Reset drops the request and also the text still queued, so the next frame is empty.
    Input::Reset();
    EXPECT_FALSE(Input::TextInputRequested());
    Input::BeginFrame();
    EXPECT_TRUE(Input::KeyboardEvents().empty());
}
