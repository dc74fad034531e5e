/*
 * Runs the same checks over every gift box, treasure chest and the safe vault, and then tests the
 * parsing and type names behind them. Make turns a row of the table into a container that has been
 * set up, and the tests use it through the RewardContainer base. A container idles, opens with one
 * callback at its event and one at its end, and stays open until Clear. The fixture's steps drive
 * the time, so the callbacks run inside those steps.
 */
#include "UI/Rewards/RewardContainer.hpp"

#include "Engine/Render/UiParticleEmitter.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/ModelImage.hpp"
#include "RewardsFixture.hpp"
#include "UI/Rewards/GiftBox.hpp"
#include "UI/Rewards/RewardContainerArt.hpp"
#include "UI/Rewards/SafeVault.hpp"
#include "UI/Rewards/TreasureChest.hpp"

#include <string>
#include <vector>

using namespace SW::UI::Rewards;

namespace
{
// One row of the parameter table. Name also becomes the suffix of the generated test names, so it
// has to be unique and made of letters, digits and underscores only.
struct Kind
{
    const char* Name;
    int Type; // -1: the safe vault
    const char* Container;
    const char* MovingPart;
};

class RewardContainerTest : public RewardsFixture, public ::testing::WithParamInterface<Kind>
{
protected:
    // Chooses the class by the row's Container string. Setup is called on the concrete type
    // because each class takes its own Type enumeration, and the vault takes none.
    RewardContainer* Make()
    {
        const Kind k = GetParam();
        Engine::Node* node = Child(k.Name);
        if (std::string(k.Container) == "GiftBox")
        {
            auto* c = node->AddComponent<GiftBox>();
            c->Setup(static_cast<GiftBox::Type>(k.Type));
            return c;
        }
        if (std::string(k.Container) == "TreasureChest")
        {
            auto* c = node->AddComponent<TreasureChest>();
            c->Setup(static_cast<TreasureChest::Type>(k.Type));
            return c;
        }
        auto* c = node->AddComponent<SafeVault>();
        c->Setup();
        return c;
    }
};

// Thirteen rows: seven boxes, five chests and the vault. The numbers are cast to the enumeration
// of the class named beside them, so they must follow its order.
const Kind kKinds[] = {
    {"Tier1", 0, "GiftBox", "Lid"},           {"Tier2", 1, "GiftBox", "Lid"},
    {"Tier3", 2, "GiftBox", "Lid"},           {"Tier4", 3, "GiftBox", "Lid"},
    {"Tier5", 4, "GiftBox", "Lid"},           {"Tier6", 5, "GiftBox", "Lid"},
    {"TierDaily", 6, "GiftBox", "Lid"},       {"Generic", 0, "TreasureChest", "Lid"},
    {"StarChest", 1, "TreasureChest", "Lid"}, {"LevelChest", 2, "TreasureChest", "Lid"},
    {"DailyGift", 3, "TreasureChest", "Lid"}, {"WeeklyChallenge", 4, "TreasureChest", "Lid"},
    {"SafeVault", -1, "SafeVault", "Door"},
};
} // namespace

