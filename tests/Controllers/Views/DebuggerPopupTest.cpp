// The testers' popup on the program's own scene: the stored switches, the progress reset and the
// level field, through scripted taps.
#include "Controllers/Views/DebuggerPopup.hpp"

#include "Appendix/Debugger.hpp"
#include "Appendix/LevelProvider.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Controllers/Views/GameViewFixture.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Engine/UI/InputField.hpp"
#include "Features/Economy/Wallet.hpp"
#include "UI/ToggleButton.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
using namespace SW::Controllers::Views;
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Wallet;
using SW::Appendix::Debugger;
using SW::Appendix::Player;
using Switch = DebuggerPopup::Switch;

// The tests type and tap in the popup, then read the outcome from the stored state, the wallet or
// the running game rather than from the popup alone.
class DebuggerPopupTest : public TumbleTest::GameViewFixture
{
protected:
    DebuggerPopup& Popup() { return *dynamic_cast<DebuggerPopup*>(View(DebuggerPopup::CT_VIEW_ID)); }

    // As the settings open it; the main view under it is left out (its messages would cover it).
    void Open()
    {
        m_refs.UI->OpenViewAdditive(DebuggerPopup::CT_VIEW_ID);
        ASSERT_TRUE(RunUntil([&] { return IsReady(DebuggerPopup::CT_VIEW_ID); }, 3.0));
    }
    // Closes fully before opening again, so a test sees what the popup shows on a new opening and
    // not what the last taps left on screen.
    void Reopen()
    {
        TapButton(Popup().m_closeButton);
        ASSERT_TRUE(RunUntil([&] { return !View(DebuggerPopup::CT_VIEW_ID)->IsOpened(); }, 3.0));
        Open();
    }
    // A tap on `button` that the popup answers with its missed-tap shake.
    bool ShakesOn(Engine::UI::Button* button)
    {
        // The tap goes straight to the scripted input, so the loop below runs and measures the
        // frames itself, one at a time.
        Engine::Input::Scripted().Tap(CentreOf(button->GetNode()), 1);
        float widest = 0.0f;
        for (int i = 0; i < 20; ++i)
        {
            Frame();
            // The shake swings to both sides and back through the middle, so the largest distance
            // is kept, whatever its sign: offsets of 0, -8 and 3 would give 8. More than 1 counts
            // as a shake.
            widest = std::max(widest, std::abs(Popup().m_popupContainer->AnchoredPosition().x));
        }
        return widest > 1.0f;
    }
};

TEST_F(DebuggerPopupTest, EachSwitchIsStoredShownAgainAndReadWhereItMatters)
{
    // A low level, at which the teams feature is still locked, so that skipping the timeline has
    // something to unlock.
    RaiseReachedLevel(2);
    Open();
    struct Case
    {
        Switch Which;
        std::function<bool()> Stored;
        // What the switch changes elsewhere in the game (the tutorial skip has its own test; the
        // frame-rate switch is only kept).
        std::function<bool()> Effect;
    };
    const Case cases[] = {
        {Switch::SkipTimeline, [] { return Debugger::ShouldSkipTimeline(); },
         [] { return SW::Appendix::Timeline::CanUseFeature(SW::Appendix::Timeline::Feature::Teams); }},
        {Switch::SkipTutorialLevels, [] { return Debugger::ShouldSkipTutorialLevels(); }, nullptr},
        {Switch::DisplayFPS, [] { return Debugger::ShouldDisplayFPS(); }, nullptr},
        {Switch::UseAdsContent, [] { return Debugger::ShouldUseAdsContent(); },
         [] { return Player::GetContentVersion() == "-1"; }},
    };
    for (const Case& c : cases)
    {
        const int which = static_cast<int>(c.Which);
        EXPECT_FALSE(Popup().Row(c.Which).Toggle->IsOn) << which << ": off on a fresh install";
        // The effect must be absent before the tap, or finding it afterwards would prove nothing.
        // A case without an effect passes both this check and the one after the tap.
        EXPECT_FALSE(c.Effect && c.Effect()) << which;
        TapButton(Popup().Row(c.Which).Button);
        EXPECT_TRUE(c.Stored()) << which;
        EXPECT_TRUE(!c.Effect || c.Effect()) << which;
        EXPECT_TRUE(Popup().Row(c.Which).Toggle->IsOn) << which;
    }
    // The first loop leaves all four switches on, so they are checked together here.
    Reopen();
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Popup().Row(c.Which).Toggle->IsOn) << static_cast<int>(c.Which) << " after reopening";
        // IsOn is only the state; the knob's position shows that the toggle is also drawn that way
        // after reopening.
        EXPECT_NEAR(Popup().Row(c.Which).Toggle->m_knob->AnchoredPosition().x,
                    Popup().Row(c.Which).Toggle->m_knobOnPosition.x, 1e-3f)
            << static_cast<int>(c.Which) << ": the knob stands on the on side";
        // A second tap switches off again, which also shows that the reopened row acts on the
        // stored value.
        TapButton(Popup().Row(c.Which).Button);
        EXPECT_FALSE(c.Stored()) << static_cast<int>(c.Which);
    }
}

