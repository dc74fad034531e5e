/*
 * Checks the play field from its geometry to its physics: spawn points, tutorial grid, box
 * fitting, the return of lost items, pouring, preparing kinds ahead and clearing. The tests drive
 * the manager and then advance the app by frames or seconds, because pouring, preparing and the
 * removal of nodes continue in later frames. Positions are measured against the spawn origin or
 * the middle of the box's floor, and layout is checked by projecting to the screen. Where a test
 * sets a picking area, the box is resized before its size is read.
 */
#include "Controllers/Game/PlayfieldFixture.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/Scene/MeshRenderer.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace SW::Controllers::Game::Testing
{
namespace
{
using Engine::Vector3;

// Adds nothing to the base; it gives these tests a suite name of their own. The field, app,
// renderer and resources come from the base.
class PlaygroundManagerTest : public PlayfieldFixture
{
};

TEST_F(PlaygroundManagerTest, ASeededSpawnPositionRepeatsAndStaysInTheSpawnArea)
{
    field->m_spawnAreaRatio = 0.7f; // the bare default; the game's field is tuned wider
    const Vector3 origin = field->SpawnOrigin()->Position();
    const float w = field->BoxWidth(), d = field->BoxDepth();
    // The seeds include 0 and a value close to the largest 32-bit integer, so both ends of the
    // range are tried.
    for (std::int32_t seed : {0, 1, 77, 123456789, 2147483646})
    {
        const Vector3 a = field->GetRandomSpawnPosition(seed);
        EXPECT_EQ(a, field->GetRandomSpawnPosition(seed));
        // The area is 0.7 of the box wide and centred on the origin, so a point lies at most 0.35
        // of the width to either side.
        EXPECT_LE(std::fabs(a.x - origin.x), 0.35f * w + 1e-4f);
        EXPECT_LE(std::fabs(a.z - origin.z), 0.35f * d + 1e-4f);
        // The height is not drawn: every spawn point lies 1.4 above the origin.
        EXPECT_NEAR(a.y - origin.y, 1.4f, 1e-4f);
    }
    // The shared sequence is left as it was by seeded draws.
    const auto before = Engine::Random::GetState();
    field->GetRandomSpawnPosition(5);
    EXPECT_EQ(before, Engine::Random::GetState());
    // Spawn points of neighbouring seeds (a level draws seed + i for item i) spread over the whole
    // area: every cell of a 4 x 4 grid over it gets its share.
    int cells[4][4] = {};
    constexpr int kPoints = 800;
    for (int i = 0; i < kPoints; ++i)
    {
        const auto seed = static_cast<std::uint32_t>(Engine::Random::Range(0, 2147483647));
        // The index is added as unsigned, since a seed near the maximum plus i would overflow a
        // signed integer.
        const Vector3 p =
            field->GetRandomSpawnPosition(static_cast<std::int32_t>(seed + static_cast<std::uint32_t>(i))) -
            origin;
        // Maps the offset to a column: -0.35w gives 0, the centre 2 and +0.35w gives 4, which the
        // clamp brings back into column 3.
        const int col = std::clamp(static_cast<int>((p.x / (0.7f * w) + 0.5f) * 4), 0, 3);
        const int row = std::clamp(static_cast<int>((p.z / (0.7f * d) + 0.5f) * 4), 0, 3);
        ++cells[row][col];
    }
    // 800 points over 16 cells make 50 each on average; every cell must hold more than half of
    // that, 25.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_GT(cells[row][col], kPoints / 16 / 2) << "row " << row << ", column " << col;
    // A constrained x replaces the draw, before the ratio applies.
    EXPECT_NEAR(field->GetRandomSpawnPosition(5, 2.0f).x, origin.x + 1.4f, 1e-4f);
}

TEST_F(PlaygroundManagerTest, TheTutorialGridSpreadsColumnsAndRowsWithHalfGapsAtTheWalls)
{
    const Vector3 origin = field->BoxBottomCenter();
    const float w = field->BoxWidth(), d = field->BoxDepth();
    const float left = origin.x - w * 0.5f, near = origin.z - d * 0.5f;
    // Three columns cut the width into four equal steps, so the first and the last stand a quarter
    // of it from their walls. Two rows cut the depth into three.
    const float columns[3] = {w / 4, w / 2, 3 * w / 4};
    const float rows[2] = {d / 3, 2 * d / 3};
    for (int i = 0; i < 6; ++i)
    {
        // Entries fill a row before the next begins: index 4 is column 1 of row 1.
        const Vector3 p = field->GetTutorialGridSpawnPosition(i % 3, i / 3, 3, 2, 1.0f);
        EXPECT_NEAR(p.x - left, columns[i % 3], 1e-4f) << i;
        EXPECT_NEAR(p.z - near, rows[i / 3], 1e-4f) << i;
    }
}

TEST_F(PlaygroundManagerTest, ATutorialGridOfAnySizeLiesInsideTheBoxWithItsItemsApart)
{
    // The resize reads the picking area, so it comes after it, and the box's size is read only
    // after both.
    field->SetPickingScreenRect(Engine::Rect{0, 210, 540, 800});
    field->ResizeBoxContainer();
    const Vector3 c = field->BoxBottomCenter();
    const float w = field->BoxWidth(), d = field->BoxDepth();
    struct Case
    {
        int count;
        int columns; // 0: any that fits
        int rows;
    };
    // A row per tuple while rows stay apart; beyond that, as many columns as the box's shape asks.
    const Case cases[] = {{6, 3, 2}, {15, 3, 5}, {24, 3, 8}, {72, 0, 0}, {300, 0, 0}};
    for (const Case& k : cases)
    {
        const auto [columns, rows] = field->GetTutorialGridSize(k.count);
        if (k.columns > 0)
        {
            EXPECT_EQ(columns, k.columns) << k.count;
            EXPECT_EQ(rows, k.rows) << k.count;
        }
        ASSERT_GE(columns * rows, k.count) << k.count;
        // The grid is no wider than needed. For 15 items in 3 x 5, all fit in 15 places, and two
        // columns would hold only 10.
        EXPECT_LT((columns - 1) * rows, k.count) << k.count << ": a whole column is empty";
        // The step between neighbours: n columns leave n + 1 gaps, the ones at the walls included.
        const float across = w / static_cast<float>(columns + 1), along = d / static_cast<float>(rows + 1);
        // The minimum distance is asked only up to 72 items. The grid for 300 has to be evenly
        // spaced and inside the box, but may be tighter.
        if (k.count <= 72)
        {
            EXPECT_GE(std::min(across, along), 0.9f) << k.count << " items overlap";
        }
        // About square cells: neither way more than twice as tight as the other.
        if (k.columns == 0)
        {
            EXPECT_LT(std::max(across, along) / std::min(across, along), 2.0f) << k.count;
        }
        for (int i = 0; i < k.count; ++i)
        {
            const Vector3 p =
                field->GetTutorialGridSpawnPosition(i % columns, i / columns, columns, rows, 1.0f);
            EXPECT_LT(std::fabs(p.x - c.x), 0.5f * w) << k.count << " #" << i;
            EXPECT_LT(std::fabs(p.z - c.z), 0.5f * d) << k.count << " #" << i;
        }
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
            // Projects a floor corner and allows 5% of the area as slack: 25 pixels across and 35
            // up and down. With this area, x may run from -5 to 545 and y from 265 to 1035.
            const Engine::Vector2 s = field->WorldToScreen(c + Vector3{sx * w, 0, sz * d});
            EXPECT_GE(s.x, area.x - 0.05f * area.width) << sx << " " << sz;
            EXPECT_LE(s.x, area.xMax() + 0.05f * area.width) << sx << " " << sz;
            EXPECT_GE(s.y, area.y - 0.05f * area.height) << sx << " " << sz;
            EXPECT_LE(s.y, area.yMax() + 0.05f * area.height) << sx << " " << sz;
        }
    // The spawn area follows the new footprint: under the middle of the area as the player sees
    // it (nearer than the floor's middle, the camera looking down at a slant), inside the walls.
    const Vector3 spawn = field->SpawnOrigin()->Position();
    // The spawn point is taken down to floor height before projecting. At its own height, the
    // slanted camera would show it elsewhere on the screen.
    const Engine::Vector2 seen = field->WorldToScreen({spawn.x, c.y, spawn.z});
    EXPECT_NEAR(seen.x, area.Center().x, 2.0f);
    EXPECT_NEAR(seen.y, area.Center().y, 0.02f * area.height);
    EXPECT_GT(spawn.z, c.z) << "the near end is +z";
    // The shift of the spawn centre plus half the spawn area must stay within half the box, or
    // items would enter beyond a wall.
    EXPECT_LE(std::fabs(spawn.x - c.x) + 0.5f * field->m_spawnAreaRatio * w, 0.5f * w + 1e-4f);
    EXPECT_LE(std::fabs(spawn.z - c.z) + 0.5f * field->m_spawnAreaRatio * d, 0.5f * d + 1e-4f);
}

TEST_F(PlaygroundManagerTest, SafetyDetectionReturnsPropsFromTheRadiusOnly)
{
    // Without gravity the props stay where they are put, so only the safety detection can move
    // them.
    field->World().SetGravity({0, 0, 0});
    const Vector3 origin = field->SpawnOrigin()->Position();
    struct Case
    {
        float distance;
        bool kinematic;
        bool respawned;
    };
    // The limit itself counts as outside: 19.9 stays, 20.0 is brought back. A kinematic prop is
    // left alone even at 35.
    const Case cases[] = {
        {19.9f, false, false}, {20.0f, false, true}, {35.0f, false, true}, {35.0f, true, false}};
    std::vector<ItemProp*> props;
    for (const Case& c : cases)
    {
        ItemProp* prop = MakeProp();
        ASSERT_NE(prop, nullptr);
        const Vector3 at = origin + Vector3{c.distance, 0, 0};
        // Node and body are both placed, so they agree on the position when the detection starts.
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
        // A returned prop must be within 0.5 of the spawn origin; any other must still be at the
        // distance it was given.
        if (cases[i].respawned)
            EXPECT_LT(distance, 0.5f) << i;
        else
            EXPECT_NEAR(distance, cases[i].distance, 0.05f) << i;
    }
    // Off again: nothing is brought back.
    field->StopForGame();
    // Placed at 30, well past the limit, so only the stopped detection explains that it is still
    // there.
    props[1]->Body()->SetPose(origin + Vector3{30, 0, 0}, {});
    app->RunSeconds(0.5);
    EXPECT_GT((props[1]->Position() - origin).Magnitude(), 29.0f);
}

TEST_F(PlaygroundManagerTest, AFallenItemIsBroughtBackAndLandsInTheBox)
{
    ItemProp* prop = MakeProp();
    ASSERT_NE(prop, nullptr);
    // A whole box width plus 3 from the centre is beyond the side wall, which stands at half a
    // width.
    const Vector3 outside = field->BoxBottomCenter() + Vector3{field->BoxWidth() + 3.0f, 2.0f, 0};
    prop->Spawn(outside, 99, 0);
    field->StartForGame();
    // Long enough for the item to be brought back, fall into the box and come to rest before its
    // position is read.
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
        // Steps of 7 through the catalogue mix the kinds; the remainder keeps the index valid for
        // a catalogue of any size except an empty one.
        Models::Game::ItemManager::ClassPtr itemClass =
            classes[static_cast<std::size_t>(i * 7) % classes.size()];
        ItemProp* prop = field->CreateProp(*itemClass);
        ASSERT_NE(prop, nullptr);
        // The prop gets its item before it is spawned, the same order as in the pile test below.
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
        // An item counts only if it is between the walls and at a plausible height, so one that
        // sank through the floor or lies on top of a wall fails.
        inside += std::fabs(p.x) < field->BoxWidth() * 0.5f && std::fabs(p.z) < field->BoxDepth() * 0.5f &&
                  p.y > -0.2f && p.y < 3.0f;
    }
    EXPECT_EQ(inside, static_cast<int>(props.size()));
}

// A level's 510 items as the game view draws them: a seed per item from the shared sequence and
// the spawn point of seed + index.
std::vector<PlaygroundManager::PourEntry> LevelEntries(PlaygroundManager& field, int count)
{
    const auto& classes = Models::Game::ItemManager::Instance().GetClasses();
    std::vector<PlaygroundManager::PourEntry> entries;
    for (int i = 0; i < count; ++i)
    {
        // Three entries in a row share a class, then the index jumps by 37: entries 0 to 2 use
        // class 0, entries 3 to 5 class 37, and so on around the catalogue.
        const auto& itemClass = classes[static_cast<std::size_t>(i / 3 * 37) % classes.size()];
        const std::int32_t seed = Engine::Random::Range(0, 2147483647);
        const auto spawnSeed =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) + static_cast<std::uint32_t>(i));
        entries.push_back({itemClass, std::make_shared<Models::Game::Item>(itemClass->Type),
                           field.GetRandomSpawnPosition(spawnSeed), seed, i});
    }
    return entries;
}

