/*
 * Keeps a few facts about the app's use in PrefStorage (install version and date, launch days,
 * last pause, highest level) and publishes the player's properties to the analytics and the crash
 * reports. TrackAppLaunch makes sure the installation is recorded, then counts distinct local
 * days. RefreshUserProperties reads its values afresh on each call, so it has to run after a
 * change for the change to show.
 */
#include "Appendix/AppToolkit.hpp"

#include "Analytics/Analytics.hpp"
#include "Appendix/Player.hpp"
#include "Engine/Core/AppVersion.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/CrashContext.hpp"
#include "Engine/Core/Log.hpp"
#include "Storage/BinaryDate.hpp"
#include "Storage/PrefStorage.hpp"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace SW::Appendix
{
using Keel::Storage::BinaryDate;
using Keel::Storage::DateKind;
using Keel::Storage::PrefStorage;

namespace
{
// The local calendar day of a moment, whatever kind it was stored as.
std::int64_t LocalDay(const BinaryDate& date)
{
    // Local ticks are used as they are and other kinds go through Unix time first. The division
    // then drops the time of day, so 23:59 and 00:01 two minutes later give consecutive numbers.
    const std::int64_t localTicks =
        date.Kind == DateKind::Local ? date.Ticks : BinaryDate::FromUnixLocal(date.ToUnix()).Ticks;
    return localTicks / BinaryDate::CT_TICKS_PER_DAY;
}

std::string RatingName(Rating rating)
{
    switch (rating)
    {
    case Rating::Unknown:
        return "unknown";
    case Rating::None:
        return "none";
    case Rating::Like:
        return "like";
    case Rating::Dislike:
        return "dislike";
    }
    // Reached by a value outside the named ones, which a cast from an integer can produce.
    return "unknown";
}
} // namespace

void AppToolkit::TrackInstallation()
{
    // If either value is missing or empty, both are written again so that they describe the same
    // moment. Once both are present an update of the app leaves them alone, and the version stays
    // the one first recorded.
    const auto version = PrefStorage::GetString(PF_INSTALL_VERSION);
    const auto date = PrefStorage::GetString(PF_INSTALL_DATE);
    if (!version || version->empty() || !date || date->empty())
    {
        PrefStorage::SetString(PF_INSTALL_VERSION, Engine::AppVersion::Text());
        BinaryDate::Write(PF_INSTALL_DATE, BinaryDate::LocalNow());
    }
    Engine::Log::Info("[QT4]", Engine::Format("Installed version: {0}",
                                              PrefStorage::GetString(PF_INSTALL_VERSION).value_or("")));
}

void AppToolkit::TrackAppLaunch()
{
    TrackInstallation();
    const BinaryDate now = BinaryDate::LocalNow();
    std::optional<BinaryDate> last;
    if (const auto text = PrefStorage::GetString(PF_LAUNCH_LAST_DATE); text && !text->empty())
    {
        std::string error;
        if (!BinaryDate::TryParse(*text, last, &error))
            last.reset();
    }
    // The test is for a different day, not a later or an adjacent one. Launches on Monday, Tuesday
    // and Friday count 1, 2 and 3, and a clock set back to an earlier day also adds one.
    if (last && LocalDay(*last) == LocalDay(now))
        return;
    // A last date that does not read as one starts the count again.
    const std::int32_t stored =
        std::clamp(PrefStorage::GetInt(PF_LAUNCH_DAYS), 0, std::numeric_limits<std::int32_t>::max() - 1);
    // The clamp above leaves room for the increment: 2147483646 becomes 2147483647 without
    // overflow, and a stored -5 is taken as 0 and becomes 1.
    const std::int32_t days = last ? stored + 1 : 1;
    PrefStorage::SetInt(PF_LAUNCH_DAYS, days);
    BinaryDate::Write(PF_LAUNCH_LAST_DATE, now);
}

void AppToolkit::TrackAppPause()
{
    const std::int64_t now = Engine::Clock::NowUnix();
    // The time is stored as 32 bits, so a value beyond 2147483647 is held at that maximum instead
    // of wrapping to a negative one.
    PrefStorage::SetInt(PF_PAUSE_LAST_TIMESTAMP, static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                                     now, 0, std::numeric_limits<std::int32_t>::max())));
}

std::optional<std::string> AppToolkit::GetInstallVersion()
{
    return PrefStorage::GetString(PF_INSTALL_VERSION);
}

std::int32_t AppToolkit::GetLaunchDays()
{
    return PrefStorage::GetInt(PF_LAUNCH_DAYS);
}

std::int32_t AppToolkit::GetLastAppPause()
{
    return PrefStorage::GetInt(PF_PAUSE_LAST_TIMESTAMP);
}

std::int32_t AppToolkit::GetHighestReachedLevel()
{
    return PrefStorage::GetInt(PF_HIGHEST_LEVEL);
}

void AppToolkit::TrackHighestReachedLevel(std::int32_t _newLevel)
{
    // An equal or lower level writes nothing, so replaying old levels cannot lower the record.
    if (_newLevel > GetHighestReachedLevel())
        PrefStorage::SetInt(PF_HIGHEST_LEVEL, _newLevel);
}

std::string AppToolkit::GetIDFA()
{
    return {};
}

std::string AppToolkit::GetIDFV()
{
    return {};
}

std::string AppToolkit::GetGAID()
{
    // Read once per run, as a platform lookup would be; a desktop has no advertising id service.
    static const std::string gaid;
    return gaid;
}

void AppToolkit::RefreshUserProperties()
{
    // Only an absent version is reported as unknown; a stored empty string would be passed on as
    // it is.
    const auto install = GetInstallVersion();
    const std::vector<std::pair<std::string, std::string>> properties = {
        {"team_id", Player::GetTeamID().value_or(std::string())},
        {"content_version", Player::GetContentVersion()},
        {"locale", Player::GetGameLocale().Identifier()},
        {"progress_level", std::to_string(Player::GetReachedLevel())},
        {"install_version", install.value_or("unknown")},
        {"app_rating", RatingName(Player::LastAppRating())},
    };
    for (const auto& [name, value] : properties)
        Keel::Analytics::Analytics::SetUserProperty(name, value);
    // The user's ID and name are set apart from the list because everything in the list also goes
    // to the analytics as a user property.
    Engine::CrashContext::SetCustomKey("user_id", Player::GetUserID());
    Engine::CrashContext::SetCustomKey("user_name", Player::GetUsername());
    for (const auto& [name, value] : properties)
        Engine::CrashContext::SetCustomKey(name, value);
}

} // namespace SW::Appendix
