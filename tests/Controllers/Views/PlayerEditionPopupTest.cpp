// The name editor on the program's own scene: opened from the settings, typed into, cleared and saved
// through scripted taps.
#include "Controllers/Views/PlayerEditionPopup.hpp"

#include "Appendix/Player.hpp"
#include "Controllers/Views/GameViewFixture.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Controllers/Views/SettingsPopup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/InputField.hpp"
#include "UI/UISkin.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
using namespace SW::Controllers::Views;
using SW::Appendix::Player;

// Reaches the name editor the way a player does, by way of the main view and the settings, and
// judges it by the field, the stored name and the number of attempts to send the record.
class PlayerEditionPopupTest : public TumbleTest::GameViewFixture
{
protected:
    PlayerEditionPopup& Popup()
    {
        return *dynamic_cast<PlayerEditionPopup*>(View(PlayerEditionPopup::CT_VIEW_ID));
    }
    SettingsPopup& Settings() { return *dynamic_cast<SettingsPopup*>(View(SettingsPopup::CT_VIEW_ID)); }
    Engine::UI::InputField& Field() { return *Popup().m_inputField; }

    // The settings over the main view, then their name button.
    void OpenFromSettings()
    {
        RaiseReachedLevel(5);
        m_refs.UI->OpenView(MainView::CT_VIEW_ID);
        ASSERT_TRUE(RunUntil([&] { return IsReady(MainView::CT_VIEW_ID); }, 5.0));
        // Added over the main view instead of replacing it. The editor later opens over the
        // settings, which is why they can be checked after a save.
        m_refs.UI->OpenViewAdditive(SettingsPopup::CT_VIEW_ID);
        ASSERT_TRUE(RunUntil([&] { return IsReady(SettingsPopup::CT_VIEW_ID); }, 3.0));
        TapButton(Settings().m_nameEditButton);
        ASSERT_TRUE(RunUntil([&] { return IsReady(PlayerEditionPopup::CT_VIEW_ID); }, 3.0));
        Run(0.1);
    }

    bool IsClosed() { return !View(PlayerEditionPopup::CT_VIEW_ID)->IsOpened(); }
    // A tap on `button` that the popup answers with its missed-tap shake.
    bool ShakesOn(Engine::UI::Button* button)
    {
        // The tap is scripted directly so that the loop below steps and measures the frames that
        // follow it.
        Engine::Input::Scripted().Tap(CentreOf(button->GetNode()), 1);
        float widest = 0.0f;
        for (int i = 0; i < 20; ++i)
        {
            Frame();
            // The largest sideways offset is kept because a shake swings through the centre, where
            // a single reading could be close to zero. More than one unit in either direction
            // counts as a shake.
            widest = std::max(widest, std::abs(Popup().m_popupContainer->AnchoredPosition().x));
        }
        return widest > 1.0f;
    }

    // What the player does when no backend is attached: each change of the record is one such line.
    std::size_t BackendCalls()
    {
        // The log may already hold such lines, so callers compare the count before and after a
        // step instead of expecting a fixed number.
        return LogLines().Count("No backend attached; the player record is sent later.");
    }
};

TEST_F(PlayerEditionPopupTest, TheFieldHoldsTheNameWithTheKeyboardUpAndClearEmptiesIt)
{
    // Set before the popup opens, so the field has a known name to show.
    Player::SetUsername("Zoé", false);
    OpenFromSettings();
    EXPECT_EQ(Field().GetText(), "Zoé");
    EXPECT_TRUE(Field().IsFocused()) << "the keyboard comes up with the popup";
    EXPECT_TRUE(Popup().m_clearButton->GetNode()->ActiveSelf());
    EXPECT_EQ(Popup().m_saveFace->GetColor(), SW::UI::UISkin::Primary);

    TapButton(Popup().m_clearButton);
    EXPECT_EQ(Field().GetText(), "");
    EXPECT_FALSE(Popup().m_clearButton->GetNode()->ActiveSelf()) << "nothing left to clear";
    EXPECT_EQ(Popup().m_saveFace->GetColor(), SW::UI::UISkin::Unusable) << "save looks disabled";
    // The field must keep the focus after clearing, or the text typed next would have nowhere to
    // go.
    EXPECT_TRUE(Field().IsFocused());

    // Typing brings the clear button back and makes save look usable.
    Engine::Input::Scripted().Type("名");
    // Scripted typing is taken in by the frames that follow, so the field is read only after a
    // short run.
    Run(0.1);
    EXPECT_EQ(Field().GetText(), "名");
    EXPECT_TRUE(Popup().m_clearButton->GetNode()->ActiveSelf());
    EXPECT_EQ(Popup().m_saveFace->GetColor(), SW::UI::UISkin::Primary);
    EXPECT_EQ(Player::GetUsername(), "Zoé") << "nothing is saved before save";
}

