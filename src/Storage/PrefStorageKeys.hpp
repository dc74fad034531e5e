#pragma once

#include "Storage/Consent.hpp"
#include "Storage/PrefStorageKey.hpp"

#include <string>

namespace Keel::Storage
{

// Keys of the services that sit above the metagame library (settings, privacy consent, the debug
// switches) but are read below it too: the feature gates read the timeline switch, the player the
// ads-content switch. Kept here so every reader uses the one definition.
//
//   if (PrefStorage::GetBool(PrefStorageKeys::PF_SETTINGS_MUSIC)) ...
//   PrefStorage::SetObject(PrefStorageKeys::PF_PRIVACY_ADS_CONSENT, Consent::Agree);
//   BinaryDate::Write(PrefStorageKeys::PF_PRIVACY_ADS_CONSENT_DATE, BinaryDate::UtcNow());
class PrefStorageKeys
{
public:
    // Settings: all on until the player switches them off.
    static inline const PrefStorageKey<bool> PF_SETTINGS_SFX{"settings.sfx", true};
    static inline const PrefStorageKey<bool> PF_SETTINGS_MUSIC{"settings.music", true};
    static inline const PrefStorageKey<bool> PF_SETTINGS_HAPTICS{"settings.haptics", true};
    static inline const PrefStorageKey<bool> PF_SETTINGS_NOTIFICATIONS{"settings.notifications", true};

    // Privacy: the answer and the UTC moment it was given (binary date text).
    static inline const PrefStorageKey<Consent> PF_PRIVACY_ADS_CONSENT{"privacy.ads.consent",
                                                                       Consent::Unknown};
    static inline const PrefStorageKey<Consent> PF_PRIVACY_ANALYTICS_CONSENT{"privacy.analytics.consent",
                                                                             Consent::Unknown};
    static inline const PrefStorageKey<std::string> PF_PRIVACY_ADS_CONSENT_DATE{"privacy.ads.consent.date"};
    static inline const PrefStorageKey<std::string> PF_PRIVACY_ANALYTICS_CONSENT_DATE{
        "privacy.analytics.consent.date"};

    // Switches of the debug popup, all off by default.
    static inline const PrefStorageKey<bool> PF_DEBUGGER_TIMELINE_SKIP{"norva.debugger.timeline.skip", false};
    static inline const PrefStorageKey<bool> PF_DEBUGGER_TUTORIAL_LEVELS_SKIP{
        "norva.debugger.tutorial.levels.skip", false};
    static inline const PrefStorageKey<bool> PF_DEBUGGER_FPS_DISPLAY{"norva.debugger.fps.display", false};
    static inline const PrefStorageKey<bool> PF_DEBUGGER_ADS_CONTENT{"norva.debugger.ads.content", false};
};

} // namespace Keel::Storage
