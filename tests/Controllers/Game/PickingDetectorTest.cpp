/*
 * Checks the states and props that the play field's picking detector publishes for scripted taps
 * and drags. Each test puts props in the box, lets them settle, scripts the input and runs a few
 * frames for it to take effect. Meanwhile the subscription made in SetUp appends what is published
 * to a shared list, which the assertions then read. Targets are chosen by asking the detector
 * itself which prop a ray hits, so no test relies on how the pile happens to fall.
 */
#include "Controllers/Game/MainGameplayController.hpp"
#include "Controllers/Game/PlayfieldFixture.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Models/Game/GenerationType.hpp"
#include "Models/Game/Level.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace SW::Controllers::Game::Testing
{
namespace
{
using Engine::Vector2;
using State = PickingDetector::State;

struct Pick
{
    State Kind;
    // Null when the state was published with no item picked.
    ItemProp* Prop;
};

class PickingDetectorTest : public PlayfieldFixture
{
protected:
    void SetUp() override
    {
        PlayfieldFixture::SetUp();
        // The token goes into a member so that it is held through the whole test body, not just
        // until SetUp returns.
        token = PlaygroundManager::OnPickingDetectorUpdated.Subscribe(
            [this](State state, ItemProp* prop) {
                picks.push_back({state, prop});
            });
    }

    // Props resting in the box, the field picking.
    std::vector<ItemProp*> Pile(int count)
    {
        std::vector<ItemProp*> props;
        for (int i = 0; i < count; ++i)
        {
            // Types cycle through the values 0 to 39, so prop 40 would be type 0 again. Each value
            // used needs a class in the catalogue, because MakeProp returns null without one.
            props.push_back(MakeProp(static_cast<Models::Game::ItemType>(i % 40)));
            props.back()->Spawn(field->GetRandomSpawnPosition(100 + i), 100 + i, i);
        }
        // Settling comes first: callers turn prop positions into screen points, which would go
        // stale while the props still move.
        Settle(3.0);
        field->StartForGame();
        return props;
    }

    // A prop whose centre is not covered by another one: the ray through it hits it first.
    ItemProp* Uncovered(const std::vector<ItemProp*>& props)
    {
        for (ItemProp* prop : props)
            if (field->Detector()->Pick(field->WorldToScreen(prop->Position())) == prop)
                return prop;
        // Every centre is covered; callers assert against this null before using the result.
        return nullptr;
    }

    // Searches from the newest event back, so after Down, Up, Down it returns the third for Down.
    // Empty if that state was never published, hence the assertions before each dereference.
    std::optional<Pick> Last(State kind) const
    {
        for (auto it = picks.rbegin(); it != picks.rend(); ++it)
            if (it->Kind == kind)
                return *it;
        return std::nullopt;
    }

    std::vector<Pick> picks;
    // Declared after the list, so it is destroyed before the vector its handler writes to.
    Engine::EventToken token;
};

TEST_F(PickingDetectorTest, ATapCollectsTheItemUnderTheFinger)
{
    // A real level whose items are the props of the pile, collected the way the game view does.
    Models::Game::API::LevelResponse response;
    response.id = "picking";
    response.rank = 3;
    response.config = Models::Game::API::GenerationConfigResponse{};
    response.config->type = static_cast<std::int32_t>(Models::Game::GenerationType::ClassBased);
    response.config->count = 6;
    response.config->seed = 42;
    std::optional<Models::Game::Level> level;
    ASSERT_TRUE(Models::Game::Level::TryCreate(response, Models::Game::GameParams{}, level));
    MainGameplayController controller(Models::Game::GameParams{}, *level);
    controller.StartGame();
    std::vector<ItemProp*> props;
    for (const auto& item : controller.PlaygroundItems())
    {
        Models::Game::ItemManager::ClassPtr itemClass;
        ASSERT_TRUE(Models::Game::ItemManager::Instance().TryGetClass(item->Type, itemClass));
        ItemProp* prop = field->CreateProp(*itemClass);
        // Takes the controller's own item, not a fresh one as MakeProp does, so the storage bar
        // can be compared with the target's item at the end.
        prop->Setup(item);
        const auto i = static_cast<std::int32_t>(props.size());
        prop->Spawn(field->GetRandomSpawnPosition(500 + i), 500, i);
        props.push_back(prop);
    }
    Settle(3.0);
    field->StartForGame();
    auto collect = PlaygroundManager::OnPickingDetectorUpdated.Subscribe(
        [&](State state, ItemProp* prop)
        {
            // Only the release collects, and the null check must precede the call to Item().
            if (state == State::Up && prop != nullptr && controller.CanInteractWithItem(prop->Item()))
                controller.CollectItem(prop->Item());
        });

    ItemProp* target = Uncovered(props);
    ASSERT_NE(target, nullptr);
    Engine::Input::Scripted().Tap(field->WorldToScreen(target->Position()));
    app->RunFrames(4);
    ASSERT_TRUE(Last(State::Down));
    EXPECT_EQ(Last(State::Down)->Prop, target);
    ASSERT_TRUE(Last(State::Up));
    EXPECT_EQ(Last(State::Up)->Prop, target);
    ASSERT_EQ(controller.StorageBarItems().size(), 1u);
    EXPECT_EQ(controller.StorageBarItems()[0], target->Item());
}

TEST_F(PickingDetectorTest, APressThatStartsOnAButtonNeverPicks)
{
    std::vector<ItemProp*> props = Pile(12);
    ItemProp* target = Uncovered(props);
    ASSERT_NE(target, nullptr);
    const Vector2 onItem = field->WorldToScreen(target->Position());

    // A button over the top of the screen, away from the item.
    Engine::Node* canvas = Engine::SceneManager::ActiveScene()->CreateNode("canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    Engine::Node* buttonNode = canvas->CreateChild("button");
    auto* rect = buttonNode->AddComponent<Engine::UI::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    // With anchors and pivot at the corner, the rect spans x 0 to 540 and y 1080 to 1170, so the
    // press at (270, 1120) starts inside it.
    rect->SetAnchoredPosition({0, 1080});
    rect->SetSizeDelta({540, 90});
    buttonNode->AddComponent<Engine::UI::Image>();
    int clicks = 0;
    auto click = buttonNode->AddComponent<Engine::UI::Button>()->OnClick.Subscribe([&] { ++clicks; });

    Engine::Input::Scripted().Press({270, 1120}).Wait(1).Move(onItem).Wait(2).Release(onItem);
    app->RunFrames(6);
    // Both states must still arrive, only without a prop; without these checks the loop below
    // would pass on an empty list.
    ASSERT_TRUE(Last(State::Down));
    ASSERT_TRUE(Last(State::Up));
    for (const Pick& pick : picks)
        EXPECT_EQ(pick.Prop, nullptr);
    // The release happened on the item, outside the button, so it is no click either.
    EXPECT_EQ(clicks, 0);

    // The next press, on the item, picks again.
    picks.clear();
    Engine::Input::Scripted().Tap(onItem);
    app->RunFrames(4);
    // The list was cleared first, so this cannot be the null release of the drag.
    ASSERT_TRUE(Last(State::Up));
    EXPECT_EQ(Last(State::Up)->Prop, target);
}

TEST_F(PickingDetectorTest, NothingIsReportedWithoutAPressOrWhileStopped)
{
    std::vector<ItemProp*> props = Pile(6);
    app->RunFrames(5);
    EXPECT_TRUE(picks.empty());
    // Floor away from every item: the states come with no prop.
    Engine::Input::Scripted().Tap({5, 5});
    app->RunFrames(4);
    ASSERT_FALSE(picks.empty());
    for (const Pick& pick : picks)
        EXPECT_EQ(pick.Prop, nullptr);
    picks.clear();
    field->StopForGame();
    // Another prop may cover this centre, but that does not matter: any event at all, with or
    // without a prop, fails the check.
    Engine::Input::Scripted().Tap(field->WorldToScreen(props[0]->Position()));
    app->RunFrames(4);
    EXPECT_TRUE(picks.empty());
}

} // namespace
} // namespace SW::Controllers::Game::Testing