TEST_F(PlaygroundManagerTest, ASettledPileOf510ItemsCoversTheFloorOfTheBox)
{
    // Thrown in all at once, and poured in as the game view does.
    for (const bool pour : {false, true})
    {
        SCOPED_TRACE(pour ? "poured" : "all at once");
        // The second round needs an empty field. The step after the clearing lets the old nodes go
        // before new ones arrive.
        field->ClearAllItems();
        app->Step();
        // The game's portrait layout: the box between the storage bar and the heads-up display's top strip.
        const Engine::Rect area{0, 210, 540, 800};
        field->SetPickingScreenRect(area);
        field->ResizeBoxContainer();
        std::vector<ItemProp*> props;
        auto entries = LevelEntries(*field, 510);
        if (pour)
        {
            // The callback goes on collecting props in later frames, so the list is complete only
            // after the run below.
            field->Pour(entries,
                        [&](const Models::Game::ItemPtr&, ItemProp* prop) { props.push_back(prop); });
        }
        else
        {
            for (const auto& entry : entries)
            {
                ItemProp* prop = field->CreateProp(*entry.Class);
                ASSERT_NE(prop, nullptr);
                prop->Setup(entry.Item);
                prop->Spawn(entry.Position, entry.Seed, entry.SeedIndex);
                props.push_back(prop);
            }
        }
        field->StartForGame();
        app->RunSeconds(6.0);
        // Checked after the run, since a pour that was still going on would leave fewer than 510.
        ASSERT_EQ(props.size(), 510u);

        // Where the items show: every cell of a grid over the area holds some, no band of it is bare.
        constexpr int kColumns = 4, kRows = 8;
        int cells[kRows][kColumns] = {};
        std::vector<float> heights;
        for (ItemProp* prop : props)
        {
            const Engine::Vector2 s = field->WorldToScreen(prop->Position());
            heights.push_back(s.y);
            const int col = static_cast<int>((s.x - area.x) / area.width * kColumns);
            const int row = static_cast<int>((s.y - area.y) / area.height * kRows);
            if (col >= 0 && col < kColumns && row >= 0 && row < kRows)
                ++cells[row][col];
        }
        std::sort(heights.begin(), heights.end());
        // The lowest and highest 2% are cut off, indices 10 and 499 of 510, so a few strays cannot
        // stretch the range. What is left must span more than 704 of the 800 pixels.
        const float low = heights[heights.size() / 50], high = heights[heights.size() * 49 / 50];
        EXPECT_GT(high - low, 0.88f * area.height)
            << "the pile shows from screen row " << low << " to " << high;
        // 510 items over 8 rows are 63.75 each. A row needs more than 0.4 of that, 25.5, besides
        // at least 4 items in each of its cells.
        const float meanRow = static_cast<float>(props.size()) / kRows;
        for (int row = 0; row < kRows; ++row)
        {
            int inRow = 0;
            for (int col = 0; col < kColumns; ++col)
            {
                inRow += cells[row][col];
                EXPECT_GE(cells[row][col], 4)
                    << "cell at row " << row << ", column " << col << " (row 0 is the bottom of the area)";
            }
            EXPECT_GT(static_cast<float>(inRow), 0.4f * meanRow) << "row " << row << " holds " << inRow;
        }
    }
}

