/*
 * Carries out one parsed command on the opened save through the game's services and writes the
 * JSON answer to a stream. Run picks the handler; those that change something do so first and read
 * the state back afterwards, so the answer shows what the services hold after the change. Win and
 * Lose share a path: StartLevel checks the rank and starts the level, then MakeResult builds the
 * result to be booked. A handler that cannot go on throws before it prints, and main saves and
 * shows the text after Run has returned.
 */
#include "ProfileCommands.hpp"

#include "Appendix/BoosterManager.hpp"
#include "Appendix/LedgerClaims.hpp"
#include "Appendix/LevelEndBooking.hpp"
#include "Appendix/Player.hpp"
#include "Engine/Core/Log.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"
#include "ProfileReport.hpp"
#include "Storage/PrefStorage.hpp"
#include "Storage/PrefStorageKeys.hpp"

namespace Tumble::Profile
{
using Engine::OrderedJson;
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Wallet;
using Norva::Features::Lives::LivesManager;
using SW::Appendix::LedgerClaims;
using SW::Appendix::LevelEndBooking;
using SW::Appendix::Player;
using SW::Models::Game::GameplayStopReason;
using SW::Models::Game::GameResult;

namespace
{
// Item type handed to the services with each direct credit and debit made here; the text passed
// after it tells the two apart.
constexpr std::string_view kItemType = "profile";

// Reads the balance at the moment of the call, so it has to come after the change it reports.
OrderedJson Balance(Currency currency)
{
    return OrderedJson{{"currency", Norva::Features::Economy::ToString(currency)},
                       {"balance", Wallet::GetBalance(currency)}};
}

// Lives and the two booster currencies go through their managers, the other currencies straight to
// the wallet. The printed balance is read back from the wallet, not worked out as the old balance
// plus N.
void Credit(const ProfileOptions& options, std::ostream& out)
{
    const Currency currency = options.Currency;
    switch (currency)
    {
    case Currency::Lives:
        LivesManager::Credit(options.Amount, kItemType, "credit");
        break;
    case Currency::Boosters_A:
        SW::Appendix::BoosterManager::Credit(options.Amount, SW::Models::Game::Booster::A, true, kItemType,
                                             "credit");
        break;
    case Currency::Boosters_B:
        SW::Appendix::BoosterManager::Credit(options.Amount, SW::Models::Game::Booster::B, true, kItemType,
                                             "credit");
        break;
    default:
        Wallet::Credit(options.Amount, currency, true, kItemType, "credit");
        break;
    }
    out << Balance(currency).dump(2) << "\n";
}

// Takes from the wallet directly whatever the currency, unlike Credit. A refusal throws before
// anything is printed: with 3 held and 5 asked for, the message names both numbers.
void Debit(const ProfileOptions& options, std::ostream& out)
{
    const Currency currency = options.Currency;
    if (!Wallet::Debit(options.Amount, currency, true, kItemType, "debit"))
    {
        throw Refused(Engine::Format("the wallet holds {0} {1}, fewer than {2}: nothing was debited",
                                     Wallet::GetBalance(currency),
                                     Norva::Features::Economy::ToString(currency), options.Amount));
    }
    // Runs after the debit so that regeneration sees the lowered number of lives, and before the
    // balance is read for the answer.
    if (currency == Currency::Lives)
    {
        LivesManager::UpdateRegeneration();
    }
    out << Balance(currency).dump(2) << "\n";
}

// Builds the result the booking calls take from the options instead of from play. Failing to make
// a level throws runtime_error, not Refused, so the tool exits with 3 instead of 1.
GameResult MakeResult(const ProfileOptions& options, GameplayStopReason reason)
{
    SW::Models::Game::GameParams params = Player::GetNextGameParams();
    params.Rank = options.Rank;
    // The level's own content does not matter to the booking; the local fallback level of that rank
    // stands in for the one played.
    std::optional<SW::Models::Game::Level> level;
    std::string failure;
    if (!SW::Models::Game::Level::TryCreateFallback(params, level, &failure))
    {
        throw std::runtime_error("no level could be made for rank " + std::to_string(options.Rank) + ": " +
                                 failure);
    }
    SW::Models::Game::GameOutcome outcome;
    outcome.Stars = options.Stars;
    std::vector<SW::Models::Game::ItemType> spawned;
    // Each special goes in twice, as a count in the outcome and as that many spawned entries:
    // Special_Coin=3 gives a count of 3 and three entries. A count of 0 keeps its place in the
    // outcome and spawns nothing.
    for (const auto& [type, count] : options.Specials)
    {
        outcome.SpecialItems[type] = count;
        spawned.insert(spawned.end(), static_cast<std::size_t>(count), type);
    }
    return GameResult{params, *level, spawned, reason, outcome, {}};
}

// Must run before the result is built and booked. The rank is compared first, so a wrong one is
// refused before a level is started: at level 12, ranks 11 and 13 are both turned down.
void StartLevel(const ProfileOptions& options)
{
    const std::int32_t current = Player::GetReachedLevel();
    if (options.Rank != current)
    {
        throw Refused(
            Engine::Format("level {0} cannot be played: the player is at level {1}", options.Rank, current));
    }
    if (!LevelEndBooking::StartLevel())
    {
        throw Refused("the player has no life to play a level with");
    }
}

void Win(const ProfileOptions& options, std::ostream& out)
{
    StartLevel(options);
    const GameResult result = MakeResult(options, GameplayStopReason::LevelSuccess);
    // Both calls take the same result, BookWin first; ApplyGameResults then returns what was
    // applied, which fills the booked part of the answer.
    LevelEndBooking::BookWin(result);
    const LevelEndBooking::AppliedResults applied = LevelEndBooking::ApplyGameResults(result);

    // Holds what the command line asked for; what was really applied stands under booked.
    OrderedJson specials = OrderedJson::object();
    for (const auto& [type, count] : options.Specials)
    {
        specials[SW::Models::Game::ItemTypeExtensions::ToString(type)] = count;
    }
    OrderedJson report;
    report["result"] = "win";
    report["rank"] = options.Rank;
    report["stars"] = options.Stars;
    report["specials"] = specials;
    // Read after the booking, so it need not equal the rank just played.
    report["reached_level"] = Player::GetReachedLevel();
    report["lives"] = LivesManager::GetLivesBalance();
    OrderedJson booked;
    booked["star-chest"] = applied.StarChestStars;
    // Null tells that no level was applied to the chest, which a number could not say clearly.
    booked["level-chest"] =
        applied.LevelChestLevel ? OrderedJson(*applied.LevelChestLevel) : OrderedJson(nullptr);
    booked["coin-challenge"] = applied.CoinChallengeUnits;
    booked["weekly-challenge"] = applied.WeeklyChallengeItems;
    booked["weekly-reward"] = applied.WeeklyReward
                                  ? OrderedJson{{"rank", applied.WeeklyRewardRank},
                                                {"payouts", ProfileReport::Payouts(applied.WeeklyReward)}}
                                  : OrderedJson(nullptr);
    report["booked"] = booked;
    report["ledgers"] = ProfileReport::Ledgers();
    out << report.dump(2) << "\n";
}

// Passes StartLevel like a win, so it needs the current rank and a life too, then books a time-up
// failure.
void Lose(const ProfileOptions& options, std::ostream& out)
{
    StartLevel(options);
    LevelEndBooking::HandleGameOverTracking(MakeResult(options, GameplayStopReason::LevelFailure_Timeup));
    OrderedJson report;
    report["result"] = "lose";
    report["rank"] = options.Rank;
    report["reached_level"] = Player::GetReachedLevel();
    report["lives"] = ProfileReport::Lives();
    report["ledgers"] = ProfileReport::Ledgers();
    out << report.dump(2) << "\n";
}

// The names compared here must match kLedgers in ProfileOptions.cpp. A name accepted there but
// without a branch here would leave the claim empty and be reported as nothing to claim.
void Claim(const ProfileOptions& options, std::ostream& out)
{
    std::optional<LedgerClaims::Claim> claim;
    if (options.Ledger == "daily-gift")
        claim = LedgerClaims::ClaimDailyGift();
    else if (options.Ledger == "level-chest")
        claim = LedgerClaims::ClaimLevelChest();
    else if (options.Ledger == "star-chest")
        claim = LedgerClaims::ClaimStarChest();
    else if (options.Ledger == "coin-challenge")
        claim = LedgerClaims::ClaimCoinChallenge();
    else if (options.Ledger == "weekly-challenge")
        claim = LedgerClaims::ClaimWeeklyChallenge();
    if (!claim)
    {
        throw Refused("nothing to claim from " + options.Ledger);
    }
    OrderedJson report;
    report["claimed"] = options.Ledger;
    report["item_id"] = claim->ItemID;
    report["payouts"] = ProfileReport::Payouts(claim->Reward);
    report["wallet"] = ProfileReport::Wallet();
    out << report.dump(2) << "\n";
}
void Settings(const ProfileOptions& options, std::ostream& out)
{
    using Keel::Storage::PrefStorage;
    using Keel::Storage::PrefStorageKeys;
    // Changes are stored in the order given, so with music=on music=off the last one stays.
    // Without changes the loop does nothing and the current switches are printed.
    for (const auto& [name, on] : options.SettingChanges)
    {
        // The tool has no sound or haptics to switch: the game applies what is stored when it starts.
        if (name == "music")
            PrefStorage::SetBool(PrefStorageKeys::PF_SETTINGS_MUSIC, on);
        else if (name == "sfx")
            PrefStorage::SetBool(PrefStorageKeys::PF_SETTINGS_SFX, on);
        else if (name == "haptics")
            PrefStorage::SetBool(PrefStorageKeys::PF_SETTINGS_HAPTICS, on);
        else if (name == "notifications")
            PrefStorage::SetBool(PrefStorageKeys::PF_SETTINGS_NOTIFICATIONS, on);
    }
    out << ProfileReport::Settings().dump(2) << "\n";
}
} // namespace

void ProfileCommands::Run(const ProfileOptions& options, std::ostream& out)
{
    // Help never gets here, since main answers it before a session is opened.
    switch (options.Command)
    {
    case CommandKind::Show:
        out << ProfileReport::Show().dump(2) << "\n";
        return;
    case CommandKind::Settings:
        Settings(options, out);
        return;
    case CommandKind::Credit:
        Credit(options, out);
        return;
    case CommandKind::Debit:
        Debit(options, out);
        return;
    case CommandKind::Win:
        Win(options, out);
        return;
    case CommandKind::Lose:
        Lose(options, out);
        return;
    case CommandKind::Claim:
        Claim(options, out);
        return;
    }
}

} // namespace Tumble::Profile
