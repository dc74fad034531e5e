/*
 * Plans local notifications when the app is paused and shows them from Update as their moments
 * come. OnApplicationPause builds the plan on leaving and cancels it on return, so m_plan is
 * filled only while away. Update must run each frame even in the background: it pumps push
 * messaging and compares the clock with the plan. The push handlers are separate from the plan and
 * live as long as the tokens their caller keeps.
 */
#include "Appendix/NotificationScheduler.hpp"

#include "Appendix/AttributionManager.hpp"
#include "Appendix/Notifications.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/Notifications.hpp"
#include "Features/DailyGift/DailyGiftLedger.hpp"
#include "Features/Economy/CurrencyExtensions.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Localize/Localizer.hpp"

namespace SW::Appendix
{
using Norva::Features::Lives::LivesManager;
using SystemNotifications = Engine::Platform::Notifications;

// Takes down notifications still showing, since nothing could close them once the plan is gone.
NotificationScheduler::~NotificationScheduler()
{
    OnDisable();
}

void NotificationScheduler::OnEnable()
{
    if (m_enabled)
        return;
    m_enabled = true;
    SystemNotifications::Start(std::string(CT_APP_NAME));
}

std::vector<Engine::EventToken> NotificationScheduler::SubscribePushHandlers()
{
    // Shared by the subscription and the direct call below, so an early token and a later one are
    // handled alike.
    auto onToken = [](const std::string& token)
    {
        Engine::Log::Debug(Engine::LogTag::FCM, "a push token arrived");
        Player::SetDeviceToken(token);
        AttributionManager::SetupUninstallTracking(token);
    };
    std::vector<Engine::EventToken> tokens;
    tokens.push_back(Notifications::OnTokenReceived.Subscribe(onToken));
    tokens.push_back(Notifications::OnMessageReceived.Subscribe(
        [](const PushMessage& message)
        {
            Engine::Log::Info(Engine::Format("[FCM] Message received from: {0}\n{1}", message.From,
                                             message.NotificationTitle));
        }));
    // Push messaging starts with the settings, before anyone listens: a token handed out then still
    // reaches the player record.
    if (Notifications::Initialized() && !Notifications::DeviceToken().empty())
        onToken(Notifications::DeviceToken());
    return tokens;
}

void NotificationScheduler::OnDisable()
{
    CancelPlan();
    m_enabled = false;
}

// The first missing life comes when the running timer ends, the others one full span apart. With a
// cap of 5, a balance of 2, 600 seconds left and a span of 1800, that is now + 600 + 2 * 1800 =
// now + 4200. A timer at 0 or less counts as a whole span.
std::optional<std::int64_t> NotificationScheduler::LivesFullAt(std::int64_t now)
{
    if (LivesManager::IsInfiniteMode() || LivesManager::IsFullLivesBalance())
        return std::nullopt;
    const std::int32_t cap = Norva::Features::Economy::CurrencyExtensions::GetCappingMaxBalance(
                                 Norva::Features::Economy::Currency::Lives)
                                 .value_or(5);
    const std::int64_t missing = cap - LivesManager::GetLivesBalance();
    const std::int64_t span = LivesManager::CT_REGENERATION_SPAN.count();
    const std::int64_t next = LivesManager::GetRemainingTimeUntilNextRegeneration().count();
    return now + (next > 0 ? next : span) + (missing - 1) * span;
}

std::optional<std::int64_t> NotificationScheduler::DailyGiftReadyAt(std::int64_t now)
{
    if (!Timeline::CanUseFeature(Timeline::Feature::DailyGift))
        return std::nullopt;
    const auto remaining = Norva::Features::Metagameplay::DailyGiftLedger::GetRemainingTimeUntilNextGift();
    if (!remaining)
        return std::nullopt;
    return now + remaining->count();
}

// Moments are worked out once, at the pause, and not revised while away. With notifications off
// the plan stays empty, and Update then has nothing to show.
void NotificationScheduler::MakePlan()
{
    m_plan.clear();
    if (!Notifications::Initialized())
        return;
    const std::int64_t now = Engine::Clock::NowUnix();
    if (const auto at = LivesFullAt(now))
        m_plan.push_back({std::string(CT_LIVES_FULL), *at, "notifications.lives.full.title",
                          "notifications.lives.full.body", false});
    if (const auto at = DailyGiftReadyAt(now))
        m_plan.push_back({std::string(CT_DAILY_GIFT), *at, "notifications.daily.gift.title",
                          "notifications.daily.gift.body", false});
}

void NotificationScheduler::CancelPlan()
{
    for (const auto& planned : m_plan)
    {
        // Entries not yet shown have nothing to close; clearing the plan is enough to cancel them.
        if (planned.Shown)
            SystemNotifications::Close(planned.Id);
    }
    m_plan.clear();
}

void NotificationScheduler::OnApplicationPause(bool _paused)
{
    // A repeated pause would otherwise rebuild the plan and lose its Shown flags, leaving
    // notifications on screen that CancelPlan no longer closes.
    if (_paused == m_paused)
        return;
    m_paused = _paused;
    if (_paused)
        MakePlan();
    else
        CancelPlan();
}

void NotificationScheduler::Update()
{
    // Comes before the early return because tokens must reach their handlers in the foreground
    // too.
    Notifications::Pump();
    if (!m_paused || m_plan.empty())
        return;
    // Switched off while away: nothing more shows.
    if (!Notifications::Initialized())
    {
        CancelPlan();
        return;
    }
    const std::int64_t now = Engine::Clock::NowUnix();
    auto& localizer = Keel::Localize::Localizer::Instance();
    for (auto& planned : m_plan)
    {
        // Shown entries stay in the plan, marked, so that they appear once and can still be closed
        // on return. A moment passed between two updates shows at the next one.
        if (planned.Shown || now < planned.At)
            continue;
        planned.Shown = true;
        SystemNotifications::Show(planned.Id, localizer.Localize(planned.TitleKey),
                                  localizer.Localize(planned.BodyKey));
    }
}

} // namespace SW::Appendix
