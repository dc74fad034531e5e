#pragma once

// What the settings popup's rows do outside the game: the legal pages in the browser, a mail to
// support with the technical information support needs, the player id on the clipboard.
//
//   SettingsActions::OpenTermsOfUse();    // the remote-config "legal_tos_url", http or https only
//   SettingsActions::OpenSupportMail();   // the system's mail composer, every part escaped
//   SettingsActions::CopyUserId();

#include <cstdint>
#include <string>

namespace SW::Appendix
{

class SettingsActions
{
public:
    // Everything the technical information tells support, gathered from the services.
    struct SupportDetails
    {
        std::string Version;
        std::string ApplicationId;
        std::string BuildId;
        std::string Platform;
        std::string InstallerName;
        std::string InstallMode;
        std::string Reachability;
        std::string GameLocale;
        std::string SystemLanguage; // lower case ("english")
        std::string UserId;
        std::string DisplayName;
        std::string TeamId; // empty without a team
        std::int32_t ReachedLevel = 1;
    };

    // The version the version label shows ("0.1").
    static std::string ApplicationVersion();
    static SupportDetails CollectSupportDetails();
    // "[version][app id]", a line break, "[build id]", a line break, then
    // "[platform|installer|install mode][reachability][game locale|system language][user id|name|team
    // id][level]".
    static std::string TechnicalInformation(const SupportDetails& details);

    // False (with a warning) when the address is not an http or https page, or nothing could open it.
    static bool OpenTermsOfUse();
    static bool OpenPrivacyPolicy();
    // To the remote-config "misc_support_email", with the localized subject and the localized body
    // format filled with the technical information. False when the address is refused or nothing
    // could open the draft.
    static bool OpenSupportMail();
    static void CopyUserId();
};

} // namespace SW::Appendix
