#include <gtest/gtest.h>

#include <cmath>

#include "Controllers/Game/PlayfieldFixture.hpp"
#include "Engine/App/Screen.hpp"

namespace SW::Controllers::Game::Testing
{
namespace
{
using Engine::Vector3;

class PlaygroundManagerTest : public PlayfieldFixture
{
};

TEST_F(PlaygroundManagerTest, ASeededSpawnPositionRepeatsAndStaysInTheSpawnArea)
{
    const Vector3 origin = field->SpawnOrigin()->Position();
    const float w = field->BoxWidth(), d = field->BoxDepth();
    for (std::int32_t seed : {0, 1, 77, 123456789, 2147483646})
    {
        const Vector3 a = field->GetRandomSpawnPosition(seed);
        EXPECT_EQ(a, field->GetRandomSpawnPosition(seed));
        EXPECT_LE(std::fabs(a.x - origin.x), 0.35f * w + 1e-4f);
        EXPECT_LE(std::fabs(a.z - origin.z), 0.35f * d + 1e-4f);
        EXPECT_NEAR(a.y - origin.y, 1.4f, 1e-4f);
    }
    // The shared sequence is left as it was by seeded draws.
    const auto before = Engine::Random::GetState();
    field->GetRandomSpawnPosition(5);
    EXPECT_EQ(before, Engine::Random::GetState());
    // A constrained x replaces the draw, before the ratio applies.
    EXPECT_NEAR(field->GetRandomSpawnPosition(5, 2.0f).x, origin.x + 1.4f, 1e-4f);
}

TEST_F(PlaygroundManagerTest, TheTutorialGridSpreadsColumnsAndRowsWithHalfGapsAtTheWalls)
{
    const Vector3 origin = field->SpawnOrigin()->Position();
    const float w = field->BoxWidth(), d = field->BoxDepth();
    const float left = origin.x - w * 0.5f, near = origin.z - d * 0.5f;
    const float columns[3] = {w / 4, w / 2, 3 * w / 4};
    const float rows[2] = {d / 3, 2 * d / 3};
    for (int i = 0; i < 6; ++i)
    {
        const Vector3 p = field->GetTutorialGridSpawnPosition(i % 3, i / 3, 3, 2, 1.0f);
        EXPECT_NEAR(p.x - left, columns[i % 3], 1e-4f) << i;
        EXPECT_NEAR(p.z - near, rows[i / 3], 1e-4f) << i;
    }
}

TEST_F(PlaygroundManagerTest, TheBoxFitsThePickingAreaOnAPortraitScreen)
{
    const Engine::Rect area{20, 300, 500, 700};
    field->SetPickingScreenRect(area);
    field->ResizeBoxContainer();
    const float w = field->BoxWidth(), d = field->BoxDepth();
    EXPECT_GT(d, w); // portrait: deeper than wide
    const Vector3 c = field->BoxBottomCenter();
    const Engine::Vector2 centre = field->WorldToScreen(c);
    EXPECT_TRUE(area.Contains(centre));
    // The floor's near corners sit on the area's bottom corners; the far ones stay inside it.
    for (float sx : {-0.5f, 0.5f})
        for (float sz : {-0.5f, 0.5f})
        {
            const Engine::Vector2 s = field->WorldToScreen(c + Vector3{sx * w, 0, sz * d});
            EXPECT_GE(s.x, area.x - 0.05f * area.width) << sx << " " << sz;
            EXPECT_LE(s.x, area.xMax() + 0.05f * area.width) << sx << " " << sz;
            EXPECT_GE(s.y, area.y - 0.05f * area.height) << sx << " " << sz;
            EXPECT_LE(s.y, area.yMax() + 0.05f * area.height) << sx << " " << sz;
        }
    // The spawn area follows the new footprint.
    EXPECT_NEAR(field->SpawnOrigin()->Position().x, c.x, 1e-4f);
    EXPECT_NEAR(field->SpawnOrigin()->Position().z, c.z, 1e-4f);
}

TEST_F(PlaygroundManagerTest, SafetyDetectionReturnsPropsFromTheRadiusOnly)
{
    field->World().SetGravity({0, 0, 0});
    const Vector3 origin = field->SpawnOrigin()->Position();
    struct Case
    {
        float distance;
        bool kinematic;
        bool respawned;
    };
    const Case cases[] = {{19.9f, false, false}, {20.0f, false, true}, {35.0f, false, true}, {35.0f, true, false}};
    std::vector<ItemProp*> props;
    for (const Case& c : cases)
    {
        ItemProp* prop = MakeProp();
        ASSERT_NE(prop, nullptr);
        const Vector3 at = origin + Vector3{c.distance, 0, 0};
        prop->GetNode()->SetPosition(at);
        prop->Body()->SetPose(at, {});
        prop->ToggleKinematics(c.kinematic);
        props.push_back(prop);
    }
    field->StartForGame();
    app->RunSeconds(0.25);
    for (std::size_t i = 0; i < props.size(); ++i)
    {
        const float distance = (props[i]->Position() - origin).Magnitude();
        if (cases[i].respawned)
            EXPECT_LT(distance, 0.5f) << i;
        else
            EXPECT_NEAR(distance, cases[i].distance, 0.05f) << i;
    }
    // Off again: nothing is brought back.
    field->StopForGame();
    props[1]->Body()->SetPose(origin + Vector3{30, 0, 0}, {});
    app->RunSeconds(0.5);
    EXPECT_GT((props[1]->Position() - origin).Magnitude(), 29.0f);
}

TEST_F(PlaygroundManagerTest, AFallenItemIsBroughtBackAndLandsInTheBox)
{
    ItemProp* prop = MakeProp();
    ASSERT_NE(prop, nullptr);
    const Vector3 outside = field->BoxBottomCenter() + Vector3{field->BoxWidth() + 3.0f, 2.0f, 0};
    prop->Spawn(outside, 99, 0);
    field->StartForGame();
    app->RunSeconds(6.0);
    const Vector3 p = prop->Position() - field->BoxBottomCenter();
    EXPECT_LT(std::fabs(p.x), field->BoxWidth() * 0.5f);
    EXPECT_LT(std::fabs(p.z), field->BoxDepth() * 0.5f);
    EXPECT_GT(p.y, -0.1f);
    EXPECT_LT(p.y, 1.0f);
}

TEST_F(PlaygroundManagerTest, ALevelsItemsTumbleIntoTheBoxAndStayThere)
{
    std::vector<ItemProp*> props;
    const auto& classes = Models::Game::ItemManager::Instance().GetClasses();
    for (int i = 0; i < 90; ++i)
    {
        Models::Game::ItemManager::ClassPtr itemClass = classes[static_cast<std::size_t>(i * 7) % classes.size()];
        ItemProp* prop = field->CreateProp(*itemClass);
        ASSERT_NE(prop, nullptr);
        prop->Setup(std::make_shared<Models::Game::Item>(itemClass->Type));
        const std::int32_t seed = Engine::Random::Range(0, 2147483647);
        prop->Spawn(field->GetRandomSpawnPosition(seed + i), seed, i);
        props.push_back(prop);
    }
    field->StartForGame();
    app->RunSeconds(5.0);
    int inside = 0;
    for (ItemProp* prop : props)
    {
        const Vector3 p = prop->Position() - field->BoxBottomCenter();
        inside += std::fabs(p.x) < field->BoxWidth() * 0.5f && std::fabs(p.z) < field->BoxDepth() * 0.5f &&
                  p.y > -0.2f && p.y < 3.0f;
    }
    EXPECT_EQ(inside, static_cast<int>(props.size()));
}

TEST_F(PlaygroundManagerTest, ClearingTheFieldRemovesEveryPropAndItsBody)
{
    for (int i = 0; i < 5; ++i)
        MakeProp()->Spawn(field->GetRandomSpawnPosition(i), i, 0);
    const int walls = field->World().BodyCount() - 5;
    field->ClearAllItems();
    EXPECT_EQ(field->World().BodyCount(), walls);
    app->Step();
    std::vector<ItemProp*> props;
    field->GetProps(props);
    EXPECT_TRUE(props.empty());
    EXPECT_EQ(field->ItemContainer()->ChildCount(), 0u);
}

} // namespace
} // namespace SW::Controllers::Game::Testing
