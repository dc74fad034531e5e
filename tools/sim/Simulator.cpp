/*
 * Plays one level from start to finish without a user and reports it as JSON lines or as a short
 * text summary. Run prepares the random state, clock and level, then drives a
 * MainGameplayController with the script's actions first and the bot's taps after them. What
 * happens in the game comes back through one event subscription, which fills the start items, the
 * tally and the last result that the later steps read. That subscription must therefore exist
 * before the game starts. All output gathers in a buffer and reaches the caller's stream only at
 * the end.
 */
#include "Simulator.hpp"

#include "Controllers/Game/GameplayBot.hpp"
#include "Controllers/Game/LevelGenerator.hpp"
#include "Controllers/Game/MainGameplayController.hpp"
#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Random.hpp"
#include "Models/Game/Catchup.hpp"
#include "Models/Game/ItemManager.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"
#include "Models/Game/Joker.hpp"
#include "Models/Game/Level.hpp"
#include "SimJson.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>

namespace Tumble::Sim
{
using namespace SW::Models::Game;
using SW::Controllers::Game::GameplayBot;
using SW::Controllers::Game::LevelGenerator;
using SW::Controllers::Game::MainGameplayController;
using Json = Engine::OrderedJson;

namespace
{
// Builds the level from the file if one is given, otherwise from the fallback for params.Rank.
// Failure of either path throws InputError with the reason reported in `why`. `params` is also an
// output, since a level file changes its rank.
Level MakeLevel(const SimOptions& o, GameParams& params)
{
    std::optional<Level> level;
    std::string why;
    if (o.LevelFile)
    {
        const auto text = Engine::Assets::ReadFile(*o.LevelFile);
        if (!text)
            throw InputError("cannot read the level file " + *o.LevelFile);
        std::optional<API::LevelResponse> response;
        if (!API::LevelResponse::TryParse(*text, response, &why))
            throw InputError("the level file " + *o.LevelFile + " cannot be read: " + why);
        // The file's rank replaces the one from the options, and must do so before TryCreate reads
        // params. With rank 1 in the options and 40 in the file, the level is made for 40.
        params.Rank = response->rank;
        if (!Level::TryCreate(response, params, level, &why))
            throw InputError("no level can be made from " + *o.LevelFile + ": " + why);
    }
    else if (!Level::TryCreateFallback(params, level, &why))
    {
        throw InputError(Engine::Format("no fallback level can be made for rank {0}: {1}", params.Rank, why));
    }
    // Each failing branch has thrown by now. The move avoids copying the level out of the
    // optional.
    return std::move(*level);
}

// What the summary tells about a play.
struct Tally
{
    // Counts single merges, not merge events: one event carrying two merges adds 2.
    int merges = 0;
    int specials = 0;
    int powerballs = 0;
    int jokers = 0;
    int boosters = 0;
};

std::string Describe(GameplayStopReason reason)
{
    switch (reason)
    {
    case GameplayStopReason::LevelSuccess:
        return "Won";
    case GameplayStopReason::LevelFailure_Timeup:
        return "Lost: the time ran out";
    case GameplayStopReason::LevelFailure_FullStorage:
        return "Lost: the storage bar filled up";
    case GameplayStopReason::UserCancellation:
        return "Given up";
    }
    // Reached for a reason without a case above, so a new enum value still prints something.
    return "Stopped";
}

// Adds a plain "s" unless n is exactly 1, so 0 gives "0 taps". Pass only words whose plural is
// formed that way; "more type" works because the noun comes last.
std::string Plural(long n, const std::string& word)
{
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Writes three lines: the level, its items and how the play went. An empty `result` means the play
// has not ended, and the controller's current play time is shown instead.
void WriteSummary(std::ostream& out, const SimOptions& o, const MainGameplayController& c, const Tally& tally,
                  int taps, const std::optional<GameResult>& result)
{
    const Level& level = c.Level();
    std::map<ItemType, int> tuples;
    std::vector<ItemType> order;
    for (ItemType t : level.Params.Tuples)
    {
        // The old count is 0 only at a type's first appearance, so `order` holds each type once.
        // Tuples a, b, a give order a, b with counts 2 and 1.
        if (tuples[t]++ == 0)
            order.push_back(t);
    }
    // Most frequent type first; the stable sort leaves types with equal counts in order of first
    // appearance, which keeps the text repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](ItemType a, ItemType b) { return tuples[a] > tuples[b]; });

    out << "Level " << level.Rank << " (" << (level.IsFallback ? "fallback level" : "level " + level.ID)
        << ", " << ToString(level.Configuration.Difficulty) << (level.IsTutorial ? ", tutorial" : "")
        << "): " << Plural(static_cast<long>(level.Params.Tuples.size()), "tuple") << " of "
        << Plural(static_cast<long>(order.size()), "item type") << ", " << level.Params.Time
        << " s on the clock, " << c.StorageCapacity() << " storage slots\n";
    out << "  Items:";
    const std::size_t shown = std::min<std::size_t>(order.size(), 8);
    // Each tuple stands for three items, so a type with 2 tuples is listed as 6.
    for (std::size_t i = 0; i < shown; ++i)
        out << (i ? ", " : " ") << tuples[order[i]] * 3 << " " << ItemTypeExtensions::ToString(order[i]);
    // Only eight types are named: with 11 types the line ends in "and 3 more types".
    if (order.size() > shown)
        out << ", and " << Plural(static_cast<long>(order.size() - shown), "more type");
    if (!c.SpecialItems().empty())
        out << "; plus " << Plural(static_cast<long>(c.SpecialItems().size()), "special item");
    out << "\n";

    // The bot takes precedence in the label, even when a script ran before it.
    const char* who = o.Bot == BotKind::Greedy   ? "Greedy bot"
                      : o.Bot == BotKind::Random ? "Random bot"
                                                 : "Script";
    out << "  " << who << ": ";
    if (result)
        out << Describe(result->Reason) << " after " << result->History.PlayTime << " s";
    else
        out << "still playing after " << c.CurrentPlayTime() << " s";
    out << ", " << Plural(c.Stars(), "star") << ", " << Plural(taps, "tap") << ", "
        << Plural(tally.merges, "merge") << ", best combo x" << c.CurrentHistory().MaxReachedComboFactor
        << ", " << c.RemainingTime() << " s left";
    if (tally.specials || tally.powerballs || tally.boosters || tally.jokers)
        out << " (" << tally.specials << " special, " << tally.powerballs << " powerball, " << tally.boosters
            << " booster, " << tally.jokers << " joker uses)";
    out << "\n";
}
} // namespace

void Simulator::Run(std::ostream& out)
{
    const SimOptions& o = m_options;
    // Checked before anything is played or printed.
    std::vector<ScriptAction> script;
    if (o.ScriptFile)
        script = LoadScript(*o.ScriptFile);

    // Must come before the level and controller are made, so that any draw they take from
    // Engine::Random follows from the chosen state.
    Engine::Random::InitState(o.RandomState);
    // The bot moves the clock with its taps, so it needs a fixed one too.
    if (o.Now)
        Engine::Clock::SetNow(*o.Now);
    else if (o.Bot != BotKind::None)
        Engine::Clock::SetNow(static_cast<double>(Engine::Clock::NowUnix()));
    // The lambda owns its copy of the list, so the source doesn't depend on this Simulator staying
    // alive.
    if (o.SpecialItems)
        LevelGenerator::SetSpecialItemsSource([types = *o.SpecialItems] { return types; });

    GameParams params(Gameplay::Main, Norva::Features::Localization::Locale(), o.Rank, o.ExtraStorage,
                      o.Boosters);
    // Has to precede the controller, which needs the rank that MakeLevel may have changed in
    // params.
    Level level = MakeLevel(o, params);
    MainGameplayController controller(params, std::move(level));

    // Lines are buffered so that a script failing half-way prints nothing but its error.
    std::ostringstream lines;
    SimJson json;
    std::vector<ItemPtr> startItems;
    std::optional<GameResult> result;
    Tally tally;
    // The handler refers to the locals above, so they are declared before the token and outlive
    // it.
    auto token = controller.OnGameplayEventEnqueued.Subscribe(
        [&](const IGameplayEvent& event)
        {
            if (const auto* start = std::get_if<GameplayStartEvent>(&event))
            {
                // This list is kept as it was at the start, so a script index means the same item
                // however many have been collected since.
                startItems = start->PlaygroundItems;
                json.SetPlaygroundItems(startItems);
            }
            else if (const auto* stop = std::get_if<GameplayStopEvent>(&event))
                result = stop->Results;
            else if (const auto* merge = std::get_if<GameplayMergeEvent>(&event))
                tally.merges += static_cast<int>(merge->Merges.size());
            else if (std::holds_alternative<GameplaySpecialItemCollectEvent>(event))
                ++tally.specials;
            else if (std::holds_alternative<GameplayPowerballEvent>(event))
                ++tally.powerballs;
            else if (const auto* joker = std::get_if<GameplayJokerEvent>(&event))
            {
                ++tally.jokers;
                // One use of this joker counts twice, as a joker use and as a merge.
                if (joker->Joker == Joker::A)
                    ++tally.merges;
            }
            else if (std::holds_alternative<GameplayBoosterEvent>(event))
                ++tally.boosters;
            // Comes last so that the start event is written after its items were handed to `json`.
            if (o.Events)
                lines << json.Event(event).dump() << "\n";
        });

    controller.StartGame();
    for (Booster booster : params.Boosters)
        controller.UseBooster(booster);

    int taps = 0;
    // Runs up to n ticks and ends early once play stops; n of 0 or less does nothing. Goals are
    // checked as soon as no time remains, which lets a timeout take effect within the loop.
    auto tick = [&](std::int64_t n)
    {
        for (std::int64_t i = 0; i < n && controller.Playing(); ++i)
        {
            controller.ConsumeRemainingTimeTick();
            if (controller.RemainingTime() <= 0)
                controller.CheckGoals();
        }
    };
    for (const auto& step : script)
    {
        // An action's argument is the value of its first member: {"collect": 3} gives 3.
        const auto& v = step.Action.begin().value();
        // Stays null for actions that report no outcome, such as tick or pause.
        Json returned = nullptr;
        if (step.Key == "collect")
        {
            const auto index = v.get<std::size_t>();
            // Can be checked only now, because the item count is known once the game has started.
            // With 90 items, 89 is the last valid index.
            if (index >= startItems.size())
                throw InputError(
                    Engine::Format("script: collect {0} is out of range: the level started with {1} items",
                                   index, startItems.size()));
            const bool ok = controller.CollectItem(startItems[index]);
            // Refused collects are not counted as taps.
            taps += ok ? 1 : 0;
            returned = ok;
        }
        else if (step.Key == "joker" || step.Key == "canUseJoker")
        {
            Joker joker{};
            (void)TryParseEnum(v.get<std::string>(), joker); // the script was checked when it was read
            returned = step.Key == "joker" ? controller.UseJoker(joker) : controller.CanUseJoker(joker);
        }
        else if (step.Key == "booster")
        {
            Booster booster{};
            (void)TryParseEnum(v.get<std::string>(), booster); // the script was checked when it was read
            returned = controller.UseBooster(booster);
        }
        else if (step.Key == "tick")
            tick(v.get<std::int64_t>());
        else if (step.Key == "resume")
        {
            Catchup catchup{};
            (void)TryParseEnum(v.get<std::string>(), catchup); // the script was checked when it was read
            controller.ResumeGame(catchup);
        }
        else if (step.Key == "pause")
            controller.PauseGame();
        else if (step.Key == "cancel")
            controller.CancelGame();
        else if (step.Key == "resetCombo")
            controller.ResetComboFactor();
        else if (step.Key == "checkGoals")
            controller.CheckGoals();
        else if (step.Key == "advance")
            Engine::Clock::Advance(v.get<double>());
        // Written after the action has run, so events raised during the call appear above its
        // line.
        lines << Json{{"action", step.Action}, {"returned", returned}}.dump() << "\n";
    }

    // The bot continues from wherever the script left the game, and its taps are added to the
    // script's.
    if (o.Bot != BotKind::None)
    {
        GameplayBot bot(controller, startItems,
                        o.Bot == BotKind::Greedy ? GameplayBot::Strategy::Greedy
                                                 : GameplayBot::Strategy::Random,
                        o.RandomState);
        taps += bot.PlayToEnd(o.TapsPerSecond, true).Taps;
    }

    if (o.Summary)
    {
        // A result is passed on only while the game is stopped. If the script resumed after a
        // stop, `result` still holds the earlier ending, which no longer applies.
        WriteSummary(lines, o, controller, tally, taps,
                     controller.State() == GameplayState::Stopped ? result : std::nullopt);
    }
    else
    {
        Json final;
        final["State"] = ToString(controller.State());
        final["Stars"] = controller.Stars();
        final["ComboFactor"] = controller.ComboFactor();
        final["RemainingTime"] = controller.RemainingTime();
        final["StorageBarItems"] = json.Items(controller.StorageBarItems());
        final["PlaygroundCount"] = controller.PlaygroundCount();
        lines << Json{{"final", final}}.dump() << "\n";
        // The same rule as for the summary: a result from before a resume is not printed.
        if (controller.State() == GameplayState::Stopped && result)
            lines << Json{{"result", json.Result(*result)}}.dump() << "\n";
    }
    // The only write to `out`; an exception thrown earlier leaves the stream untouched.
    out << lines.str();
}

} // namespace Tumble::Sim
