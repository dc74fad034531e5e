/*
 * Covers small helpers: a state machine, a smoothed frame-time readout, random ranges and node
 * tree tools. Where components are involved, the test steps an App by a chosen frame time, so
 * results depend on the frames stepped and not on the wall clock.
 */
#include "Engine/App/App.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Framework/Core/FPSDisplay.hpp"
#include "Framework/Core/FSMBehaviour.hpp"
#include "Framework/Core/MinMaxFloat.hpp"
#include "Framework/Core/MinMaxInt.hpp"
#include "Framework/Core/TransformUtils.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using namespace Norva::Core;

namespace
{
// Writes its callbacks into a log held by reference, so two states sharing one log leave a single
// list that shows the order between them.
class Recorder : public IState
{
public:
    Recorder(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    void Enter() override { m_log.push_back(m_name + ".enter"); }
    void Update() override { m_log.push_back(m_name + ".update"); }
    void Exit() override { m_log.push_back(m_name + ".exit"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};
} // namespace

TEST(SmallToolsTest, AStateMachineExitsTheOldStateBeforeEnteringTheNewOne)
{
    App app{AppSettings{540, 960}};
    std::vector<std::string> log;
    auto* fsm = SceneManager::ActiveScene()->CreateNode("FSM")->AddComponent<FSMBehaviour>();
    fsm->ChangeState(std::make_shared<Recorder>("a", log));
    app.Step(1.0f / 60.0f);
    fsm->ChangeState(std::make_shared<Recorder>("b", log));
    app.Step(1.0f / 60.0f);
    // One update per step: "a" gets its own from the first step and "b" from the second. "a" gets
    // no further update after the change, and its exit comes before "b.enter".
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.update", "a.exit", "b.enter", "b.update"}));
}

TEST(SmallToolsTest, TheFrameReadoutMovesATenthOfTheWayEachFrame)
{
    App app{AppSettings{540, 960}};
    auto* fps = SceneManager::ActiveScene()->CreateNode("FPS")->AddComponent<FPSDisplay>();
    app.Step(0.02f);
    // The smoothed value starts at 0 and covers a tenth of the gap per frame: 0 + 0.1 * (0.02 - 0)
    // = 0.002, then 0.002 + 0.1 * (0.02 - 0.002) = 0.0038.
    EXPECT_NEAR(fps->SmoothedFrameTime(), 0.002f, 1e-6f);
    app.Step(0.02f);
    EXPECT_NEAR(fps->SmoothedFrameTime(), 0.0038f, 1e-6f);
    EXPECT_EQ(FPSDisplay::FormatReadout(1.0f / 60.0f), "16.7 ms (60 fps)");
}

TEST(SmallToolsTest, RangesDrawInsideTheirBounds)
{
    ScopedRandomState keep;
    // A fixed seed repeats the same 200 draws on each run, so the check that both 2 and 3 turn up
    // cannot fail by chance now and then.
    Random::InitState(5);
    const MinMaxInt ints{2, 4};
    const MinMaxFloat floats{0.5f, 0.75f};
    bool sawTwo = false, sawThree = false;
    for (int i = 0; i < 200; ++i)
    {
        const int v = ints.value();
        EXPECT_TRUE(v == 2 || v == 3) << v; // max excluded
        sawTwo = sawTwo || v == 2;
        sawThree = sawThree || v == 3;
        const float f = floats.value();
        EXPECT_GE(f, 0.5f);
        // The float range may return its maximum, unlike the integer range above.
        EXPECT_LE(f, 0.75f);
    }
    EXPECT_TRUE(sawTwo && sawThree);
}

TEST(SmallToolsTest, TransformToolsClearAndReset)
{
    App app{AppSettings{540, 960}};
    Node* field = SceneManager::ActiveScene()->CreateNode("Field");
    field->CreateChild("a");
    field->CreateChild("b")->CreateChild("c");
    field->SetLocalPosition({1, 2, 3});
    field->SetLocalScale(2.0f);
    TransformUtils::SetLayerRecursively(field, 4);
    // The path goes two levels down, which shows that the layer reaches grandchildren and not just
    // direct children.
    EXPECT_EQ(field->Find("b/c")->Layer(), 4);
    TransformUtils::Clear(field);
    TransformUtils::Reset(field);
    // The child count is read after a frame, so the test does not demand that Clear removes the
    // children at once.
    app.Step(1.0f / 60.0f);
    EXPECT_EQ(field->ChildCount(), 0u);
    EXPECT_EQ(field->LocalPosition(), (Vector3{}));
    EXPECT_EQ(field->LocalScale(), (Vector3{1, 1, 1}));
}