TEST_F(PlaygroundManagerTest, APourLetsItsItemsInAFewPerFrameInOrderWhereTheyWereDrawn)
{
    auto entries = LevelEntries(*field, 100);
    // Taken after the entries were built, because building them draws from the shared sequence;
    // from here on the pour must leave it alone.
    const auto randomState = Engine::Random::GetState();
    std::vector<std::pair<Models::Game::ItemPtr, ItemProp*>> spawned;
    std::vector<std::size_t> perFrame;
    // Kinds whose first prop (and mesh) a frame made.
    std::set<Models::Game::ItemType> seen;
    int newKinds = 0, mostNewKinds = 0;
    bool placed = true;
    field->Pour(entries,
                [&](const Models::Game::ItemPtr& item, ItemProp* prop)
                {
                    // Inserting succeeds only the first time a kind appears. The count starts
                    // again with each frame, and the largest one is kept.
                    newKinds += seen.insert(item->Type).second ? 1 : 0;
                    mostNewKinds = std::max(mostNewKinds, newKinds);
                    // The new prop is stored only at the end of the callback, so the number stored
                    // so far is the index of the entry it should match.
                    const auto& entry = entries[spawned.size()];
                    // The results are gathered in one flag and checked once. Node and body must
                    // both be at the entry's exact point, with no physics step in between.
                    placed = placed && prop->Item() == item && prop->Position() == entry.Position &&
                             prop->Body() != nullptr && prop->Body()->IsInWorld() &&
                             prop->Body()->Position() == entry.Position;
                    spawned.emplace_back(item, prop);
                });
    // No frame has run yet, so these are the items let in by the call itself.
    perFrame.push_back(spawned.size());
    EXPECT_GT(spawned.size(), 0u) << "the first items enter in the frame of the call";
    // The limit of 100 frames ends the test if a pour never finishes.
    while (field->IsPouring() && perFrame.size() < 100)
    {
        const std::size_t before = spawned.size();
        newKinds = 0;
        app->Step();
        perFrame.push_back(spawned.size() - before);
    }
    EXPECT_FALSE(field->IsPouring());
    ASSERT_EQ(spawned.size(), entries.size());
    EXPECT_TRUE(placed) << "a prop entered elsewhere than its entry's spawn point";
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(spawned[i].first, entries[i].Item) << "entry " << i << " came out of order";
    EXPECT_GE(perFrame.size(), 5u) << "a hundred items came in too few frames";
    for (std::size_t n : perFrame)
        EXPECT_LE(n, static_cast<std::size_t>(field->m_pourMaxPerFrame));
    EXPECT_LE(mostNewKinds, field->m_pourMaxNewKindsPerFrame) << "a frame loaded too many meshes";
    EXPECT_EQ(Engine::Random::GetState(), randomState) << "pouring drew from the shared sequence";
    EXPECT_GT(field->PourMilliseconds(), 0.0);

    // A long frame lets in no more than the cap.
    field->Pour(LevelEntries(*field, 60), {});
    // Counted after the call has let in its first items, so the difference below belongs to the
    // long frame alone.
    const int before = field->World().BodyCount();
    app->Step(0.3f);
    EXPECT_LE(field->World().BodyCount() - before, field->m_pourMaxPerFrame);
}

