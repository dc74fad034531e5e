/*
 * Checks how queued and scripted pointer events turn into per-frame state. Events wait until
 * BeginFrame takes them, and the queries then describe that frame only. The state is static, so
 * each test resets it first.
 */
#include "Engine/Input/Input.hpp"

#include <gtest/gtest.h>

using namespace Engine;

TEST(InputTest, ScriptedTapIsDownThenHeldThenUp)
{
    Input::Reset();
    // A hold of 2 gives two frames with the pointer down; the release comes in the third.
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
    // The first frame takes the press and the move but holds back the release, so that both edges
    // can be seen; the stray release must not cause another.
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
