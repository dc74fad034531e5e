/*
 * Exercises a component that holds a current and a previous state id, accepts ids found on its
 * list and notifies subscribers of a change. The fixture subscribes before the test body runs, so
 * the recorded ids show accepted changes in order. An id that is refused is logged and leaves both
 * ids and the record as they were.
 */
#include "Framework/Core/StateManager.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/SceneManager.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using Norva::Core::StateManager;

namespace
{
class StateManagerTest : public ::testing::Test
{
protected:
    // Declaration order matters: the manager needs the App's active scene, and the subscription
    // needs the manager. Members are destroyed in reverse, so the token goes before the vector its
    // callback writes to.
    App app{AppSettings{1080, 1920}};
    StateManager* states = SceneManager::ActiveScene()->CreateNode("States")->AddComponent<StateManager>();
    std::vector<std::string> raised;
    EventToken token =
        states->OnStateChanged.Subscribe([this](const std::string& id) { raised.push_back(id); });
};
} // namespace

TEST_F(StateManagerTest, LoadsTheAuthoredStateList)
{
    ASSERT_NE(states->Ids(), nullptr);
    for (const char* id : {"menu", "game", "success", "failed"})
        EXPECT_TRUE(states->Ids()->Exists(id)) << id;
    EXPECT_EQ(StateManager::Instance(), states);
}

TEST_F(StateManagerTest, AChangeIsRaisedEvenToTheSameState)
{
    states->ChangeState("menu");
    states->ChangeState("menu");
    EXPECT_EQ(raised, (std::vector<std::string>{"menu", "menu"}));
    EXPECT_EQ(states->CurrentState(), "menu");
    // A repeated id is not skipped, so it also overwrites the previous state: after two changes to
    // "menu" both ids are "menu".
    EXPECT_EQ(states->PreviousState(), "menu");
}

TEST_F(StateManagerTest, AnUnknownIdChangesNothingAndIsLogged)
{
    states->ChangeState("menu");
    states->ChangeState("game");
    Log::Capture capture;
    states->ChangeState("Game"); // ids are case-sensitive
    EXPECT_EQ(capture.Count(LogLevel::Error, "[StateManager] Unknown State Id : Game"), 1u);
    EXPECT_EQ(states->CurrentState(), "game");
    EXPECT_EQ(states->PreviousState(), "menu");
    // The two entries come from the valid changes; the refused id raised nothing.
    EXPECT_EQ(raised.size(), 2u);
}

TEST_F(StateManagerTest, RollbackTwiceReturnsAndComesBack)
{
    states->ChangeState("menu");
    states->ChangeState("game");
    states->RollbackState();
    EXPECT_EQ(states->CurrentState(), "menu");
    states->RollbackState();
    EXPECT_EQ(states->CurrentState(), "game");
    // Rollback works as a swap of the two ids and not as a walk back through a longer history:
    // game/menu becomes menu/game, then game/menu again.
    EXPECT_EQ(states->PreviousState(), "menu");
}

TEST_F(StateManagerTest, WithoutTheListEveryIdIsUnknown)
{
    states->SetIds(nullptr);
    Log::Capture capture;
    states->ChangeState("menu");
    // No change was ever accepted, so the current id is still the empty one it started with.
    EXPECT_EQ(states->CurrentState(), "");
    EXPECT_TRUE(capture.Contains("Unknown State Id : menu"));
}