TEST_P(RewardContainerTest, ItsModelIsLoadedInPartsWithItsOwnColours)
{
    RewardContainer* c = Make();
    ASSERT_TRUE(c->Look().has_value());
    for (const char* part : {"Body", GetParam().MovingPart})
    {
        Engine::Node* node = c->Part(part);
        ASSERT_NE(node, nullptr) << part;
        auto* model = node->GetComponent<Engine::UI::ModelImage>();
        ASSERT_NE(model, nullptr);
        EXPECT_NE(model->Mesh, Engine::Render::kInvalidId) << part;
    }
    // Clip names are built from the container's class and not from its type, so all gift boxes
    // share GiftBox_Idle_ANIM and GiftBox_Opening_ANIM.
    EXPECT_EQ(c->IdleClipName(), std::string(GetParam().Container) + "_Idle_ANIM");
    EXPECT_EQ(c->OpeningClipName(), std::string(GetParam().Container) + "_Opening_ANIM");
    EXPECT_TRUE(c->m_animation->HasClip(c->IdleClipName()));
    EXPECT_TRUE(c->m_animation->HasClip(c->OpeningClipName()));
    // Only the colour is compared: the particles' end colour has an alpha of its own, which is set
    // to 1 first.
    EXPECT_EQ(c->m_dustParticles->System.Settings.EndColor.WithAlpha(1.0f), c->Look()->DustColor);
    EXPECT_EQ(m_log->Count(Engine::LogLevel::Error, ""), 0u);
    EXPECT_EQ(m_log->Count(Engine::LogLevel::Warning, ""), 0u);

    // Drawn as models in the interface's list, body and lid together in one depth-tested command.
    c->AnimateIdle();
    // The draw list exists only after a frame has been stepped.
    m_app->Step(CT_FRAME);
    const auto& canvases = m_app->LastDrawList().Canvases;
    ASSERT_EQ(canvases.size(), 1u);
    EXPECT_EQ(canvases[0].Meshes.size(), 2u);
    int meshCommands = 0;
    // Two meshes in a single command is the point here: split over two commands, body and lid
    // would not be depth-tested against each other.
    for (const auto& command : canvases[0].Commands)
        meshCommands += command.MeshCount > 0 ? 1 : 0;
    EXPECT_EQ(meshCommands, 1);
}

TEST_P(RewardContainerTest, OpeningRaisesItsEventThenItsEndAndLeavesItOpen)
{
    RewardContainer* c = Make();
    c->AnimateIdle();
    StepSeconds(0.5f);
    std::vector<std::pair<std::string, float>> events;
    float t = 0.0f;
    // The callbacks capture t by reference and run inside Step, before the loop adds the frame.
    // The noted times can therefore lag by one frame, which the tolerance of 0.04 covers.
    c->AnimateOpening([&] { events.emplace_back("began", t); }, [&] { events.emplace_back("complete", t); });
    bool particlesAtEvent = false;
    // The limit of 3 seconds ends the loop even when a callback never comes; the assertion on the
    // count then reports it.
    while (t < 3.0f && events.size() < 2)
    {
        m_app->Step(CT_FRAME);
        t += CT_FRAME;
        // Particles are looked for only between the two events, and both emitters must have some
        // in the same frame.
        if (events.size() == 1 && !particlesAtEvent)
            particlesAtEvent = c->m_dustParticles->System.ParticleCount() > 0 &&
                               c->m_glowParticles->System.ParticleCount() > 0;
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, "began");
    EXPECT_EQ(events[1].first, "complete");
    const bool vault = GetParam().Type < 0;
    // The vault's door takes longer: its event comes at 0.62 seconds and its end at 1.3, against
    // 0.5 and 1.15 for boxes and chests.
    EXPECT_NEAR(events[0].second, vault ? 0.62f : 0.5f, 0.04f);
    EXPECT_NEAR(events[1].second, vault ? 1.3f : 1.15f, 0.04f);
    EXPECT_TRUE(particlesAtEvent);
    EXPECT_GT(c->m_raysGroup->Alpha, 0.5f);

    Engine::Node* moving = c->Part(GetParam().MovingPart);
    const Engine::Vector3 angles = moving->LocalEulerAngles();
    // Each class opens in its own way. Euler angles may be given as 244 or as -116 for the same
    // door, so 244 is reduced by 360 to -116 before the comparison. For the chest, std::remainder
    // brings the angle into -180 to 180, so 290 becomes -70 and counts as 70 degrees.
    if (std::string(GetParam().Container) == "GiftBox")
        EXPECT_NEAR(moving->LocalScale().x, 0.0f, 1e-3f); // the lid is gone
    else if (vault)
        EXPECT_NEAR(std::abs(angles.y - 360.0f) < 180 ? angles.y - 360.0f : angles.y, -116.0f, 2.0f);
    else
        EXPECT_GT(std::abs(std::remainder(angles.x, 360.0f)), 60.0f); // swung back on its hinge

    // Rewards leave from above the middle of the container.
    const Engine::Vector3 source = c->GetRewardSourcePosition();
    EXPECT_GT(source.y, c->GetNode()->Position().y - 10.0f);

    // Clear must undo everything the opening left running: the clip, both particle systems and the
    // rays.
    c->Clear();
    EXPECT_FALSE(c->m_animation->IsPlaying());
    EXPECT_EQ(c->m_dustParticles->System.ParticleCount(), 0);
    EXPECT_EQ(c->m_glowParticles->System.ParticleCount(), 0);
    EXPECT_FLOAT_EQ(c->m_raysGroup->Alpha, 0.0f);
}

