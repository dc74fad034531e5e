// The settings popup on the program's own scene, through scripted taps: the switches and what they
// drive, the labels, the rows that open other popups or reach outside the game, and a restart.
#include "Controllers/Views/SettingsPopup.hpp"

#include "Appendix/OpenerScript.hpp"
#include "Appendix/RemoteConfig.hpp"
#include "Appendix/Settings.hpp"
#include "Appendix/SettingsActions.hpp"
#include "Controllers/Views/DebuggerPopup.hpp"
#include "Controllers/Views/GameViewFixture.hpp"
#include "Controllers/Views/LanguagesPopup.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Controllers/Views/PausePopup.hpp"
#include "Controllers/Views/PlayerEditionPopup.hpp"
#include "Engine/Platform/Browser.hpp"
#include "Engine/Platform/Clipboard.hpp"
#include "Engine/Platform/Haptics.hpp"
#include "Framework/Sound/SoundManager.hpp"
#include "UI/Shine.hpp"
#include "UI/ToggleButton.hpp"
#include "UI/UIText.hpp"

#include <gtest/gtest.h>

namespace
{
using namespace SW::Controllers::Views;
using SW::Appendix::Settings;
using Switch = SettingsPopup::Switch;

// Drives the settings popup from the main view and checks each switch in three places: the stored
// setting, the service behind it and the toggle on screen. It can also restart the program within
// a test, to see what survives.
class SettingsPopupTest : public TumbleTest::GameViewFixture
{
protected:
    // The remote configuration is shared by the whole process and one test changes its defaults.
    // Resetting it in the destructor also covers a test that an ASSERT ended early, so the next
    // one starts from the usual values.
    ~SettingsPopupTest() override { SW::Appendix::RemoteConfig::Reset(); }

    SettingsPopup& Popup() { return *dynamic_cast<SettingsPopup*>(View(SettingsPopup::CT_VIEW_ID)); }
    MainView& Main() { return *dynamic_cast<MainView*>(View(MainView::CT_VIEW_ID)); }

    // The main view, then its settings button.
    void OpenFromMain()
    {
        RaiseReachedLevel(5);
        m_refs.UI->OpenView(MainView::CT_VIEW_ID);
        ASSERT_TRUE(RunUntil([&] { return IsReady(MainView::CT_VIEW_ID); }, 5.0));
        TapButton(Main().m_settingsButton);
        ASSERT_TRUE(RunUntil([&] { return IsReady(SettingsPopup::CT_VIEW_ID); }, 3.0));
    }

    // Looked up at each call and not kept, because Restart replaces the services and an old
    // reference could outlive its manager.
    static Norva::Sound::SoundManager& Sounds() { return *Norva::Sound::SoundManager::Instance(); }

