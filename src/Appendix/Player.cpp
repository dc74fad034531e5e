/*
 * Keeps the player's record in PrefStorage and mirrors part of it to the backend. Identity is
 * created on first use and then stored; changes to the name or device token go through
 * UpdateRemoteUser. SendRemoteUser gathers the current values and passes them to a call attached
 * from outside, whose success callback records what was sent. Setters store first and notify or
 * send afterwards, because both the events' listeners and SendRemoteUser may read the stored
 * values.
 */
#include "Appendix/Player.hpp"

#include "Appendix/Debugger.hpp"
#include "Appendix/RemoteConfig.hpp"
#include "Engine/Core/Guid.hpp"
#include "Engine/Core/Log.hpp"
#include "Storage/PrefStorage.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace SW::Appendix
{
namespace
{
using Keel::Storage::PrefStorage;
using Norva::Features::Localization::Locale;
using SW::Models::Game::Booster;

// Empty until attached; SendRemoteUser then sends nothing.
Player::RemoteUserCall g_remoteUserCall;
std::function<Locale()> g_localeSource;
} // namespace

// The ID must stay the same once made, as the backend record and the default name derive from it.
// An empty stored ID counts as missing and is replaced.
std::string Player::GetUserID()
{
    if (auto stored = PrefStorage::GetString(PF_USER_ID); stored && !stored->empty())
    {
        return *stored;
    }
    const std::string id = Engine::Guid::NewGuid();
    PrefStorage::SetString(PF_USER_ID, id);
    return id;
}

std::int32_t Player::Hash32(std::string_view _text)
{
    // FNV-1a: stable across builds and machines, unlike std::hash.
    std::uint32_t hash = 2166136261u;
    // Unsigned, so that bytes from 0x80 up are not sign-extended, which would make the hash depend
    // on whether the platform's char is signed.
    for (unsigned char c : _text)
    {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

// Takes the first four digits of the hash without its sign: -1234567 gives "Player_#1234", while
// 987 is too short and gives plain "Player". Widening to 64 bits first matters for -2147483648,
// whose magnitude does not fit in 32.
std::string Player::DefaultUsername(std::string_view _userID)
{
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(Hash32(_userID)));
    const std::string digits = std::to_string(magnitude);
    return digits.size() < 4 ? std::string("Player") : "Player_#" + digits.substr(0, 4);
}

std::string Player::GetUsername()
{
    // Unlike the ID, an empty stored name is returned as it is.
    if (auto stored = PrefStorage::GetString(PF_USER_NAME))
    {
        return *stored;
    }
    const std::string name = DefaultUsername(GetUserID());
    // Written directly rather than through SetUsername, which would start another send from inside
    // SendRemoteUser when that asks for the name.
    PrefStorage::SetString(PF_USER_NAME, name);
    return name;
}

void Player::SetUsername(std::string_view _username, bool _notify)
{
    const std::optional<std::string> previous = PrefStorage::GetString(PF_USER_NAME);
    PrefStorage::SetString(PF_USER_NAME, _username);
    // Storing the same name again costs no request, though OnUsernameChanged is still raised when
    // _notify is set.
    if (previous != std::optional<std::string>(std::string(_username)))
    {
        UpdateRemoteUser();
    }
    if (_notify)
    {
        OnUsernameChanged.Invoke();
    }
}

std::optional<std::string> Player::GetTeamID()
{
    return PrefStorage::GetString(PF_TEAM_ID);
}
std::optional<std::string> Player::GetTeamName()
{
    return PrefStorage::GetString(PF_TEAM_NAME);
}

bool Player::HasTeam()
{
    const auto team = GetTeamID();
    // A stored but empty ID means no team.
    return team && !team->empty();
}

void Player::JoinTeam(std::string_view _teamID, std::string_view _teamName)
{
    // Read before it is overwritten, since listeners are told which team the player came from;
    // none when there was no team.
    const std::optional<std::string> previous = GetTeamID();
    PrefStorage::SetString(PF_TEAM_ID, _teamID);
    PrefStorage::SetString(PF_TEAM_NAME, _teamName);
    OnTeamJoined.Invoke(previous, std::string(_teamID));
}

// The parameter is ignored: the team left is the stored one.
void Player::LeaveTeam(std::string_view)
{
    const std::optional<std::string> previous = GetTeamID();
    PrefStorage::Delete(PF_TEAM_ID);
    PrefStorage::Delete(PF_TEAM_NAME);
    OnTeamLeaved.Invoke(previous);
}

std::optional<std::string> Player::GetDeviceToken()
{
    return PrefStorage::GetString(PF_DEVICE_TOKEN);
}

void Player::SetDeviceToken(std::string_view _token)
{
    PrefStorage::SetString(PF_DEVICE_TOKEN, _token);
    // Compared with the last token the backend accepted, not the last one stored. After a failed
    // send the two still differ, so the same token arriving again triggers another try.
    if (PrefStorage::GetString(PF_DEVICE_TOKEN_LAST_SENT) != std::optional<std::string>(std::string(_token)))
    {
        UpdateRemoteUser();
    }
}

std::int32_t Player::GetReachedLevel()
{
    // Levels start at 1: a stored 0 or less (an edited or damaged save) would ask for a level that
    // does not exist.
    return PrefStorage::GetIntInRange(PF_GAMEPLAY_CORE_LEVEL_REACH, 1,
                                      std::numeric_limits<std::int32_t>::max());
}

void Player::ReachNextLevel()
{
    const std::int32_t level = GetReachedLevel() + 1;
    PrefStorage::SetInt(PF_GAMEPLAY_CORE_LEVEL_REACH, level);
    // Raised after the store, so a listener calling GetReachedLevel gets the new level.
    OnNewLevelReached.Invoke(SW::Models::Game::Gameplay::Main, level);
}

void Player::ResetReachedLevel()
{
    PrefStorage::Delete(PF_GAMEPLAY_CORE_LEVEL_REACH);
}

void Player::EarnStars(std::int32_t _count)
{
    // Added in 64 bits and clamped, so a large total stops at the limit instead of overflowing:
    // 2147483640 + 100 is stored as 2147483647.
    const std::int64_t total = static_cast<std::int64_t>(GetEarnedStars()) + _count;
    PrefStorage::SetInt(PF_GAMEPLAY_EARNED_STARS,
                        static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX)));
}