TEST_F(PlaygroundManagerTest, APourSkipsItemsWithoutAPropAndClearingTheFieldDropsWhatItHasNotLetIn)
{
    // A class without a prop (none of its kind made yet) is skipped; the others still come.
    auto entries = LevelEntries(*field, 3);
    // A copy of the class, because removing the prop from the catalogue's own object would spoil
    // it for other tests.
    auto noProp =
        std::make_shared<Models::Game::ItemClass>(*Models::Game::ItemManager::Instance().GetClasses()[5]);
    // If the kinds were equal, the prop made for the first entry could serve this class too, and
    // nothing would be skipped.
    ASSERT_NE(noProp->Type, entries[0].Class->Type);
    noProp->Prop.reset();
    entries[1].Class = noProp;
    EXPECT_FALSE(field->CanCreateProp(*noProp));
    int spawned = 0;
    field->Pour(entries, [&](const Models::Game::ItemPtr&, ItemProp*) { ++spawned; });
    app->RunFrames(3);
    EXPECT_EQ(spawned, 2);

    spawned = 0;
    field->Pour(LevelEntries(*field, 200), [&](const Models::Game::ItemPtr&, ItemProp*) { ++spawned; });
    app->RunFrames(2);
    // The clearing only proves something while items are still waiting, so 200 must be more than
    // the call and two frames let in.
    ASSERT_TRUE(field->IsPouring());
    field->ClearAllItems();
    EXPECT_FALSE(field->IsPouring());
    EXPECT_EQ(field->PourMilliseconds(), 0.0);
    // The count at the clearing must not rise in the 30 frames after it: waiting items are
    // dropped, not postponed.
    const int atClear = spawned;
    app->RunFrames(30);
    EXPECT_EQ(spawned, atClear);
    app->Step();
    std::vector<ItemProp*> props;
    field->GetProps(props);
    EXPECT_TRUE(props.empty());

    // A level left from inside the pour's own callback (the view cleans up) ends the pour too.
    spawned = 0;
    field->Pour(LevelEntries(*field, 200),
                [&](const Models::Game::ItemPtr&, ItemProp*)
                {
                    // The field is cleared from within the loop that is letting items in. The pour
                    // has to stop there and then: a sixth call in the same frame would already
                    // fail.
                    if (++spawned == 5)
                        field->ClearAllItems();
                });
    app->RunFrames(10);
    EXPECT_EQ(spawned, 5);
    EXPECT_FALSE(field->IsPouring());
    field->Pour(LevelEntries(*field, 10), {});
    app->RunFrames(2);
    field->GetProps(props);
    EXPECT_EQ(props.size(), 10u) << "a new pour after that runs as usual";
}

