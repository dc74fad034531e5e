/*
 * Carries out the actions behind the settings screen: opening legal pages, composing a support
 * mail and copying the user id. Addresses come from RemoteConfig at the moment of the action, so a
 * newly activated value applies to the next one. For the mail, CollectSupportDetails gathers
 * build, device and player facts into a plain struct, TechnicalInformation turns it into text, and
 * that text fills a localized body template. The opening actions return whether the platform call
 * succeeded, or false when a legal page has no address.
 */
#include "Appendix/SettingsActions.hpp"

#include "Appendix/Player.hpp"
#include "Appendix/RemoteConfig.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/Browser.hpp"
#include "Engine/Platform/Clipboard.hpp"
#include "Engine/Platform/Mail.hpp"
#include "Engine/Platform/Reachability.hpp"
#include "Localize/Localizer.hpp"
#include "UI/UIText.hpp"

#include <algorithm>
#include <cctype>

#ifndef TUMBLE_VERSION
#error "the build names the application's version (TUMBLE_VERSION)"
#endif

namespace SW::Appendix
{

namespace
{

const char* PlatformName()
{
#if defined(__ANDROID__)
    // Tested before __linux__, which Android toolchains define as well.
    return "Android";
#elif defined(__linux__)
    return "Linux";
#else
    return "unknown";
#endif
}

const char* ReachabilityName(Engine::NetworkReachability reachability)
{
    switch (reachability)
    {
    case Engine::NetworkReachability::ReachableViaCarrierDataNetwork:
        return "ReachableViaCarrierDataNetwork";
    case Engine::NetworkReachability::ReachableViaLocalAreaNetwork:
        return "ReachableViaLocalAreaNetwork";
    // Leaves the switch for the shared return, so a value outside the enumerators also reads as
    // NotReachable.
    case Engine::NetworkReachability::NotReachable:
        break;
    }
    return "NotReachable";
}

std::string Lower(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, and a non-ASCII byte such as 0xC3 is -61 where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool OpenLegalPage(std::string_view remoteConfigKey)
{
    const std::string url = RemoteConfig::GetString(remoteConfigKey);
    // RemoteConfig gives empty text for a key it does not know, so this also catches a missing
    // entry, and the browser is not invoked.
    if (url.empty())
    {
        Engine::Log::Error(Engine::LogTag::SW, Engine::Format("no address for {0}", remoteConfigKey));
        return false;
    }
    return Engine::Platform::Browser::OpenUrl(url);
}

} // namespace

std::string SettingsActions::ApplicationVersion()
{
    return TUMBLE_VERSION;
}

SettingsActions::SupportDetails SettingsActions::CollectSupportDetails()
{
    SupportDetails details;
    details.Version = ApplicationVersion();
    details.ApplicationId = TUMBLE_APPLICATION_ID;
    details.BuildId = TUMBLE_BUILD_ID;
    details.Platform = PlatformName();
    // A desktop install comes from no store, and a store is what would name these.
    details.InstallerName = "unknown";
#ifdef NDEBUG
    // NDEBUG is the standard switch that disables assert, so this tells how the file was compiled,
    // not how the application was distributed.
    details.InstallMode = "release";
#else
    details.InstallMode = "development";
#endif
    details.Reachability = ReachabilityName(Engine::Reachability::Current());
    details.GameLocale = Player::GetGameLocale().Identifier();
    details.SystemLanguage = Lower(Keel::Localize::Localizer::SystemLanguageName());
    details.UserId = Player::GetUserID();
    details.DisplayName = Player::GetUsername();
    // A player without a team gets empty text, which keeps the field's place in the support text.
    details.TeamId = Player::GetTeamID().value_or("");
    details.ReachedLevel = Player::GetReachedLevel();
    return details;
}

std::string SettingsActions::TechnicalInformation(const SupportDetails& d)
{
    // Fields are identified by position, so keep order and separators stable. Version 1.2, id app,
    // build 42, on Linux in release, offline, user u1 named Ann without a team at level 7 gives
    // the lines "[1.2][app]", "[42]" and
    // "[Linux|unknown|release][NotReachable][en|english][u1|Ann|][7]".
    return "[" + d.Version + "][" + d.ApplicationId + "]\n[" + d.BuildId + "]\n[" + d.Platform + "|" +
           d.InstallerName + "|" + d.InstallMode + "][" + d.Reachability + "][" + d.GameLocale + "|" +
           d.SystemLanguage + "][" + d.UserId + "|" + d.DisplayName + "|" + d.TeamId + "][" +
           std::to_string(d.ReachedLevel) + "]";
}

bool SettingsActions::OpenTermsOfUse()
{
    return OpenLegalPage("legal_tos_url");
}

bool SettingsActions::OpenPrivacyPolicy()
{
    return OpenLegalPage("legal_privacy_url");
}

bool SettingsActions::OpenSupportMail()
{
    // The details are collected anew for each mail, so level, team and reachability are those of
    // this moment.
    const std::string body = Engine::Format(SW::UI::UIText::Localize("support.email.body.format"),
                                            TechnicalInformation(CollectSupportDetails()));
    return Engine::Platform::Mail::Compose(RemoteConfig::GetString("misc_support_email"),
                                           SW::UI::UIText::Localize("support.email.subject"), body);
}

void SettingsActions::CopyUserId()
{
    // The same id that the support text carries, so a pasted id can be matched to a mail.
    Engine::Platform::Clipboard::SetText(Player::GetUserID());
}

} // namespace SW::Appendix