std::int32_t Player::GetEarnedStars()
{
    return PrefStorage::GetIntInRange(PF_GAMEPLAY_EARNED_STARS, 0, std::numeric_limits<std::int32_t>::max());
}

bool Player::GetPreselection(Booster _booster)
{
    switch (_booster)
    {
    case Booster::A:
        return PrefStorage::GetBool(PF_PRESELECTION_BOOSTER_A);
    case Booster::B:
        return PrefStorage::GetBool(PF_PRESELECTION_BOOSTER_B);
    }
    // Reached only by a value outside the enumerators above; TogglePreselection ignores such a
    // value.
    return false;
}

void Player::TogglePreselection(Booster _booster, bool _selected)
{
    switch (_booster)
    {
    case Booster::A:
        PrefStorage::SetBool(PF_PRESELECTION_BOOSTER_A, _selected);
        return;
    case Booster::B:
        PrefStorage::SetBool(PF_PRESELECTION_BOOSTER_B, _selected);
        return;
    }
}

Rating Player::GetAppRating()
{
    return PrefStorage::GetObject(PF_APP_RATING);
}
void Player::SetAppRating(Rating _rating)
{
    PrefStorage::SetObject(PF_APP_RATING, _rating);
}

SW::Models::Game::GameParams Player::GetNextGameParams()
{
    return SW::Models::Game::GameParams(SW::Models::Game::Gameplay::Main, GetGameLocale(),
                                        CurrentReachedLevel(), HasMegaSlot, std::nullopt);
}

std::string Player::GetContentVersion()
{
    if (Debugger::ShouldUseAdsContent())
    {
        return "-1";
    }
    return RemoteConfig::GetString("content_version_id");
}

void Player::Warmup()
{
    CreateRemoteUserIfNeeded();
}

void Player::CreateRemoteUserIfNeeded()
{
    // The flag is set by a successful update as well as a creation, so either one ends these
    // attempts.
    if (PrefStorage::GetBool(PF_USER_CREATED))
    {
        return;
    }
    SendRemoteUser(true);
}

void Player::UpdateRemoteUser()
{
    SendRemoteUser(false);
}

// Creation and update make the same call; _creation only decides what is logged. GetUserID and
// GetUsername create missing values here, so a first send is complete.
void Player::SendRemoteUser(bool _creation)
{
    // Nothing is queued. PF_USER_CREATED stays unset, so a Warmup after the call is attached sends
    // the record.
    if (!g_remoteUserCall)
    {
        Engine::Log::Debug(Engine::LogTag::Player, "No backend attached; the player record is sent later.");
        return;
    }
    const std::optional<std::string> token = GetDeviceToken();
    const Locale locale = GetGameLocale();
    const std::string userID = GetUserID();
    const std::string username = GetUsername();
    g_remoteUserCall(
        locale, userID, username, token,
        [token, _creation]
        {
            PrefStorage::SetBool(PF_USER_CREATED, true);
            if (token)
                PrefStorage::SetString(PF_DEVICE_TOKEN_LAST_SENT, *token);
            else
                PrefStorage::Delete(PF_DEVICE_TOKEN_LAST_SENT);
            if (_creation)
                Engine::Log::Info(Engine::LogTag::Player, "CreationOrUpdate (create) succeed.");
        },
        [_creation](std::int64_t _code, const std::string& _message)
        {
            // A failure changes nothing in storage, so a failed creation is tried again at the
            // next Warmup. A failed update is not logged here.
            if (_creation)
                Engine::Log::Warning(
                    Engine::LogTag::Player,
                    Engine::Format("CreationOrUpdate (create) failed {0} -> {1}", _code, _message));
        });
}

void Player::SetRemoteUserCall(RemoteUserCall _call)
{
    g_remoteUserCall = std::move(_call);
}

void Player::SetGameLocaleSource(std::function<Locale()> _source)
{
    g_localeSource = std::move(_source);
}

// Without a source, the default Locale stands in.
Locale Player::GetGameLocale()
{
    return g_localeSource ? g_localeSource() : Locale();
}

} // namespace SW::Appendix