TEST_F(PlaygroundManagerTest, APouredPileRestsWithinTwoSecondsOfItsLastMotionAndLateFramesStepTwice)
{
    const Engine::Rect area{0, 210, 540, 800};
    field->SetPickingScreenRect(area);
    field->ResizeBoxContainer();
    std::vector<ItemProp*> props;
    field->Pour(LevelEntries(*field, 510),
                [&](const Models::Game::ItemPtr&, ItemProp* prop) { props.push_back(prop); });
    const auto& settings = field->World().Settings();
    // Minus one means that the pile never slept, which the assertion after the loop reports.
    double lastMotion = 0.0, asleep = -1.0;
    while (Engine::Time::GameTime() < 15.0)
    {
        app->Step();
        if (field->IsPouring())
            continue;
        for (ItemProp* prop : props)
        {
            // One item above either threshold is enough to call the pile moving, so the search
            // stops at the first. The time kept is that of the last frame with motion.
            if (prop->Body()->LinearVelocity().Magnitude() > settings.RestLinearThreshold ||
                prop->Body()->AngularVelocity().Magnitude() > settings.RestAngularThreshold)
            {
                lastMotion = Engine::Time::GameTime();
                break;
            }
        }
        // Judged only after the pour is over; before that, an empty awake count could just mean
        // that more items are to come.
        if (field->World().AwakeBodyCount() == 0)
        {
            asleep = Engine::Time::GameTime();
            break;
        }
    }
    ASSERT_GE(asleep, 0.0) << "the pile still moved after 15 s";
    EXPECT_LE(asleep - lastMotion, 2.0)
        << "the pile lay still from " << lastMotion << " s, slept at " << asleep;

    // A frame that came a quarter second late runs two fixed steps of the field, not fifteen.
    props[0]->Body()->AddImpulse({0, 3, 0});
    const auto steps = field->World().StepCount();
    app->Step(0.26f);
    EXPECT_EQ(field->World().StepCount() - steps, 2u);
    // An ordinary frame adds one step, 3 in all. If the late time had been saved up, this frame
    // would run more.
    app->Step();
    EXPECT_EQ(field->World().StepCount() - steps, 3u) << "the dropped steps came back";
}

