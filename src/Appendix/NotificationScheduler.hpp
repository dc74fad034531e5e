#pragma once

#include "Engine/Core/Event.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SW::Appendix
{

// The local notifications of the game: "lives full" and "daily gift ready". When the app goes to the
// background it works out, from the lives timer and the daily gift's, the moments each will be true,
// and shows each notification at its moment while the app stays away; coming back cancels what is
// planned and takes down what was shown. Only while the notification setting is on (push messaging
// initialized). A desktop shows nothing once the game has quit: nothing of ours runs then.
//
// Its push handlers carry the push token to the backend: a token received goes to the player record
// and to the attribution service. Push messaging itself is switched by the settings.
//
//   NotificationScheduler notifications; notifications.OnEnable();
//   on pause/resume: notifications.OnApplicationPause(paused);   each frame: notifications.Update();
//   while the main scene is up: auto tokens = NotificationScheduler::SubscribePushHandlers();
class NotificationScheduler
{
public:
    static constexpr std::string_view CT_LIVES_FULL = "lives.full";
    static constexpr std::string_view CT_DAILY_GIFT = "daily.gift";
    static constexpr std::string_view CT_APP_NAME = "Tumble";

    struct Planned
    {
        std::string Id;
        // Unix seconds.
        std::int64_t At = 0;
        std::string TitleKey;
        std::string BodyKey;
        bool Shown = false;
    };

    NotificationScheduler() = default;
    ~NotificationScheduler();
    NotificationScheduler(const NotificationScheduler&) = delete;
    NotificationScheduler& operator=(const NotificationScheduler&) = delete;

    // Starts the desktop's notification service.
    void OnEnable();
    void OnDisable();
    void OnApplicationPause(bool _paused);
    void Update();

    const std::vector<Planned>& Plan() const { return m_plan; }

    // The push token's and the push messages' handlers, for as long as the tokens are kept; a token
    // received before is handled at once.
    [[nodiscard]] static std::vector<Engine::EventToken> SubscribePushHandlers();

    // When the lives will be full again from now, none when they are (or infinite); when the next
    // daily gift can be claimed, none while one can be or the gift is not unlocked yet.
    static std::optional<std::int64_t> LivesFullAt(std::int64_t now);
    static std::optional<std::int64_t> DailyGiftReadyAt(std::int64_t now);

private:
    void MakePlan();
    void CancelPlan();

    std::vector<Planned> m_plan;
    bool m_enabled = false;
    bool m_paused = false;
};

} // namespace SW::Appendix