TEST_P(RewardContainerTest, ClearingMidOpeningCallsNothingLater)
{
    RewardContainer* c = Make();
    int calls = 0;
    c->AnimateOpening([&] { ++calls; }, [&] { ++calls; });
    // 0.2 seconds is before the earliest event at 0.5, so both callbacks are still pending when
    // Clear is called. The 2 seconds after it go past the latest end at 1.3.
    StepSeconds(0.2f);
    c->Clear();
    StepSeconds(2.0f);
    EXPECT_EQ(calls, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryType, RewardContainerTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(RewardContainerArtTest, AMalformedListIsRefusedWithItsReason)
{
    const auto good = Engine::Json::parse(R"({"containers": {"GiftBox": {"Tier1": {
        "parts": [{"name": "Body", "mesh": "m", "pivot": [0, 0, 0]}], "rewardSource": [0, 1, 0],
        "rayColor": "#ffffff", "dustColor": "#ff0000"}}}})");
    // look and error are reused by the cases below. look holds a value after this good parse, so
    // the first refused list also shows that a failure empties it.
    std::optional<RewardContainerLook> look;
    std::string error;
    ASSERT_TRUE(RewardContainerArt::TryParseLook(good, "GiftBox", "Tier1", look, &error)) << error;
    EXPECT_EQ(look->DustColor, (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(look->RewardSource, (Engine::Vector3{0, 1, 0}));

    // Each list gets one level further than the one before it, so each reaches a different check.
    // The reason is only searched for within the message, which may say more.
    const struct
    {
        const char* Json;
        const char* Reason;
    } cases[] = {
        {R"({})", "no \"containers\""},
        {R"({"containers": {}})", "no container GiftBox"},
        {R"({"containers": {"GiftBox": {}}})", "no type GiftBox Tier1"},
        {R"({"containers": {"GiftBox": {"Tier1": {"parts": []}}}})", "has no parts"},
        {R"({"containers": {"GiftBox": {"Tier1": {"parts": [{"name": "Body", "mesh": "m", "pivot": [0, 0]}]}}}})",
         "without name, mesh and pivot"},
        {R"({"containers": {"GiftBox": {"Tier1": {"parts": [{"name": "Body", "mesh": "m", "pivot": [0, 0, 0]}],
            "rewardSource": [0, 1, 0], "rayColor": "white", "dustColor": "#ff0000"}}}})",
         "no colour rayColor"},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(
            RewardContainerArt::TryParseLook(Engine::Json::parse(c.Json), "GiftBox", "Tier1", look, &error));
        EXPECT_FALSE(look.has_value());
        EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    }
}

// The number wraps round the count of types: 7 of seven boxes gives 0, and 6 of five chests gives
// 1. A plain remainder would leave -1 negative in C++, yet it has to give 4, the last chest.
TEST(RewardContainerArtTest, TypeNumbersOutsideTheEnumerationWrapRound)
{
    EXPECT_EQ(GiftBox::TypeName(static_cast<GiftBox::Type>(7)), "Tier1");
    EXPECT_EQ(GiftBox::TypeName(GiftBox::Type::TierDaily), "TierDaily");
    EXPECT_EQ(TreasureChest::TypeName(static_cast<TreasureChest::Type>(6)), "StarChest");
    EXPECT_EQ(TreasureChest::TypeName(static_cast<TreasureChest::Type>(-1)), "WeeklyChallenge");
}