TEST_F(PlaygroundManagerTest, KindsPreparedAheadAreMadeAFewPerFrameAndThePourFindsThemReady)
{
    auto entries = LevelEntries(*field, 60); // 20 kinds
    // Holds each kind three times, as the entries do; the repeated ones must not be prepared
    // again.
    std::vector<Models::Game::ItemType> kinds;
    for (const auto& entry : entries)
        kinds.push_back(entry.Class->Type);
    const int meshesBefore = renderer.MeshCount();
    // No budget: one kind a frame, the first in the frame after the call.
    field->m_prepareBudgetMs = 0.0f;
    field->PreparePropsAhead(kinds);
    EXPECT_TRUE(field->IsPreparingAhead());
    EXPECT_FALSE(field->IsPropPrepared(kinds.front())) << "nothing is loaded within the call";
    app->Step();
    EXPECT_TRUE(field->IsPropPrepared(kinds.front()));
    EXPECT_EQ(field->PreparedPropCount(), 1u);

    // A pour's frames are full, and so are those of the pile it throws in: the preparing waits.
    std::vector<PlaygroundManager::PourEntry> sameKind(60, entries.front());
    // The copied entries share one item; each gets its own, as in a real level.
    for (auto& entry : sameKind)
        entry.Item = std::make_shared<Models::Game::Item>(entry.Class->Type);
    field->Pour(sameKind, {});
    int pourFrames = 0;
    for (; field->IsPouring(); ++pourFrames)
        app->Step();
    EXPECT_GE(pourFrames, 2);
    app->RunFrames(3);
    // Confirms the condition for the next check: more bodies are awake than preparing tolerates.
    EXPECT_GT(field->World().AwakeBodyCount(), field->m_prepareMaxAwakeBodies);
    EXPECT_EQ(field->PreparedPropCount(), 1u) << "kinds were prepared while the pour ran or its pile fell";
    field->ClearAllItems();
    // With no bodies left the preparing goes on, at one kind a frame. The 19 remaining kinds fit
    // in the 25 frames allowed.
    for (int frame = 0; frame < 25 && field->IsPreparingAhead(); ++frame)
        app->Step();
    EXPECT_FALSE(field->IsPreparingAhead());
    for (Models::Game::ItemType type : kinds)
        EXPECT_TRUE(field->IsPropPrepared(type)) << Models::Game::ItemTypeExtensions::ToString(type);
    // Each prepared kind costs exactly one mesh, so a kind loaded twice would show here.
    EXPECT_EQ(renderer.MeshCount() - meshesBefore, static_cast<int>(field->PreparedPropCount()));

    field->ClearAllItems();
    app->Step();
    const std::size_t prepared = field->PreparedPropCount();
    field->Pour(entries, {});
    while (field->IsPouring())
        app->Step();
    EXPECT_EQ(field->PreparedPropCount(), prepared) << "the pour made a first prop of a kind";
}

