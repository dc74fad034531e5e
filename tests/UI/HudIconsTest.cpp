/*
 * Checks that the HUD shows real pictures where it needs them: first the icon files and the
 * mappings onto them, then the views that draw them. The view tests set up levels, stock or tiers,
 * open a popup or start a level, and pass the nodes they find to ExpectPicture. That helper
 * compares the texture a node draws with the one the resource cache holds for the icon id. Wallet,
 * progress and the HUD's resource cache are reached through static calls, so the state has to be
 * set before the view that reads it is opened or refreshed.
 */
#include "UI/HudIcons.hpp"

#include "Appendix/BoosterManager.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Controllers/Views/BoosterPopup.hpp"
#include "Controllers/Views/CrownAssistFragment.hpp"
#include "Controllers/Views/GameLosePopup.hpp"
#include "Controllers/Views/GameViewFixture.hpp"
#include "Controllers/Views/PerkBuyPopup.hpp"
#include "Engine/Core/Log.hpp"
#include "Features/CrownAssist/CrownAssistLedger.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Models/Game/Level.hpp"
#include "Models/Game/WalletCurrency.hpp"
#include "UI/BoosterButton.hpp"
#include "UI/BoosterFragment.hpp"
#include "UI/JokerButton.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace SW::Models::Game;
using Norva::Features::Economy::Wallet;
using SW::Controllers::Views::BoosterPopup;
using SW::Controllers::Views::GameLosePopup;
using SW::Controllers::Views::PerkBuyPopup;
using SW::UI::HudIcons;
using TumbleTest::GameViewFixture;

namespace
{
class HudIconsTest : public GameViewFixture
{
protected:
    // Looks the texture up by the same resource name the HUD uses. A function that returns a value
    // cannot use ASSERT, so a failed lookup is recorded by EXPECT and the invalid id is returned.
    Engine::Render::TextureId TextureOf(std::string_view id)
    {
        Engine::Render::TextureId texture = Engine::Render::kInvalidId;
        EXPECT_TRUE(m_resources->TryGetTexture(HudIcons::ResourceName(id), texture)) << id;
        return texture;
    }

    // The node is on screen and draws the icon's texture, visibly, and no text stands in for it.
    void ExpectPicture(Engine::Node* node, std::string_view id, const std::string& where)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next check.
        // The null checks therefore have to come before the uses of the pointers below them.
        ASSERT_NE(node, nullptr) << where;
        EXPECT_TRUE(node->ActiveInHierarchy()) << where << " is hidden";
        auto* image = node->GetComponent<Engine::UI::Image>();
        ASSERT_NE(image, nullptr) << where << " has no picture";
        EXPECT_EQ(image->GetSprite().Texture, TextureOf(id)) << where << " does not show " << id;
        EXPECT_GT(image->GetColor().a, 0.0f) << where << " is transparent";
        EXPECT_EQ(node->GetComponent<Engine::UI::Text>(), nullptr) << where << " is a text";
    }

    // Opens the popup, gives it a second to finish opening, and returns its fragment. The result
    // is null when the view has another type or is not open by then, so callers assert on it
    // before they use it.
    SW::UI::BoosterFragment* OpenBoosterPopup()
    {
        m_refs.UI->OpenViewAdditive(BoosterPopup::CT_VIEW_ID);
        Run(1.0);
        auto* popup = dynamic_cast<BoosterPopup*>(View(BoosterPopup::CT_VIEW_ID));
        return popup != nullptr && IsOpen(BoosterPopup::CT_VIEW_ID) ? popup->m_boostersFragment : nullptr;
    }
};

// Builds the result of a level lost on time, with a fallback level made from the same parameters.
// The level must have been created by the time the result is put together, since the result is
// built from *level.
GameResult LostResult(int rank, int stars)
{
    std::optional<Level> level;
    GameParams params(Gameplay::Main, {}, rank, true);
    EXPECT_TRUE(Level::TryCreateFallback(params, level));
    GameResult result{params, *level, {}, GameplayStopReason::LevelFailure_Timeup, {}, {}};
    result.Outcome.Stars = stars;
    return result;
}
} // namespace

