/*
 * Checks what the settings actions hand to the outside world: the support text, a mail address
 * with subject and body, a web page, the clipboard. The tests call a static action and then read
 * the result back through the opener script, the log capture or the clipboard. The mail test takes
 * the opened address apart again and compares its parts with texts built from the same services.
 * The remote configuration is shared by the whole process, so the fixture resets it after every
 * test, and the preference store lives only as long as the fixture.
 */
#include "Appendix/SettingsActions.hpp"

#include "Appendix/OpenerScript.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/RemoteConfig.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/Clipboard.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "UI/UIText.hpp"

#include <gtest/gtest.h>

using SW::Appendix::Player;
using SW::Appendix::RemoteConfig;
using SW::Appendix::SettingsActions;

namespace
{

// Turns each "%XX" back into its byte, so "%C3%A9" becomes the two UTF-8 bytes of "é". Other
// characters are copied, a plus sign included, since a mailto address writes a space as "%20".
std::string PercentDecode(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // Both digits must exist: in "%20" the last index is 2 and 0 + 2 < 3 holds, while a
        // cut-off "%2" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size())
        {
            out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        }
        else
        {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Mail addresses carry line breaks as CR LF, so the expected body, written with bare line feeds,
// is converted before the comparison.
std::string WithCrlf(std::string_view text)
{
    std::string out;
    for (char c : text)
        c == '\n' ? out += "\r\n" : out += c;
    return out;
}

class SettingsActionsTest : public ::testing::Test
{
protected:
    // Runs before the members are destroyed, and undoes the defaults that some tests replace,
    // which would otherwise reach the next test.
    ~SettingsActionsTest() override { RemoteConfig::Reset(); }

    Engine::ScopedPreferenceStore m_store;
    TumbleTest::OpenerScript m_opener;
};

} // namespace

TEST_F(SettingsActionsTest, TheTechnicalInformationIsOneTextOfBracketedGroups)
{
    SettingsActions::SupportDetails d;
    d.Version = "0.1";
    d.ApplicationId = "org.tumble.Tumble";
    d.BuildId = "Release-x86_64";
    d.Platform = "Linux";
    d.InstallerName = "unknown";
    d.InstallMode = "release";
    d.Reachability = "ReachableViaLocalAreaNetwork";
    d.GameLocale = "fr-FR";
    d.SystemLanguage = "french";
    d.UserId = "u-1";
    d.DisplayName = "Zoé";
    d.TeamId = "";
    d.ReachedLevel = 12;
    // The empty team keeps its separator, giving "[u-1|Zoé|]", so a reader can tell which field is
    // missing by position.
    EXPECT_EQ(
        SettingsActions::TechnicalInformation(d),
        "[0.1][org.tumble.Tumble]\n[Release-x86_64]\n[Linux|unknown|release][ReachableViaLocalAreaNetwork]"
        "[fr-FR|french][u-1|Zoé|][12]");

    // From the services: the player's own values.
    Player::JoinTeam("team-7", "Sevens");
    const SettingsActions::SupportDetails now = SettingsActions::CollectSupportDetails();
    EXPECT_EQ(now.Version, SettingsActions::ApplicationVersion());
    EXPECT_FALSE(now.Version.empty());
    EXPECT_EQ(now.UserId, Player::GetUserID());
    EXPECT_EQ(now.DisplayName, Player::GetUsername());
    EXPECT_EQ(now.TeamId, "team-7");
    EXPECT_EQ(now.ReachedLevel, 1);
    EXPECT_EQ(now.GameLocale, Player::GetGameLocale().Identifier());
    // The language is expected in lower case, as in "french". The loop looks at ASCII capitals
    // only and accepts an empty name.
    for (char c : now.SystemLanguage)
        EXPECT_FALSE(c >= 'A' && c <= 'Z') << now.SystemLanguage;
}

TEST_F(SettingsActionsTest, TheSupportMailEscapesEveryPartAndCarriesTheTechnicalInformation)
{
    // A name with everything that could break a URI or add a header.
    Player::SetUsername("Zoé & 名前? #1\nBcc: x@y.z", false);
    ASSERT_TRUE(SettingsActions::OpenSupportMail());
    const std::string uri = m_opener.Opened();
    const std::string address = RemoteConfig::GetString("misc_support_email");
    const std::string head = "mailto:" + address + "?subject=";
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    ASSERT_EQ(uri.rfind(head, 0), 0u) << uri;
    const auto body = uri.find("&body=");
    ASSERT_NE(body, std::string::npos) << uri;
    // The search starts one past the "&" of "&body=", so a hit would be an ampersand from the
    // player's name that was left unescaped.
    EXPECT_EQ(uri.find('&', body + 1), std::string::npos) << "one body, no extra query part: " << uri;
    // The search begins after the head, whose own "?" is legitimate. A raw line break here could
    // start a new mail header.
    for (char c : {' ', '#', '?', '\n', '\r'})
        EXPECT_EQ(uri.find(c, head.size()), std::string::npos) << "raw '" << c << "' in " << uri;

    EXPECT_EQ(PercentDecode(uri.substr(head.size(), body - head.size())),
              SW::UI::UIText::Localize("support.email.subject"));
    const std::string expected =
        Engine::Format(SW::UI::UIText::Localize("support.email.body.format"),
                       SettingsActions::TechnicalInformation(SettingsActions::CollectSupportDetails()));
    // "&body=" is six characters long, so the encoded body starts at body + 6 and runs to the end.
    EXPECT_EQ(PercentDecode(uri.substr(body + 6)), WithCrlf(expected));
    // Only the part of the name before its line break is looked for, so the check does not depend
    // on what becomes of the break.
    EXPECT_NE(expected.find("|Zoé & 名前? #1"), std::string::npos)
        << "the name is in the technical information";
}

TEST_F(SettingsActionsTest, ASupportAddressThatIsNotOneAddressOpensNothing)
{
    SW::Appendix::RemoteConfigDefaults defaults = RemoteConfig::DefaultsRemoteConfig();
    // The "?" would end the address and start a query of its own, adding a second recipient.
    defaults["misc_support_email"] = std::string("help@tumble.example?cc=someone@else.example");
    RemoteConfig::SetDefaultsRemoteConfig(defaults);
    Engine::Log::Capture capture;
    EXPECT_FALSE(SettingsActions::OpenSupportMail());
    EXPECT_TRUE(capture.Contains("refusing to write to"));
    // Nothing is expected, so the wait is cut to 100 ms; an empty string means that no address
    // arrived in that time.
    EXPECT_EQ(m_opener.Opened(std::chrono::milliseconds(100)), "");
}

TEST_F(SettingsActionsTest, TheLegalLinksOpenOnlyWebPages)
{
    ASSERT_TRUE(SettingsActions::OpenTermsOfUse());
    EXPECT_EQ(m_opener.Opened(), RemoteConfig::GetString("legal_tos_url"));
    // Without clearing, the next read could return the terms page again and hide a privacy link
    // that never opened.
    m_opener.Clear();
    ASSERT_TRUE(SettingsActions::OpenPrivacyPolicy());
    EXPECT_EQ(m_opener.Opened(), RemoteConfig::GetString("legal_privacy_url"));
    m_opener.Clear();

    // The addresses come from outside the game: anything but a web page is refused.
    SW::Appendix::RemoteConfigDefaults defaults = RemoteConfig::DefaultsRemoteConfig();
    defaults["legal_tos_url"] = std::string("file:///etc/passwd");
    defaults["legal_privacy_url"] = std::string("");
    RemoteConfig::SetDefaultsRemoteConfig(defaults);
    Engine::Log::Capture capture;
    EXPECT_FALSE(SettingsActions::OpenTermsOfUse());
    EXPECT_FALSE(SettingsActions::OpenPrivacyPolicy());
    // The two refusals are told apart by level: an address of the wrong kind is a warning, an
    // empty one an error.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "refusing to open \"file:///etc/passwd\""), 1u);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "no address for legal_privacy_url"), 1u);
    EXPECT_EQ(m_opener.Opened(std::chrono::milliseconds(100)), "");
}

TEST_F(SettingsActionsTest, ThePlayerIdGoesToTheClipboard)
{
    // Other text is put there first, so an id left over from earlier cannot make the test pass.
    Engine::Platform::Clipboard::SetText("something else");
    SettingsActions::CopyUserId();
    EXPECT_EQ(Engine::Platform::Clipboard::GetText(), Player::GetUserID());
}