TEST_F(PlayerEditionPopupTest, AnEmptyOrBlankNameIsRefusedWithTheMissedTapShake)
{
    OpenFromSettings();
    const std::string name = Player::GetUsername();
    // Spaces at the ends are dropped on saving, so a name of three spaces comes down to the same
    // empty name as the first case.
    for (const char* text : {"", "   "})
    {
        Field().SetText(text);
        // Counted anew for each text, so a call made for one can't hide in the other's total.
        const std::size_t calls = BackendCalls();
        EXPECT_TRUE(ShakesOn(Popup().m_saveButton)) << "'" << text << "'";
        // Gives the shake time to end before the next text, and gives a popup that had wrongly
        // accepted the name time to close before it is checked.
        Run(0.3);
        EXPECT_TRUE(IsOpen(PlayerEditionPopup::CT_VIEW_ID)) << "'" << text << "'";
        EXPECT_EQ(Player::GetUsername(), name) << "'" << text << "'";
        EXPECT_EQ(BackendCalls(), calls) << "'" << text << "'";
    }
}

TEST_F(PlayerEditionPopupTest, SavingTheUnchangedNameMakesNoBackendCallAndANewOneIsSavedOnce)
{
    OpenFromSettings();
    const std::string name = Player::GetUsername();
    // One starting count serves both saves: the unchanged name must leave it as it is, and the new
    // name must raise it by exactly one.
    std::size_t calls = BackendCalls();
    TapButton(Popup().m_saveButton);
    ASSERT_TRUE(RunUntil([&] { return IsClosed(); }, 3.0));
    EXPECT_EQ(Player::GetUsername(), name);
    EXPECT_EQ(BackendCalls(), calls) << "the same name is not sent again";

    TapButton(Settings().m_nameEditButton);
    ASSERT_TRUE(RunUntil([&] { return IsReady(PlayerEditionPopup::CT_VIEW_ID); }, 3.0));
    // Two spaces at each end are dropped while the one between the words stays, which leaves six
    // characters.
    Field().SetText("  Zoé 名前  ");
    TapButton(Popup().m_saveButton);
    ASSERT_TRUE(RunUntil([&] { return IsClosed(); }, 3.0));
    EXPECT_EQ(Player::GetUsername(), "Zoé 名前") << "saved without its outer spaces";
    EXPECT_EQ(BackendCalls(), calls + 1);
    EXPECT_EQ(Settings().m_nameLabel->GetText(), "Zoé 名前") << "the settings show it at once";
    EXPECT_TRUE(IsOpen(SettingsPopup::CT_VIEW_ID));
}

TEST_F(PlayerEditionPopupTest, TypedTextIsCutAtTheLimitAndEnterSaves)
{
    OpenFromSettings();
    // Typing and Enter both go to the focused field, so the rest of the test depends on this.
    ASSERT_TRUE(Field().IsFocused());
    // The name was selected on opening: what is typed replaces it.
    Engine::Input::Scripted().Type("ÉléonoreDeLaFontaine");
    Run(0.1);
    // The first 16 of the 20 typed characters remain. In UTF-8 they take 18 bytes, because É and é
    // need two each.
    EXPECT_EQ(Field().GetText(), "ÉléonoreDeLaFont");
    EXPECT_EQ(Field().Length(), PlayerEditionPopup::CT_NAME_LIMIT);
    // Enter takes the place of the save button: the popup closes and the shortened name is stored.
    Engine::Input::Scripted().PressKey(Engine::Key::Enter);
    ASSERT_TRUE(RunUntil([&] { return IsClosed(); }, 3.0));
    EXPECT_EQ(Player::GetUsername(), "ÉléonoreDeLaFont");
}

} // namespace