TEST_F(HudIconsTest, EveryIconTheInterfaceUsesLoadsThroughTheResources)
{
    std::shared_ptr<const Engine::Json> listing;
    ASSERT_TRUE(m_resources->TryGetJson("ui/icons/icons", listing));
    std::set<std::string> listed;
    for (const auto& entry : (*listing)["icons"])
        listed.insert(entry["id"].get<std::string>());

    // A set drops duplicates, so equal sizes mean that no two entries of the list share an id.
    std::set<std::string_view> ids(HudIcons::CT_ALL.begin(), HudIcons::CT_ALL.end());
    EXPECT_EQ(ids.size(), HudIcons::CT_ALL.size()) << "two icons share an id";
    for (std::string_view id : HudIcons::CT_ALL)
    {
        EXPECT_TRUE(listed.count(std::string(id))) << id << " is not made by the content tools";
        std::shared_ptr<const Engine::Resources::Image> image;
        ASSERT_TRUE(m_resources->TryGetImage(HudIcons::ResourceName(id), image)) << id;
        EXPECT_EQ(image->Width, 256) << id;
        EXPECT_EQ(image->Height, 256) << id;
        // Transparent around the drawing, opaque in its middle band: a picture, not a filled square.
        EXPECT_EQ(image->Pixels[3], 0) << id;
        // Alpha is the last of four bytes per pixel, hence the start at 3 and the step of 4. Of
        // the 65536 pixels, more than 3276 (5 percent) and fewer than 62259 (95 percent) must have
        // an alpha above 200. This catches both an almost empty picture and a filled square.
        int opaque = 0;
        for (std::size_t i = 3; i < image->Pixels.size(); i += 4)
            opaque += image->Pixels[i] > 200 ? 1 : 0;
        EXPECT_GT(opaque, 256 * 256 / 20) << id;
        EXPECT_LT(opaque, 256 * 256 * 19 / 20) << id;

        Engine::UI::Sprite sprite;
        ASSERT_TRUE(HudIcons::TryGetSprite(id, sprite)) << id;
        EXPECT_TRUE(sprite.IsValid()) << id;
        EXPECT_EQ(sprite.Size.x, 256.0f) << id;
    }
    // The perks and tiers map onto distinct icons of the list.
    const std::set<std::string_view> perks{HudIcons::Of(Joker::A),   HudIcons::Of(Joker::B),
                                           HudIcons::Of(Joker::C),   HudIcons::Of(Joker::D),
                                           HudIcons::Of(Booster::A), HudIcons::Of(Booster::B)};
    // Four jokers and two boosters must give six different ids; two of them sharing a picture
    // would shrink the set.
    EXPECT_EQ(perks.size(), 6u);
    for (std::string_view id : perks)
        EXPECT_TRUE(ids.count(id)) << id;
    // Tiers 1 to 3 have a crown each. Values on either side of that range, here 0 and 4, fall back
    // to the first crown.
    const struct
    {
        int Tier;
        std::string_view Crown;
    } tiers[] = {{0, HudIcons::CT_CROWN_1},
                 {1, HudIcons::CT_CROWN_1},
                 {2, HudIcons::CT_CROWN_2},
                 {3, HudIcons::CT_CROWN_3},
                 {4, HudIcons::CT_CROWN_1}};
    for (const auto& t : tiers)
        EXPECT_EQ(HudIcons::CrownOf(t.Tier), t.Crown) << t.Tier;
}

// A failed lookup must be visible in the log but not on the screen. An image without a texture
// would otherwise be drawn as a plain rectangle, so Picture makes it fully transparent.
TEST_F(HudIconsTest, AMissingIconLogsAnErrorAndShowsNoWhiteSquare)
{
    Engine::Log::Capture log;
    Engine::UI::Sprite sprite;
    EXPECT_FALSE(HudIcons::TryGetSprite("no_such_icon", sprite));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "no_such_icon"), 1u);

    // Picture still returns an image for an unknown id, so its result can be used without a null
    // check. It also logs again, which brings the count to 2.
    Engine::UI::Image* image =
        HudIcons::Picture(m_refs.Canvas->GetNode(), "Probe", "no_such_icon", {0.5f, 0.5f}, {0, 0}, {50, 50});
    EXPECT_FALSE(image->GetSprite().IsValid());
    EXPECT_EQ(image->GetColor().a, 0.0f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "no_such_icon"), 2u);

    // Without a cache even an icon that exists cannot be found, and that must end in a logged
    // error and a false result.
    SW::UI::HudResources::SetCache(nullptr);
    EXPECT_FALSE(HudIcons::TryGetSprite(HudIcons::CT_COIN, sprite));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "coin"), 1u);
    // The cache pointer is static and outlives this test's body, so the fixture's cache is put
    // back.
    SW::UI::HudResources::SetCache(m_resources.get());
}

