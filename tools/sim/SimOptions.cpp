/*
 * Turns the simulator's command line and its script file into checked data before anything is
 * played. Declare binds each option to a handler that checks the value and stores it in a
 * SimOptions; Parse runs those handlers and then tests the options against each other, while Usage
 * uses the same declarations for the help text alone. LoadScript reads the JSON actions and checks
 * every one before it returns the list. Bad input of either kind leaves through Bad as an
 * InputError, which main reports with exit status 2.
 */
#include "SimOptions.hpp"

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/CommandLine.hpp"
#include "Engine/Core/Log.hpp"
#include "Models/Game/Catchup.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"
#include "Models/Game/Joker.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace Tumble::Sim
{
using namespace SW::Models::Game;

namespace
{
// Empty parts are dropped, so "A,,B" gives A and B, and an empty text gives no parts. Spaces are
// not trimmed: "A, B" yields " B", which then fails as a name.
std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size())
    {
        // find returns npos when no comma is left, and min turns that into the end of the text.
        // The next start is then size + 1, which ends the loop.
        const std::size_t end = std::min(text.find(',', start), text.size());
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The whole text must be the number: "12x" fails because parsing stops before the end, and a value
// outside the range of T fails through ec, such as 2147483648 for a 32-bit integer. Leading spaces
// and a plus sign are refused too. After a failure out may already have been changed, as with the
// 12 of "12x".
template <typename T> bool ParseNumber(const std::string& text, T& out)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last && !text.empty();
}

// stod reports bad or oversized text by throwing, which becomes false here. It also accepts "inf"
// and "nan", hence the isfinite test, and it stops quietly at trailing text, hence the comparison
// of used with the length.
bool ParseDouble(const std::string& text, double& out)
{
    try
    {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// Declared noreturn so that the compiler knows the code after a failed check is not reached.
[[noreturn]] void Bad(const std::string& message)
{
    throw InputError(message);
}
} // namespace

namespace
{
// Every option with its check; a bad value throws InputError.
Engine::CommandLine Declare(SimOptions& o)
{
    // The handlers capture o by reference, so the SimOptions must outlive the CommandLine returned
    // from here.
    Engine::CommandLine cli("usage: tumble-sim [options]", 28);
    // Adapts a handler that returns nothing to the string-returning form passed to cli.Value. A
    // bad value does not use that string: the handler throws first.
    auto take = [](auto handle)
    {
        return [handle](const std::string& v)
        {
            handle(v);
            return std::string();
        };
    };
    cli.Value("--level", "FILE",
              "a backend level answer {\"id\",\"rank\",\"config\"}; without it the fallback level",
              take([&o](const std::string& v) { o.LevelFile = v; }));
    cli.Value("--rank", "N", "rank of the fallback level (default 1)",
              take(
                  [&o](const std::string& v)
                  {
                      if (!ParseNumber(v, o.Rank))
                          Bad("--rank: not a 32-bit integer: " + v);
                  }));
    cli.Value("--extra-storage", "true|false", "10 storage slots when true, 7 when false (default true)",
              take(
                  [&o](const std::string& v)
                  {
                      if (v != "true" && v != "false")
                          Bad("--extra-storage: expected true or false, got " + v);
                      o.ExtraStorage = v == "true";
                  }));
    cli.Value("--boosters", "A,B", "boosters applied right after the start",
              take(
                  [&o](const std::string& v)
                  {
                      // Names are appended in the order given and repeats are kept, so "A,A"
                      // stores the booster twice.
                      for (const auto& name : SplitList(v))
                      {
                          Booster b;
                          if (!TryParseEnum(name, b))
                              Bad("--boosters: unknown booster " + name + " (A or B)");
                          o.Boosters.push_back(b);
                      }
                  }));
    cli.Value("--special-items", "T,T", "special items to spawn (item type names or numbers)",
              take(
                  [&o](const std::string& v)
                  {
                      // Collected in a local list that then replaces the earlier value, unlike the
                      // boosters, which are appended.
                      std::vector<ItemType> types;
                      for (const auto& name : SplitList(v))
                      {
                          ItemType type;
                          std::int32_t number = 0;
                          // A name is tried first, and only text that is not a name is read as a
                          // 32-bit number and used as the enumeration's value.
                          if (ItemTypeExtensions::TryParse(name, type))
                              types.push_back(type);
                          else if (ParseNumber(name, number))
                              types.push_back(static_cast<ItemType>(number));
                          else
                              Bad("--special-items: unknown item type " + name);
                      }
                      o.SpecialItems = std::move(types);
                  }));
    cli.Value("--random-state", "N", "seed of the shared random generator (default 1)",
              take(
                  [&o](const std::string& v)
                  {
                      if (!ParseNumber(v, o.RandomState))
                          Bad("--random-state: not a 32-bit integer: " + v);
                  }));
    cli.Value("--now", "UNIX", "fix the clock; it then moves only by the script's advance",
              take(
                  [&o](const std::string& v)
                  {
                      std::int64_t seconds = 0;
                      // Fractions fail in ParseNumber because it must consume the whole text.
                      // Negative times parse but are refused by the second test.
                      if (!ParseNumber(v, seconds) || seconds < 0)
                          Bad("--now: not a Unix time in whole seconds: " + v);
                      o.Now = static_cast<double>(seconds);
                  }));
    cli.Value("--script", "FILE", "a JSON array of actions to play",
              take([&o](const std::string& v) { o.ScriptFile = v; }));
    cli.Value("--bot", "greedy|random", "play until the level stops",
              take(
                  [&o](const std::string& v)
                  {
                      if (v == "greedy")
                          o.Bot = BotKind::Greedy;
                      else if (v == "random")
                          o.Bot = BotKind::Random;
                      else
                          Bad("--bot: expected greedy or random, got " + v);
                  }));
    cli.Value("--taps-per-second", "F", "the bot's pace on the level clock (default 1.5)",
              take(
                  [&o](const std::string& v)
                  {
                      // The upper bound is inclusive: 1000 passes, 0 does not. NaN cannot slip
                      // past these comparisons, because ParseDouble has already refused it.
                      if (!ParseDouble(v, o.TapsPerSecond) || o.TapsPerSecond <= 0 || o.TapsPerSecond > 1000)
                          Bad("--taps-per-second: expected a number above 0 and at most 1000, got " + v);
                  }));
    cli.Flag("--events", "print every gameplay event as it is raised", [&o] { o.Events = true; });
    cli.Flag("--summary", "print a few readable lines instead of the final JSON lines",
             [&o] { o.Summary = true; });
    // This text repeats the keys and values that LoadScript accepts, so a change there has to be
    // made here as well.
    cli.Epilog(
        "script actions, one key each: {\"collect\": i} (index in the start event), {\"joker\": \"A\"},\n"
        "  {\"canUseJoker\": \"D\"}, {\"booster\": \"B\"}, {\"tick\": n} (clock ticks while playing),\n"
        "  {\"resume\": \"None\"|\"TimeUp\"|\"FullStorage\"}, {\"pause\": true}, {\"cancel\": true},\n"
        "  {\"resetCombo\": true}, {\"checkGoals\": true}, {\"advance\": seconds}\n"
        "exit status: 0 played, 2 bad input (options, level file, script), 1 internal error\n");
    return cli;
}
} // namespace

std::string SimOptions::Usage()
{
    // Needed just to give the handlers something to refer to; no arguments are parsed, so it is
    // never filled.
    SimOptions ignored;
    return Declare(ignored).Usage();
}

SimOptions SimOptions::Parse(const std::vector<std::string>& args)
{
    SimOptions o;
    Engine::CommandLine cli = Declare(o);
    std::string error;
    // The hint is added by matching the start of the parser's message, so it depends on that exact
    // wording.
    if (!cli.Parse(args, error))
        Bad(error.starts_with("unknown option ") ? error + " (see --help)" : error);
    // Comes before the check on combined options, so asking for help works even when --script and
    // --bot are both given.
    if (cli.HelpRequested())
    {
        o.Help = true;
        return o;
    }
    if (o.ScriptFile && o.Bot != BotKind::None)
        Bad("--script and --bot cannot be used together");
    return o;
}

std::vector<ScriptAction> LoadScript(const std::string& path)
{
    const auto text = Engine::Assets::ReadFile(path);
    if (!text)
        Bad("cannot read the script " + path);
    Engine::OrderedJson json;
    std::string error;
    if (!Engine::JsonUtil::TryParse(*text, json, &error))
        Bad("the script " + path + " is not valid JSON: " + error);
    if (!json.is_array())
        Bad("the script " + path + " must be a JSON array of actions");

    std::vector<ScriptAction> actions;
    // Stops at the first bad action. Messages count from 0, so the first entry is "script action
    // 0".
    for (std::size_t i = 0; i < json.size(); ++i)
    {
        const auto& a = json[i];
        const std::string where = Engine::Format("script action {0}", i);
        // The object test has to come first: a plain value also has size 1, but it has no key for
        // the lines below to read.
        if (!a.is_object() || a.size() != 1)
            Bad(where + ": each action is an object with exactly one key, got " + a.dump());
        const std::string key = a.begin().key();
        const auto& v = a.begin().value();
        // The argument serves only to choose the enumeration type, as in Joker{}. The parsed value
        // is dropped, because the action keeps its original JSON.
        auto name = [&](auto parsed)
        {
            if (!v.is_string() || !TryParseEnum(v.get<std::string>(), parsed))
                Bad(where + ": \"" + key + "\" has an unknown value " + v.dump());
        };
        if (key == "collect" || key == "tick")
        {
            // The type is tested before get is called, since get throws on a string. A value such
            // as 2.0 is refused because it is stored as a floating-point number.
            if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 1'000'000)
                Bad(where + ": \"" + key + "\" needs a whole number from 0 to 1000000, got " + v.dump());
        }
        else if (key == "joker" || key == "canUseJoker")
            name(Joker{});
        else if (key == "booster")
            name(Booster{});
        else if (key == "resume")
            name(Catchup{});
        else if (key == "pause" || key == "cancel" || key == "resetCombo" || key == "checkGoals")
        {
            // Compares type as well as value, so false, 1 and "true" are all refused.
            if (v != true)
                Bad(where + ": \"" + key + "\" takes true, got " + v.dump());
        }
        else if (key == "advance")
        {
            // Fractions such as 0.5 are allowed here. Negative values are refused, so a script
            // cannot turn the clock back.
            if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
                Bad(where + ": \"advance\" needs a number of seconds, 0 or more, got " + v.dump());
        }
        else
            Bad(where + ": unknown action \"" + key + "\"");
        // Stores the whole one-key object next to its key, so the value can be read again when the
        // action is played.
        actions.push_back(ScriptAction{key, a});
    }
    return actions;
}

} // namespace Tumble::Sim
