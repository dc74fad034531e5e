#pragma once

#include "Storage/PrefStorageKey.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace SW::Appendix
{

// Installation and launch days, the last pause and the highest level reached, in the preference
// store; and the user properties every analytics engine and the crash reports carry. Static.
//
//   AppToolkit::TrackAppLaunch();            // at start-up and at every resume
//   AppToolkit::RefreshUserProperties();     // once the backend engine is ready, on a new level or locale
class AppToolkit
{
public:
    static inline const Keel::Storage::PrefStorageKey<std::string> PF_INSTALL_VERSION{"app.install.version"};
    static inline const Keel::Storage::PrefStorageKey<std::string> PF_INSTALL_DATE{"app.install.date"};
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> PF_LAUNCH_DAYS{"app.launch.days", 0};
    static inline const Keel::Storage::PrefStorageKey<std::string> PF_LAUNCH_LAST_DATE{
        "app.launch.last.date"};
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> PF_PAUSE_LAST_TIMESTAMP{
        "app.pause.last.timestamp", 0};
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> PF_HIGHEST_LEVEL{"stats.highest.level",
                                                                                     0};

    // The first launch's version and moment once; then the launch day, counted once per calendar day.
    static void TrackAppLaunch();
    static void TrackAppPause();

    static std::optional<std::string> GetInstallVersion();
    static std::int32_t GetLaunchDays();
    // Unix seconds; 0 when the app was never paused.
    static std::int32_t GetLastAppPause();
    static std::int32_t GetHighestReachedLevel();
    static void TrackHighestReachedLevel(std::int32_t _newLevel);

    // This platform has no advertising or vendor ids: always empty.
    static std::string GetIDFA();
    static std::string GetIDFV();
    static std::string GetGAID();

    // "team_id", "content_version", "locale", "progress_level", "install_version", "app_rating" on
    // every analytics engine, in that order; then the same, with "user_id" and "user_name" first, as
    // the crash reports' custom keys.
    static void RefreshUserProperties();

private:
    static void TrackInstallation();
};

} // namespace SW::Appendix
