/*
 * Turns the current state of the game's services into ordered JSON, one section per method, and
 * Show joins the sections into a single document. Each section asks the static accessors of the
 * managers and ledgers anew when it is called, so no value is kept here between calls. The
 * services must already be up and synchronised, as a ProfileSession leaves them. Absent values are
 * written as null and time spans as plain numbers, so a reader finds the same keys in a section
 * whether or not there is something to claim.
 */
#include "ProfileReport.hpp"

#include "Appendix/BoosterManager.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Features/Chests/LevelChestLedger.hpp"
#include "Features/Chests/StarChestLedger.hpp"
#include "Features/CoinChallenge/CoinChallengeLedger.hpp"
#include "Features/CrownAssist/CrownAssistLedger.hpp"
#include "Features/DailyGift/DailyGiftLedger.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"
#include "Storage/PrefStorage.hpp"
#include "Storage/PrefStorageKeys.hpp"

namespace Tumble::Profile
{
using Engine::OrderedJson;
using SW::Appendix::Timeline;
using namespace Norva::Features::Metagameplay;

namespace
{
// Goes through text: the state is converted to Engine::Json, dumped, and parsed again as
// OrderedJson. A ledger state therefore needs a conversion to Engine::Json only, and its members
// appear in the order of that dump.
template <typename T> OrderedJson Record(const T& state)
{
    return OrderedJson::parse(Engine::Json(state).dump());
}

// Tests presence, not the value: an optional holding 0 prints 0, and only an empty one prints
// null.
template <typename T> OrderedJson OrNull(const std::optional<T>& value)
{
    return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

// Coarser durations convert by themselves (two minutes print as 120), while a finer one such as
// milliseconds does not compile without an explicit cast.
OrderedJson Seconds(std::chrono::seconds span)
{
    return span.count();
}
} // namespace

OrderedJson ProfileReport::Payouts(const std::shared_ptr<Norva::Features::Economy::Reward>& reward)
{
    if (!reward)
    {
        return nullptr;
    }
    // Starts as an array because a default-constructed value is null. A reward without payouts
    // thus prints [], distinct from the null that stands for no reward.
    OrderedJson list = OrderedJson::array();
    for (const auto& payout : reward->Payouts)
    {
        // Payouts keep their order and are not summed, so a currency listed twice gives two
        // entries.
        list.push_back(
            OrderedJson{{"Type", Norva::Features::Economy::ToString(payout.Type)}, {"Count", payout.Count}});
    }
    return list;
}

OrderedJson ProfileReport::Player()
{
    using SW::Appendix::Player;
    OrderedJson out;
    out["UserID"] = Player::GetUserID();
    out["Username"] = Player::GetUsername();
    out["CurrentReachedLevel"] = Player::GetReachedLevel();
    out["EarnedStars"] = Player::GetEarnedStars();
    // The key is written even when there is no team ID, with null as its value.
    out["TeamID"] = OrNull(Player::GetTeamID());
    return out;
}

OrderedJson ProfileReport::Settings()
{
    using Keel::Storage::PrefStorage;
    using Keel::Storage::PrefStorageKeys;
    OrderedJson out;
    out["Music"] = PrefStorage::GetBool(PrefStorageKeys::PF_SETTINGS_MUSIC);
    out["SFX"] = PrefStorage::GetBool(PrefStorageKeys::PF_SETTINGS_SFX);
    out["Haptics"] = PrefStorage::GetBool(PrefStorageKeys::PF_SETTINGS_HAPTICS);
    out["Notifications"] = PrefStorage::GetBool(PrefStorageKeys::PF_SETTINGS_NOTIFICATIONS);
    return out;
}

OrderedJson ProfileReport::Wallet()
{
    using namespace Norva::Features::Economy;
    OrderedJson out = OrderedJson::object();
    for (Currency currency : CT_ALL_CURRENCIES)
    {
        out[ToString(currency)] = Wallet::GetBalance(currency);
    }
    return out;
}

OrderedJson ProfileReport::Lives()
{
    using Norva::Features::Lives::LivesManager;
    OrderedJson out;
    out["Count"] = LivesManager::GetLivesBalance();
    out["SecondsToNextLife"] = Seconds(LivesManager::GetRemainingTimeUntilNextRegeneration());
    out["InfiniteSecondsLeft"] = Seconds(LivesManager::GetRemainingTimeUntilEndOfInfiniteMode());
    return out;
}

OrderedJson ProfileReport::Timers()
{
    OrderedJson out = OrderedJson::object();
    // Without a timer manager the section is an empty object, not null.
    if (const auto* timers = Norva::Features::Timers::TimerManager::Instance())
    {
        for (const auto& timer : timers->GetTimers())
        {
            // Keyed by ID, so if two timers shared one, the later would replace the earlier.
            out[timer.ID] = Seconds(timer.GetRemainingSpan());
        }
    }
    return out;
}

OrderedJson ProfileReport::Features()
{
    OrderedJson out = OrderedJson::object();
    for (Timeline::Feature feature : Timeline::CT_ALL_FEATURES)
    {
        // The same check decides in ProfileSession::SyncLedgers whether the coin challenge, weekly
        // challenge and daily gift are synchronised. Where it is false, Ledgers still prints that
        // ledger, but the session has not synchronised it.
        out[Timeline::ToString(feature)] = Timeline::CanUseFeature(feature);
    }
    return out;
}

// Writes all six ledgers whatever Features says about them. Apart from crown-assist, the keys are
// the ledger names that the claim command takes, so the two must stay in step.
OrderedJson ProfileReport::Ledgers()
{
    using SW::Models::Game::ItemTypeExtensions;
    using SW::Models::Game::Powerball;
    OrderedJson out;

    {
        OrderedJson daily;
        daily["state"] = Record(DailyGiftLedger::GetCurrentState());
        const std::optional<std::int32_t> day = DailyGiftLedger::GetClaimableDay();
        daily["claimable_day"] = OrNull(day);
        const auto remaining = DailyGiftLedger::GetRemainingTimeUntilNextGift();
        daily["seconds_to_next_gift"] = remaining ? OrderedJson(remaining->count()) : OrderedJson(nullptr);
        // A claimable day is itself the next one; otherwise it is the day after those claimed.
        // With day 3 claimable this gives 3; with nothing claimable and ClaimedDays at 3 it gives
        // 4.
        const std::int32_t nextDay = day ? *day : DailyGiftLedger::GetCurrentState().ClaimedDays + 1;
        daily["next_day"] = nextDay;
        daily["next_reward"] = Payouts(DailyGiftLedger::GetReward(nextDay));
        out["daily-gift"] = daily;
    }
    {
        OrderedJson chest;
        chest["state"] = Record(LevelChestLedger::GetCurrentState());
        chest["next_threshold"] = LevelChestLedger::NextThreshold();
        chest["progress"] = LevelChestLedger::CurrentProgress();
        chest["claimable"] = LevelChestLedger::Claimable();
        std::shared_ptr<Norva::Features::Economy::Reward> reward;
        // On failure the pointer is cleared, so Payouts prints null whatever the call left in it.
        if (!LevelChestLedger::TryGetNextReward(reward))
            reward.reset();
        // Chest contents are drawn when the chest is opened; this is one such draw.
        chest["next_reward_drawn_at_claim"] = true;
        chest["next_reward"] = Payouts(reward);
        out["level-chest"] = chest;
    }
    {
        OrderedJson chest;
        chest["state"] = Record(StarChestLedger::GetCurrentState());
        chest["next_threshold"] = StarChestLedger::CurrentThreshold();
        chest["progress"] = StarChestLedger::CurrentProgress();
        chest["claimable"] = StarChestLedger::Claimable();
        std::shared_ptr<Norva::Features::Economy::Reward> reward;
        if (!StarChestLedger::TryGetNextReward(reward))
            reward.reset();
        // Tells a reader of the JSON that the payouts under next_reward are a sample and may
        // differ from what a claim pays.
        chest["next_reward_drawn_at_claim"] = true;
        chest["next_reward"] = Payouts(reward);
        out["star-chest"] = chest;
    }
    {
        OrderedJson crown;
        crown["state"] = Record(CrownAssistLedger::GetCurrentState());
        crown["tier"] = CrownAssistLedger::CurrentTier();
        crown["next_level_powerballs"] =
            OrderedJson{{"Powerball_A", CrownAssistLedger::GetPerkCount(Powerball::A)},
                        {"Powerball_B", CrownAssistLedger::GetPerkCount(Powerball::B)}};
        out["crown-assist"] = crown;
    }
    {
        OrderedJson coin;
        // One copy serves state, active and seconds_left, so all three describe the same record.
        // The threshold, claimable and reward calls below ask the ledger again.
        const CoinChallengeState state = CoinChallengeLedger::GetCurrentState();
        coin["state"] = Record(state);
        coin["active"] = state.IsActive();
        coin["seconds_left"] = Seconds(state.RemainingTime());
        coin["next_threshold"] = CoinChallengeLedger::CurrentThreshold();
        coin["claimable"] = CoinChallengeLedger::Claimable();
        std::shared_ptr<Norva::Features::Economy::Reward> reward;
        if (!CoinChallengeLedger::TryGetNextReward(reward))
            reward.reset();
        coin["next_reward"] = Payouts(reward);
        out["coin-challenge"] = coin;
    }
    {
        OrderedJson weekly;
        weekly["state"] = Record(WeeklyChallengeLedger::GetCurrentState());
        const auto type = WeeklyChallengeLedger::GetCurrentChallengeItemType();
        weekly["item_type"] = type ? OrderedJson(ItemTypeExtensions::ToString(*type)) : OrderedJson(nullptr);
        weekly["seconds_left"] = Seconds(WeeklyChallengeLedger::GetRemainingTime());
        weekly["combo_seconds_left"] = Seconds(WeeklyChallengeLedger::GetComboRemainingTime());
        weekly["all_steps_complete"] = WeeklyChallengeLedger::HasCompleteAllSteps();
        // Read once, so that current_step and next_reward refer to the same step.
        const auto step = WeeklyChallengeLedger::GetCurrentStep();
        if (step)
        {
            weekly["current_step"] = OrderedJson{{"Rank", step->Rank},
                                                 {"TotalRank", step->TotalRank},
                                                 {"TotalItems", step->TotalItems},
                                                 {"CollectedItems", step->CollectedItems}};
        }
        else
        {
            weekly["current_step"] = nullptr;
        }
        weekly["claimable"] = WeeklyChallengeLedger::CanLevelUp();
        // Without a current step a null reward is passed, which Payouts turns into null.
        weekly["next_reward"] = Payouts(step ? step->Reward : nullptr);
        out["weekly-challenge"] = weekly;
    }
    return out;
}

OrderedJson ProfileReport::Show()
{
    // Keys print in the order they are first assigned, so moving a line below changes the output.
    OrderedJson out;
    out["player"] = Player();
    out["settings"] = Settings();
    out["wallet"] = Wallet();
    out["lives"] = Lives();
    out["timers"] = Timers();
    out["features"] = Features();
    out["ledgers"] = Ledgers();
    return out;
}

} // namespace Tumble::Profile