TEST_F(HudIconsTest, JokerButtonsShowTheirPictureLockedEmptyAndStocked)
{
    // At level 6 jokers A and C are open, B and D still locked.
    RaiseReachedLevel(6);
    // Both open jokers get a different stock: A has 2 and shows its chip, C has 0 and shows the
    // plus. The stock is set before the level starts, so the buttons are built from it.
    Wallet::Set(2, WalletCurrency::Jokers_A, true);
    Wallet::Set(0, WalletCurrency::Jokers_C, true);
    ASSERT_TRUE(StartLevel(6));
    const struct
    {
        SW::UI::JokerButton* Button;
        bool Locked;
        bool Stocked;
    } cases[] = {
        {Game().m_joker_A_Button, false, true},
        {Game().m_joker_B_Button, true, false},
        {Game().m_joker_C_Button, false, false},
        {Game().m_joker_D_Button, true, false},
    };
    for (const auto& c : cases)
    {
        const std::string where =
            "joker " + std::string(EnumNames<Joker>::Values[static_cast<int>(c.Button->m_joker)]);
        ASSERT_EQ(c.Button->IsLocked(), c.Locked) << where;
        Engine::Node* node = c.Button->GetNode();
        // A locked button shows the padlock in place of its icon. Stock has no meaning there, so
        // the checks of chip and plus are skipped.
        if (c.Locked)
        {
            ExpectPicture(node->Find("Container/Lock/Padlock"), HudIcons::CT_LOCK, where + " padlock");
            EXPECT_FALSE(c.Button->m_icon->GetNode()->ActiveInHierarchy()) << where;
            continue;
        }
        ExpectPicture(c.Button->m_icon->GetNode(), HudIcons::Of(c.Button->m_joker), where);
        // The chip and the plus exclude each other: the chip is active only with stock, and the
        // plus is looked for only without it.
        EXPECT_EQ(c.Button->m_chip->ActiveInHierarchy(), c.Stocked) << where;
        if (!c.Stocked)
            ExpectPicture(c.Button->m_addButton->Find("Plus"), HudIcons::CT_PLUS, where + " plus");
    }
}

// Takes the two booster buttons through locked, unstocked, selected and infinite. The popup is
// opened twice because the first half needs a reached level below both unlock levels and the
// second half one above them.
TEST_F(HudIconsTest, BoosterButtonsShowTheirPictureAndMarksInEveryState)
{
    // Locked before level 10 (A) and 14 (B).
    RaiseReachedLevel(9);
    SW::UI::BoosterFragment* fragment = OpenBoosterPopup();
    ASSERT_NE(fragment, nullptr);
    for (SW::UI::BoosterButton* button : {fragment->m_booster_A_Button, fragment->m_booster_B_Button})
    {
        ASSERT_TRUE(button->IsLocked());
        ExpectPicture(button->GetNode()->Find("Lock/Padlock"), HudIcons::CT_LOCK, "locked booster");
    }
    // The popup is closed, with a second to finish, so that the next opening starts afresh with
    // the level and stock set below.
    m_refs.UI->CloseView(BoosterPopup::CT_VIEW_ID);
    Run(1.0);

    // Level 15 is past both unlock levels, 10 and 14. Booster A then has no stock and B has 2 and
    // is preselected, so one opening covers both corner marks.
    RaiseReachedLevel(15);
    Wallet::Set(0, WalletCurrency::Boosters_A, true);
    Wallet::Set(2, WalletCurrency::Boosters_B, true);
    SW::Appendix::Player::TogglePreselection(Booster::B, true);
    // Past the tutorials, so that the preselection holds.
    SW::Appendix::Timeline::MarkTriggeredEvent(SW::Appendix::Timeline::Event::Tutorial_Booster_A);
    SW::Appendix::Timeline::MarkTriggeredEvent(SW::Appendix::Timeline::Event::Tutorial_Booster_B);
    fragment = OpenBoosterPopup();
    ASSERT_NE(fragment, nullptr);
    SW::UI::BoosterButton* a = fragment->m_booster_A_Button;
    SW::UI::BoosterButton* b = fragment->m_booster_B_Button;
    ASSERT_FALSE(a->IsLocked());
    ASSERT_TRUE(b->IsSelected());
    ExpectPicture(a->m_icon, HudIcons::CT_BOOSTER_A, "booster A");
    ExpectPicture(b->m_icon, HudIcons::CT_BOOSTER_B, "booster B");
    // Without stock the corner offers a pack; chosen, it carries the check mark.
    ExpectPicture(a->m_additionalIconImage->GetNode(), HudIcons::CT_PLUS, "booster A corner");
    ExpectPicture(b->m_additionalIconImage->GetNode(), HudIcons::CT_CHECK, "booster B corner");

    SW::Appendix::BoosterManager::EnableInfiniteMode(std::chrono::minutes(30), Booster::A);
    // The popup is already open when the infinite mode starts, so the button is told to read its
    // state again.
    a->Refresh();
    ASSERT_TRUE(a->ShowsInfiniteBadge());
    ExpectPicture(a->m_infiniteChip->Find("Mark"), HudIcons::CT_INFINITE, "infinite badge");
    // The badge comes on top of the booster's own picture and does not replace it.
    ExpectPicture(a->m_icon, HudIcons::CT_BOOSTER_A, "infinite booster A");
}