TEST_F(PlaygroundManagerTest, KindsNoLongerWantedAreFreedOnceNoPropShowsThem)
{
    const Models::Game::ItemType kept = Models::Game::ItemType::Apple;
    // Making a prop directly also prepares its kind, so the banana counts as prepared although it
    // is never asked for ahead.
    ItemProp* shown = MakeProp(Models::Game::ItemType::Banana);
    ASSERT_NE(shown, nullptr);
    field->PreparePropsAhead({kept, Models::Game::ItemType::Acorn});
    app->RunFrames(5);
    ASSERT_TRUE(field->IsPropPrepared(Models::Game::ItemType::Acorn));
    // Counts the meshes with apple, acorn and banana all loaded; the later checks are relative to
    // this number.
    const int meshes = renderer.MeshCount();

    // Only the apple is wanted now: the acorn goes, the banana stays while its prop exists.
    field->PreparePropsAhead({kept});
    EXPECT_TRUE(field->IsPropPrepared(kept));
    EXPECT_FALSE(field->IsPropPrepared(Models::Game::ItemType::Acorn));
    EXPECT_TRUE(field->IsPropPrepared(Models::Game::ItemType::Banana)) << "freed under a prop that shows it";
    EXPECT_EQ(renderer.MeshCount(), meshes - 1);
    // A false result means that the cache had no such mesh left to release.
    EXPECT_EQ(resources->ReleaseMesh("items/meshes/Acorn"), false) << "its mesh stayed in the cache";

    field->ClearAllItems();
    app->Step();
    // The banana's prop is gone after the clearing and one step, so this time it is freed, and it
    // is the only one.
    EXPECT_EQ(field->ReleasePreparedPropsExcept({kept}), 1u);
    EXPECT_FALSE(field->IsPropPrepared(Models::Game::ItemType::Banana));

    // A kind freed is made again when asked for.
    ItemProp* again = MakeProp(Models::Game::ItemType::Acorn);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetMeshRenderer()->Mesh, Engine::Render::kInvalidId);
    // Acorn and banana were freed and the acorn was loaded again, which leaves one mesh fewer than
    // at the count.
    EXPECT_EQ(renderer.MeshCount(), meshes - 1);
}

TEST_F(PlaygroundManagerTest, ClearingTheFieldRemovesEveryPropAndItsBody)
{
    for (int i = 0; i < 5; ++i)
        MakeProp()->Spawn(field->GetRandomSpawnPosition(i), i, 0);
    // What remains after taking off the five items are the bodies of the box itself, which the
    // clearing must keep.
    const int walls = field->World().BodyCount() - 5;
    field->ClearAllItems();
    // The bodies leave the physics world within the call, while the nodes are checked only after
    // the next step.
    EXPECT_EQ(field->World().BodyCount(), walls);
    app->Step();
    std::vector<ItemProp*> props;
    field->GetProps(props);
    EXPECT_TRUE(props.empty());
    EXPECT_EQ(field->ItemContainer()->ChildCount(), 0u);
}

} // namespace
} // namespace SW::Controllers::Game::Testing