TEST_F(DebuggerPopupTest, SkippingTutorialLevelsStartsTheFirstLevelAsAnOrdinaryOne)
{
    // The order matters: the switch is stored, so the pass without it has to come first.
    for (const bool skip : {false, true})
    {
        // Passes at once the first time; the second time it waits for the popup that the play
        // button closed in the first pass.
        ASSERT_TRUE(RunUntil([&] { return !View(DebuggerPopup::CT_VIEW_ID)->IsOpened(); }, 3.0));
        Open();
        if (skip)
            TapButton(Popup().Row(Switch::SkipTutorialLevels).Button);
        Popup().m_levelField->SetText("1");
        bool started = false;
        // Subscribed before the tap so the start cannot be missed. Waiting for the event also
        // tells the second game from the first, which a look at an existing game would not.
        auto token = GameView::OnGameStarted.Subscribe([&](GameView&) { started = true; });
        TapButton(Popup().m_playButton);
        ASSERT_TRUE(RunUntil([&] { return started; }, 10.0));
        Run(0.5);
        // Holds in both passes: the switch changes how the items arrive, not the mode of the
        // level.
        ASSERT_TRUE(Game().IsTutorialMode()) << "level 1 is a tutorial level";
        int laidOut = 0, thrown = 0;
        for (const auto& item : Game().Gameplay()->PlaygroundItems())
        {
            SW::Controllers::Game::ItemProp* prop = nullptr;
            // A kinematic body is not moved by the physics, which marks an item as laid out. Items
            // without a prop are left out of both counts.
            if (Game().TryGetProp(item, prop))
                ++(prop->IsKinematic() ? laidOut : thrown);
        }
        // A tutorial lays its items out still; an ordinary level throws them into the box.
        EXPECT_EQ(laidOut > 0, !skip) << "skip " << skip;
        // Together the two checks rule out a mixture: without the skip no item may be thrown, with
        // it none may be laid out, and a level without items fails either way.
        EXPECT_EQ(thrown > 0, skip) << "skip " << skip;
    }
}

TEST_F(DebuggerPopupTest, ResetProgressSendsThePlayerBackToLevelOne)
{
    // Far enough from level 1 for the reset to show.
    RaiseReachedLevel(12);
    Open();
    TapButton(Popup().m_resetButton);
    EXPECT_EQ(Player::GetReachedLevel(), 1);
    EXPECT_EQ(Player::GetNextGameParams().Rank, 1);
}

TEST_F(DebuggerPopupTest, TheFieldCreditsCoinsOrPlaysTheLevelTypedAndRefusesAnythingElse)
{
    RaiseReachedLevel(3);
    Open();
    // The player has reached level 3, so the field does not start from the reached level.
    EXPECT_EQ(Popup().m_levelField->GetText(), "1") << "the first level typed";
    struct Case
    {
        const char* Text;
        int Coins; // credited
    };
    const int coins = Wallet::GetBalance(Currency::Coins);
    // Covers words, zero, a negative number and an empty field. "12x" must not be read as 12, and
    // "coin" is one letter short of the word that credits.
    const Case refused[] = {{"abc", 0}, {"0", 0}, {"-4", 0}, {"12x", 0}, {"", 0}, {"coin", 0}};
    for (const Case& c : refused)
    {
        Popup().m_levelField->SetText(c.Text);
        EXPECT_TRUE(ShakesOn(Popup().m_playButton)) << "'" << c.Text << "'";
        // Lets the shake settle before the next text is measured, and gives a text accepted by
        // mistake time to start a level.
        Run(0.3);
        EXPECT_TRUE(IsOpen(DebuggerPopup::CT_VIEW_ID)) << "'" << c.Text << "'";
        EXPECT_FALSE(IsOpen(GameView::CT_VIEW_ID)) << "'" << c.Text << "'";
        EXPECT_EQ(Wallet::GetBalance(Currency::Coins), coins) << "'" << c.Text << "'";
    }
    // Capitals and surrounding spaces make no difference to the word.
    for (const char* text : {"coins", " COINS "})
    {
        // Read anew for each text, since each one adds to the balance; after both it stands two
        // credits higher.
        const int before = Wallet::GetBalance(Currency::Coins);
        Popup().m_levelField->SetText(text);
        TapButton(Popup().m_playButton);
        EXPECT_EQ(Wallet::GetBalance(Currency::Coins), before + DebuggerPopup::CT_EDITOR_COINS) << text;
        EXPECT_TRUE(IsOpen(DebuggerPopup::CT_VIEW_ID)) << text;
    }

    // Level 7 lies beyond the reached level 3 and is still played, unlike the refused texts. It
    // also closes the popup, which a credit leaves open.
    Popup().m_levelField->SetText("7");
    TapButton(Popup().m_playButton);
    ASSERT_TRUE(RunUntil([&] { return Game().Gameplay() != nullptr; }, 10.0));
    EXPECT_FALSE(IsOpen(DebuggerPopup::CT_VIEW_ID));
    EXPECT_EQ(Game().CurrentGameParams().Rank, 7);
    EXPECT_EQ(Player::GetReachedLevel(), 3) << "playing a level is no progress";
    Open();
    EXPECT_EQ(Popup().m_levelField->GetText(), "7") << "the last level is kept";
}

} // namespace
