#pragma once

#include "Appendix/PlayerRating.hpp"
#include "Engine/Core/Event.hpp"
#include "Features/Localization/Locale.hpp"
#include "Models/Game/Booster.hpp"
#include "Models/Game/GameParams.hpp"
#include "Models/Game/Gameplay.hpp"
#include "Storage/PrefStorageKey.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace SW::Appendix
{

// The profile of the one player on this device. Keeps nothing in memory: every property reads the
// preference store.
//
//   std::string id = Player::GetUserID();      // generated and stored on first use
//   Player::ReachNextLevel();                  // raises OnNewLevelReached(Main, level)
//   GameParams next = Player::GetNextGameParams();
//
// The backend record goes through a call the online layer installs with SetRemoteUserCall (this layer
// sits below the backend client); the game locale through SetGameLocaleSource (the locale manager).
class Player
{
public:
    using SuccessCallback = std::function<void()>;
    using ErrorCallback = std::function<void(std::int64_t _code, const std::string& _message)>;
    // Players_CreateOrUpdate(locale, userID, username, pushToken, onSuccess, onError).
    using RemoteUserCall =
        std::function<void(const Norva::Features::Localization::Locale& _locale, const std::string& _userID,
                           const std::string& _username, const std::optional<std::string>& _pushToken,
                           SuccessCallback _onSuccess, ErrorCallback _onError)>;

    static inline const Keel::Storage::PrefStorageKey<std::string> PF_USER_ID{"player.user.id"};
    static inline const Keel::Storage::PrefStorageKey<std::string> PF_TEAM_ID{"player.team.id"};
    static inline const Keel::Storage::PrefStorageKey<std::string> PF_TEAM_NAME{"player.team.name"};
    static inline const Keel::Storage::PrefStorageKey<std::string> PF_USER_NAME{"player.user.name"};
    static inline const Keel::Storage::PrefStorageKey<std::string> PF_DEVICE_TOKEN{"player.device.token"};
    static inline const Keel::Storage::PrefStorageKey<std::string> PF_DEVICE_TOKEN_LAST_SENT{
        "player.device.token.last.sent"};
    static inline const Keel::Storage::PrefStorageKey<bool> PF_USER_CREATED{"player.user.created", false};
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> PF_GAMEPLAY_CORE_LEVEL_REACH{
        "player.gameplay.core.level.reach", 1};
    static inline const Keel::Storage::PrefStorageKey<std::int32_t> PF_GAMEPLAY_EARNED_STARS{
        "player.gameplay.earned.stars", 0};
    static inline const Keel::Storage::PrefStorageKey<bool> PF_PRESELECTION_BOOSTER_A{
        "player.preselection.booster.A", false};
    static inline const Keel::Storage::PrefStorageKey<bool> PF_PRESELECTION_BOOSTER_B{
        "player.preselection.booster.B", false};
    static inline const Keel::Storage::PrefStorageKey<Rating> PF_APP_RATING{"player.app.rating",
                                                                            Rating::Unknown};

    static std::string GetUserID();
    static std::string GetUsername();
    static void SetUsername(std::string_view _username, bool _notify);
    static std::optional<std::string> GetTeamID();
    static std::optional<std::string> GetTeamName();
    static bool HasTeam();
    static void JoinTeam(std::string_view _teamID, std::string_view _teamName);
    static void LeaveTeam(std::string_view _teamID);
    static std::optional<std::string> GetDeviceToken();
    static void SetDeviceToken(std::string_view _token);
    static std::int32_t GetReachedLevel();
    static std::int32_t CurrentReachedLevel() { return GetReachedLevel(); }
    static void ReachNextLevel();
    static void ResetReachedLevel();
    static void EarnStars(std::int32_t _count);
    static std::int32_t GetEarnedStars();
    static bool GetPreselection(SW::Models::Game::Booster _booster);
    static void TogglePreselection(SW::Models::Game::Booster _booster, bool _selected);
    static Rating GetAppRating();
    static Rating LastAppRating() { return GetAppRating(); }
    static void SetAppRating(Rating _rating);
    static constexpr bool HasMegaSlot = true;
    static SW::Models::Game::GameParams GetNextGameParams();
    static std::string GetContentVersion();

    static void Warmup();
    static void CreateRemoteUserIfNeeded();
    static void UpdateRemoteUser();

    // The default display name for a user id: "Player_#" and the first 4 digits of its hash, or
    // "Player" when the hash has fewer than 4 digits.
    static std::string DefaultUsername(std::string_view _userID);
    static std::int32_t Hash32(std::string_view _text);

    static void SetRemoteUserCall(RemoteUserCall _call);
    static void SetGameLocaleSource(std::function<Norva::Features::Localization::Locale()> _source);
    static Norva::Features::Localization::Locale GetGameLocale();

    static inline Engine::Event<> OnUsernameChanged;
    static inline Engine::Event<SW::Models::Game::Gameplay, std::int32_t> OnNewLevelReached;
    static inline Engine::Event<const std::optional<std::string>&, const std::string&> OnTeamJoined;
    static inline Engine::Event<const std::optional<std::string>&> OnTeamLeaved;

private:
    static void SendRemoteUser(bool _creation);
};

} // namespace SW::Appendix