    // Closes the program's scene and services and starts them again on the same save.
    void Restart()
    {
        // The app goes before the session, so the scene is gone by the time the services it was
        // attached to are destroyed.
        m_app.reset();
        // Reset before the new session is made. A plain assignment would construct the new one
        // first, and two sessions would have the same save open at once.
        m_session.reset();
        m_session = std::make_unique<SW::Controllers::Views::GameShell::Session>(m_dir / "prefs.db");
        m_app = std::make_unique<Engine::App>(Engine::AppSettings{540, 1170});
        // The renderer belongs to the fixture and outlives both apps, so the new one can use it
        // again.
        m_app->SetRenderer(&m_renderer);
        m_session->Attach(*m_app);
        // The old references pointed into the scene that was just destroyed, so they must be
        // replaced before a view is looked up again.
        m_refs = SW::Controllers::Views::GameShell::BuildScene(m_resources.get());
    }
};

TEST_F(SettingsPopupTest, AFreshInstallHasEverySwitchOnAndATapAppliesAndStoresIt)
{
    OpenFromMain();
    for (Switch s : SettingsPopup::CT_ALL_SWITCHES)
        EXPECT_TRUE(Popup().Tile(s).Toggle->IsOn) << static_cast<int>(s);
    ASSERT_TRUE(Sounds().IsPlaying(Settings::CT_MUSIC_SOUND));
    // The volumes are taken while everything is on and serve as the mark for "on again" later.
    // They must be above zero, or a muted group would look the same as a playing one.
    const float musicVolume = Sounds().GetGroupVolume(Settings::CT_MUSIC_GROUP);
    const float effectsVolume = Sounds().GetGroupVolume(Settings::CT_EFFECTS_GROUP);
    ASSERT_GT(musicVolume, 0.0f);
    ASSERT_GT(effectsVolume, 0.0f);

    // One row per switch. Stored and Applied are read apart, so a setting that is saved but never
    // reaches its service is noticed.
    struct Case
    {
        Switch Which;
        std::function<bool()> Stored;
        // What the switch drives, read from the service it drives.
        std::function<bool()> Applied;
    };
    // The lambdas hold the two volumes by reference, which works because the table lives in the
    // same scope. Notifications has no service to read here, so both of its checks read the
    // setting.
    const Case cases[] = {
        {Switch::Music, [] { return Settings::Music(); },
         [&]
         {
             // Music counts as applied only when the track plays and its group is back at the
             // first volume; if either fails, it reads as off.
             return Sounds().IsPlaying(Settings::CT_MUSIC_SOUND) &&
                    Sounds().GetGroupVolume(Settings::CT_MUSIC_GROUP) == musicVolume;
         }},
        {Switch::SFX, [] { return Settings::SFX(); },
         [&] { return Sounds().GetGroupVolume(Settings::CT_EFFECTS_GROUP) == effectsVolume; }},
        {Switch::Haptics, [] { return Settings::Haptics(); },
         [] { return Engine::Platform::Haptics::IsEnabled(); }},
        {Switch::Notifications, [] { return Settings::Notifications(); },
         [] { return Settings::Notifications(); }},
    };
    for (const Case& c : cases)
    {
        const int which = static_cast<int>(c.Which);
        // The same tile is used for both taps, so the checks follow one toggle from on to off and
        // back.
        SettingsPopup::SwitchTile& tile = Popup().Tile(c.Which);
        TapButton(tile.Button);
        // Off at once: no frame is needed for the effect.
        EXPECT_FALSE(c.Stored()) << which;
        EXPECT_FALSE(c.Applied()) << which;
        EXPECT_FALSE(tile.Toggle->IsOn) << which;
        // The flag and the drawn check mark are checked separately, since the icon is its own node
        // and could stay behind.
        EXPECT_FALSE(tile.Toggle->m_checkIcon->ActiveSelf()) << which;
        // The second tap puts the switch back, so the next case again starts with everything on.
        TapButton(tile.Button);
        EXPECT_TRUE(c.Stored()) << which;
        EXPECT_TRUE(c.Applied()) << which;
        EXPECT_TRUE(tile.Toggle->IsOn) << which;
        EXPECT_TRUE(tile.Toggle->IsShining()) << which << ": turning on shines";
    }
}

TEST_F(SettingsPopupTest, SwitchesStayAsThePlayerLeftThemAcrossARestart)
{
    OpenFromMain();
    // Two switches go off and two stay on. A restart that fell back to the defaults or turned
    // everything off would fail on one of the pairs.
    TapButton(Popup().Tile(Switch::Music).Button);
    TapButton(Popup().Tile(Switch::Haptics).Button);
    // Makes sure the music was off before the restart, so its silence afterwards comes from the
    // save.
    ASSERT_FALSE(Sounds().IsPlaying(Settings::CT_MUSIC_SOUND));

    Restart();
    // Checked before any view is opened: the start itself must apply the saved values, without
    // waiting for the popup to do it.
    EXPECT_FALSE(Sounds().IsPlaying(Settings::CT_MUSIC_SOUND)) << "the music stays off from the start";
    EXPECT_EQ(Sounds().GetGroupVolume(Settings::CT_MUSIC_GROUP), 0.0f);
    EXPECT_FALSE(Engine::Platform::Haptics::IsEnabled());
    // Works on the new scene without further setup, because the views are looked up by id at each
    // call.
    OpenFromMain();
    EXPECT_FALSE(Popup().Tile(Switch::Music).Toggle->IsOn);
    EXPECT_TRUE(Popup().Tile(Switch::SFX).Toggle->IsOn);
    EXPECT_FALSE(Popup().Tile(Switch::Haptics).Toggle->IsOn);
    EXPECT_TRUE(Popup().Tile(Switch::Notifications).Toggle->IsOn);
}

TEST_F(SettingsPopupTest, TheLabelsShowTheIdVersionAndNameAndTheIdIsCopiedWithAShine)
{
    OpenFromMain();
    const std::string id = SW::Appendix::Player::GetUserID();
    EXPECT_EQ(Popup().m_idLabel->GetText(), "ID: " + id);
    EXPECT_EQ(Popup().m_versionLabel->GetText(),
              "Version " + SW::Appendix::SettingsActions::ApplicationVersion());
    EXPECT_EQ(Popup().m_nameLabel->GetText(), SW::Appendix::Player::GetUsername());
    EXPECT_EQ(Popup().m_languageLabel->GetText(), "English");

    // Puts a different text on the clipboard first, so finding the id there later proves that the
    // tap copied it.
    Engine::Platform::Clipboard::SetText("something else");
    TapButton(Popup().m_idButton);
    EXPECT_EQ(Engine::Platform::Clipboard::GetText(), id);
    EXPECT_TRUE(Popup().m_idShine->IsPlaying());
    // One second is enough for the shine to end and its node to be hidden.
    Run(1.0);
    EXPECT_FALSE(Popup().m_idShine->GetNode()->ActiveSelf()) << "the shine goes away";

    TapButton(Popup().m_versionButton);
    EXPECT_TRUE(Popup().m_versionShine->IsPlaying());

    // A new name shows at once, as the name editor saves it.
    SW::Appendix::Player::SetUsername("Zoé", true);
    // Read with no frame in between: the open popup has to change its label during the SetUsername
    // call itself.
    EXPECT_EQ(Popup().m_nameLabel->GetText(), "Zoé");
}

TEST_F(SettingsPopupTest, TheLegalPagesAndTheSupportMailOpenAfterTheirDelays)
{
    // Catches the addresses the game asks the platform to open, so the test can read them back.
    TumbleTest::OpenerScript opener;
    OpenFromMain();
    struct Case
    {
        // A pointer to a member, so the table can name a button without holding the popup. It is
        // joined with the live popup when the row is tapped.
        Engine::UI::Button* SettingsPopup::*Row;
        float Delay;
        std::string Prefix;
    };
    // The expected addresses come from the same configuration the popup uses, not from fixed text.
    // The mail row ends at the subject's start, so the subject's wording is left open.
    const Case cases[] = {
        {&SettingsPopup::m_termsButton, SettingsPopup::CT_LEGAL_DELAY,
         SW::Appendix::RemoteConfig::GetString("legal_tos_url")},
        {&SettingsPopup::m_privacyButton, SettingsPopup::CT_LEGAL_DELAY,
         SW::Appendix::RemoteConfig::GetString("legal_privacy_url")},
        {&SettingsPopup::m_supportButton, SettingsPopup::CT_SUPPORT_DELAY,
         "mailto:" + SW::Appendix::RemoteConfig::GetString("misc_support_email") + "?subject="},
    };
    for (const Case& c : cases)
    {
        // Forgets the previous row's address, which could otherwise pass for an early opening of
        // this one.
        opener.Clear();
        Engine::Input::Scripted().Tap(CentreOf((Popup().*c.Row)->GetNode()), 1);
        // Stops 0.1 seconds short of the delay, and the later run of 0.2 ends 0.1 past it. A page
        // that opens too soon fails the first check and one that opens too late fails the second.
        Run(c.Delay - 0.1);
        EXPECT_EQ(opener.Opened(std::chrono::milliseconds(150)), "")
            << c.Prefix << " opened before its delay";
        Run(0.2);
        // A search that may only match at position 0 is a test for the beginning of the string;
        // whatever follows the prefix is not compared.
        EXPECT_EQ(opener.Opened().rfind(c.Prefix, 0), 0u) << c.Prefix;
    }
    EXPECT_TRUE(IsOpen(SettingsPopup::CT_VIEW_ID)) << "the popup stays";
}

TEST_F(SettingsPopupTest, TheNameEditorOpensOnTopAndTheLanguagesInItsPlace)
{
    OpenFromMain();
    TapButton(Popup().m_nameEditButton);
    ASSERT_TRUE(RunUntil([&] { return IsReady(PlayerEditionPopup::CT_VIEW_ID); }, 3.0));
    EXPECT_TRUE(IsOpen(SettingsPopup::CT_VIEW_ID));
    // The editor is closed first, because it lies over the settings and the next tap is meant for
    // a button beneath it.
    TapButton(dynamic_cast<PlayerEditionPopup*>(View(PlayerEditionPopup::CT_VIEW_ID))->m_closeButton);
    ASSERT_TRUE(RunUntil([&] { return !View(PlayerEditionPopup::CT_VIEW_ID)->IsOpened(); }, 3.0));

    TapButton(Popup().m_languagesButton);
    ASSERT_TRUE(RunUntil([&] { return IsReady(LanguagesPopup::CT_VIEW_ID); }, 3.0));
    // Unlike the name editor, the language list replaces the settings, so only one of the two is
    // open.
    EXPECT_FALSE(IsOpen(SettingsPopup::CT_VIEW_ID));
}

TEST_F(SettingsPopupTest, TheDebugToolsShowOnlyWhenTheRemoteConfigurationSwitchesThemOn)
{
    OpenFromMain();
    // Looks at the whole chain of parents, so the button also counts as hidden when the row that
    // holds it is switched off.
    EXPECT_FALSE(Popup().m_debugButton->GetNode()->ActiveInHierarchy());
    // The panel's height without the debug row, kept to show later that the panel grew.
    const float height = Popup().m_popupContainer->SizeDelta().y;
    // The popup is closed before the configuration changes and opened again after it, so the test
    // asks only that the new value is followed at the next opening.
    TapButton(Popup().m_closeButton);
    ASSERT_TRUE(RunUntil([&] { return !View(SettingsPopup::CT_VIEW_ID)->IsOpened(); }, 3.0));

    // Starts from the current defaults and changes a single key, so the other values are handed
    // back as they were.
    auto defaults = SW::Appendix::RemoteConfig::DefaultsRemoteConfig();
    defaults["debug_debugger_enable"] = true;
    SW::Appendix::RemoteConfig::SetDefaultsRemoteConfig(defaults);
    TapButton(Main().m_settingsButton);
    ASSERT_TRUE(RunUntil([&] { return IsReady(SettingsPopup::CT_VIEW_ID); }, 3.0));
    ASSERT_TRUE(Popup().m_debugButton->GetNode()->ActiveInHierarchy());
    EXPECT_GT(Popup().m_popupContainer->SizeDelta().y, height) << "the panel makes room for it";
    TapButton(Popup().m_debugButton);
    ASSERT_TRUE(RunUntil([&] { return IsReady(DebuggerPopup::CT_VIEW_ID); }, 3.0));
    // The debugger takes the settings' place, as the language list does.
    EXPECT_FALSE(IsOpen(SettingsPopup::CT_VIEW_ID));
}

TEST_F(SettingsPopupTest, ThePausedLevelsSettingsButtonOpensItOverThePause)
{
    ASSERT_TRUE(StartLevel(5));
    // The pause is added over the running level, and the settings then over the pause, so closing
    // the settings can lead back to it.
    m_refs.UI->OpenViewAdditive(PausePopup::CT_VIEW_ID);
    ASSERT_TRUE(RunUntil([&] { return IsReady(PausePopup::CT_VIEW_ID); }, 3.0));
    TapButton(dynamic_cast<PausePopup*>(View(PausePopup::CT_VIEW_ID))->m_settingsButton);
    ASSERT_TRUE(RunUntil([&] { return IsReady(SettingsPopup::CT_VIEW_ID); }, 3.0));
    // The pause must still be open underneath; the settings don't replace it here.
    EXPECT_TRUE(IsOpen(PausePopup::CT_VIEW_ID));
    TapButton(Popup().Tile(Switch::SFX).Button);
    EXPECT_FALSE(Settings::SFX()) << "the switches work over a held level too";
}

} // namespace
