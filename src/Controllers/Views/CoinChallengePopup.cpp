/*
 * Supplies the coin challenge's figures and texts to the general progress popup. Progress, coins
 * and threshold are read from the ledger at each call, so the popup keeps no copy that could go
 * stale. Two subscriptions made in OnEnable keep it current: a change of the ledger's state
 * refreshes the whole view, while the challenge's timer updates the time label alone.
 */
#include "Controllers/Views/CoinChallengePopup.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/CoinChallenge/CoinChallengeLedger.hpp"
#include "Features/Metagameplay/LocalCalendar.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "UI/CountdownFormat.hpp"
#include "UI/UIText.hpp"

#include <algorithm>

namespace SW::Controllers::Views
{
using Norva::Features::Metagameplay::CoinChallengeLedger;
using Norva::Features::Timers::Timer;
using Norva::Features::Timers::TimerManager;
using SW::UI::UIText;

float CoinChallengePopup::CurrentProgress() const
{
    return CoinChallengeLedger::CurrentProgress();
}

ProgressPopup::Texts CoinChallengePopup::Describe() const
{
    // The amount left stops at zero while the ratio shows the raw numbers: 120 coins of 200 leave
    // 80, and 230 of 200 leave 0 beside a ratio of 230 to 200.
    const std::int32_t coins = CoinChallengeLedger::CurrentUnits();
    const std::int32_t threshold = CoinChallengeLedger::CurrentThreshold();
    return {Engine::Format(UIText::Localize("coinchallenge.popup.description.format"),
                           std::max(0, threshold - coins)),
            Engine::Format(UIText::Localize("counter.ratio.format"), coins, threshold)};
}

void CoinChallengePopup::RefreshTime()
{
    if (m_timeLabel == nullptr)
        return;
    // Between two weekends it tells when the next one starts.
    const auto state = CoinChallengeLedger::GetCurrentState();
    const std::int64_t now = Norva::Features::Metagameplay::LocalCalendar::NowTicks();
    // All three conditions are needed for the waiting text; an active, outdated or already started
    // challenge falls through to the remaining time. The last one also keeps the difference below
    // positive.
    if (!state.IsActive() && !state.IsOutdated() && state.StartDate() > now)
    {
        // The division drops the part of a second, so a wait of 2.9 seconds counts as 2.
        const auto wait = std::chrono::seconds((state.StartDate() - now) /
                                               Norva::Features::Metagameplay::LocalCalendar::TicksPerSecond);
        m_timeLabel->SetText(Engine::Format(UIText::Localize("coinchallenge.starts.format"),
                                            SW::UI::CountdownFormat::DaysHoursMinutes(wait)));
        return;
    }
    m_timeLabel->SetText(SW::UI::CountdownFormat::DaysHoursMinutes(CoinChallengeLedger::GetRemainingTime()));
}

void CoinChallengePopup::OnEnable()
{
    ProgressPopup::OnEnable();
    // Fills the label at once instead of leaving it until the timer first reports.
    RefreshTime();
    m_tokens.push_back(CoinChallengeLedger::OnStateChanged.Subscribe([this] { Refresh(true); }));
    // Without a timer manager the popup still works, but the time text then does not count down
    // with the timer.
    if (TimerManager* timers = TimerManager::Instance())
    {
        // The token list is handed over so that the timer's subscriptions are kept with the
        // popup's others.
        timers->WatchTimers(
            {std::string(CoinChallengeLedger::CT_ChallengeTimerID)}, [this] { RefreshTime(); }, m_tokens);
    }
}

CoinChallengePopup* CoinChallengePopup::Build(Engine::Node* parent)
{
    return BuildAs<CoinChallengePopup>(parent, "CoinChallengePopup", "coinchallenge.title",
                                       Container::SafeVault, true);
}

} // namespace SW::Controllers::Views