// Opens the shop once, for joker B, and then switches the same popup through the jokers and
// boosters with RefreshUI. A picture left over from the previous perk would fail the next check.
TEST_F(HudIconsTest, ThePerkShopShowsThePerkAndCoinsAsPictures)
{
    m_refs.UI->OpenViewAdditive(PerkBuyPopup::CT_VIEW_ID, Joker::B);
    Run(1.0);
    auto* popup = dynamic_cast<PerkBuyPopup*>(View(PerkBuyPopup::CT_VIEW_ID));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(IsOpen(PerkBuyPopup::CT_VIEW_ID));
    for (Joker joker : {Joker::A, Joker::B, Joker::C, Joker::D})
    {
        popup->RefreshUI(joker);
        ExpectPicture(popup->m_icon->GetNode(), HudIcons::Of(joker), "shop icon");
    }
    for (Booster booster : {Booster::A, Booster::B})
    {
        popup->RefreshUI(booster);
        ExpectPicture(popup->m_icon->GetNode(), HudIcons::Of(booster), "shop icon");
    }
    Engine::Node* root = popup->GetNode();
    ExpectPicture(root->Find("SafeArea/Panel/Coins/Coin"), HudIcons::CT_COIN, "balance");
    // The price's coin is a sibling of its label, so it is reached through the label's parent.
    ExpectPicture(popup->m_actionButtonQualifierLabel->GetNode()->Parent()->Find("Coin"), HudIcons::CT_COIN,
                  "price");
}

// Two lost levels in a row of the test's set-up put the ledger at tier 2, so the popup has to show
// the second crown. The tier is set before the popup opens and asserted first, so that a wrong
// tier is not mistaken for a wrong picture.
TEST_F(HudIconsTest, TheLosePopupShowsCoinStarLifeAndTheCrownOfTheTier)
{
    using Norva::Features::Metagameplay::CrownAssistLedger;
    RaiseReachedLevel(30);
    CrownAssistLedger::TrackPlayedLevel(true, false);
    CrownAssistLedger::TrackPlayedLevel(true, false);
    ASSERT_EQ(CrownAssistLedger::CurrentTier(), 2);

    // The result carries 12 stars, which gives the popup stars to show as lost further down.
    m_refs.UI->OpenViewAdditive(GameLosePopup::CT_VIEW_ID, LostResult(30, 12));
    Run(1.0);
    auto* lose = dynamic_cast<GameLosePopup*>(View(GameLosePopup::CT_VIEW_ID));
    ASSERT_NE(lose, nullptr);
    ASSERT_TRUE(IsOpen(GameLosePopup::CT_VIEW_ID));
    ExpectPicture(lose->m_actionButtonQualifier->Find("Coin"), HudIcons::CT_COIN, "catch-up price");

    // The first tap on the close button does not close the popup but moves it on to the losses.
    // The life, star and crown are checked only after this state is reached.
    TapButton(lose->m_closeButton);
    ASSERT_EQ(lose->CurrentState(), GameLosePopup::State::Losses);
    ExpectPicture(lose->m_lossesFragment->Find("Life/Icon"), HudIcons::CT_LIFE, "life lost");
    ExpectPicture(lose->m_starsFragment->Find("Icon"), HudIcons::CT_STAR, "stars lost");
    ExpectPicture(lose->m_crownImage->GetNode(), HudIcons::CT_CROWN_2, "crown");
}
