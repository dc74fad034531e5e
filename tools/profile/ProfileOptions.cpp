/*
 * Turns the command line into a ProfileOptions value, or throws UsageError with the reason. Parse
 * works in two stages: the command-line reader first collects options and positional words, then
 * the first word picks the command and its operands are checked and converted. ParseInteger does
 * the number checks for amounts, ranks, stars, special counts and moments. Nothing here touches
 * the save, so a bad argument is found before a session exists.
 */
#include "ProfileOptions.hpp"

#include "Engine/Core/CommandLine.hpp"
#include "Features/Economy/CurrencyExtensions.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

namespace Tumble::Profile
{
namespace
{
// Accepts text that is a number from its first character to its last and at least min. Spaces and
// a leading plus sign are refused, as from_chars does not skip them; a minus sign is read, and the
// result then meets the min check.
template <typename T> T ParseInteger(const std::string& text, const std::string& what, T min)
{
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The end check keeps the two messages apart: for a 32-bit value 99999999999 is out of range,
    // while 99999999999x falls through and is reported as not a whole number.
    if (ec == std::errc::result_out_of_range && ptr == end)
    {
        throw UsageError(what + " is out of range: " + text);
    }
    // The pointer check catches trailing text: 12x converts to 12 without an error code but stops
    // at the x.
    if (text.empty() || ec != std::errc() || ptr != end)
    {
        throw UsageError(what + " must be a whole number, not '" + text + "'");
    }
    if (value < min)
    {
        throw UsageError(what + " must be at least " + std::to_string(min) + ", not " + text);
    }
    return value;
}

// A name added here also needs a branch in Settings in ProfileCommands.cpp, or it would be
// accepted and stored nowhere.
const std::vector<std::string> kSettings{"music", "sfx", "haptics", "notifications"};

const std::vector<std::string> kLedgers{"daily-gift", "level-chest", "star-chest", "coin-challenge",
                                        "weekly-challenge"};

// Reads one TYPE=N and adds it to the map. The split is at the first equals sign, so
// Special_Coin=3=4 leaves 3=4 as the count and is refused as a number.
void ParseSpecial(const std::string& text, std::map<SW::Models::Game::ItemType, std::int32_t>& out)
{
    using SW::Models::Game::ItemCategory;
    using SW::Models::Game::ItemTypeExtensions;
    const auto eq = text.find('=');
    if (eq == std::string::npos)
    {
        throw UsageError("--special takes TYPE=N, not '" + text + "'");
    }
    const std::string name = text.substr(0, eq);
    SW::Models::Game::ItemType type{};
    // The category is asked for after the name has parsed, so type holds a real value by then;
    // ordinary item types are known names but are still refused.
    if (!ItemTypeExtensions::TryParse(name, type) ||
        ItemTypeExtensions::GetCategory(type) != ItemCategory::Special)
    {
        throw UsageError(
            "'" + name +
            "' is not a special item type (Special_Coin, Special_Weekly_1 ... Special_Weekly_20)");
    }
    const auto count = ParseInteger<std::int32_t>(text.substr(eq + 1), "the count of " + name, 0);
    // Repeating a type adds up: Special_Coin=2 and Special_Coin=3 give 5, since a new map entry
    // starts at 0.
    out[type] += count;
}
} // namespace

// The callbacks below hold references to locals of this function, so the reader must not outlive
// it.
ProfileOptions ProfileOptions::Parse(const std::vector<std::string>& args)
{
    ProfileOptions options;
    std::vector<std::string> positional;
    std::vector<std::string> specials;
    Engine::CommandLine cli("usage: tumble-profile [--data-dir DIR] [--now UNIX] COMMAND");
    cli.Value("--data-dir", "DIR", "the save folder",
              [&options](const std::string& v)
              {
                  options.DataDir = v;
                  if (options.DataDir->empty())
                  {
                      throw UsageError("--data-dir needs a folder");
                  }
                  return std::string();
              });
    cli.Value("--now", "UNIX", "act as if the clock showed this Unix time",
              [&options](const std::string& v)
              {
                  options.Now = ParseMoment(v, "--now");
                  return std::string();
              });
    // Kept as raw text, because the command they belong to is not known until all arguments have
    // been read.
    cli.Value("--special", "TYPE=N", "special items of a won level",
              [&specials](const std::string& v)
              {
                  specials.push_back(v);
                  return std::string();
              });
    cli.Positional(
        [&positional](const std::string& v)
        {
            positional.push_back(v);
            return std::string();
        });
    std::string error;
    if (!cli.Parse(args, error))
    {
        throw UsageError(error);
    }
    // Comes before the check for a missing command, so asking for help alone works, and operands
    // are not checked when help is asked for.
    if (cli.HelpRequested())
    {
        options.Help = true;
        return options;
    }
    // Must precede the next two lines: front needs an element, and the size less one would wrap
    // round on an empty list.
    if (positional.empty())
    {
        throw UsageError("no command given");
    }
    const std::string command = positional.front();
    const std::size_t operands = positional.size() - 1;
    // Has to be called before a branch indexes positional, as it guarantees the operands exist.
    // For credit Coins 50 the count is 2, and they sit at positions 1 and 2.
    auto expect = [&](std::size_t count, const char* form)
    {
        if (operands != count)
        {
            throw UsageError(std::string("usage: ") + form);
        }
    };
    // Refused instead of ignored, so that a misplaced option does not pass unnoticed.
    if (command != "win" && !specials.empty())
    {
        throw UsageError("--special belongs to win");
    }
    if (command == "show")
    {
        expect(0, "show");
        options.Command = CommandKind::Show;
    }
    else if (command == "credit" || command == "debit")
    {
        expect(2, "credit|debit CURRENCY N");
        options.Command = command == "credit" ? CommandKind::Credit : CommandKind::Debit;
        std::optional<Norva::Features::Economy::Currency> currency;
        // Separate from the reader's error text above, which it hides inside this branch.
        std::string error;
        if (!Norva::Features::Economy::CurrencyExtensions::TryParse(positional[1], currency, &error))
        {
            throw UsageError(error.empty() ? "unknown currency '" + positional[1] + "'" : error);
        }
        options.Currency = *currency;
        // Zero is allowed; a negative N is refused, so a credit cannot be used to take away.
        options.Amount = ParseInteger<std::int32_t>(positional[2], "N", 0);
    }
    else if (command == "win")
    {
        expect(2, "win RANK STARS [--special TYPE=N ...]");
        options.Command = CommandKind::Win;
        // Checks the lower bound alone; whether the player may play this rank is decided by
        // StartLevel against the save.
        options.Rank = ParseInteger<std::int32_t>(positional[1], "RANK", 1);
        options.Stars = ParseInteger<std::int32_t>(positional[2], "STARS", 0);
        for (const std::string& special : specials)
        {
            ParseSpecial(special, options.Specials);
        }
    }
    else if (command == "lose")
    {
        expect(1, "lose RANK");
        options.Command = CommandKind::Lose;
        options.Rank = ParseInteger<std::int32_t>(positional[1], "RANK", 1);
    }
    else if (command == "claim")
    {
        expect(1, "claim daily-gift|level-chest|star-chest|coin-challenge|weekly-challenge");
        options.Command = CommandKind::Claim;
        options.Ledger = positional[1];
        if (std::find(kLedgers.begin(), kLedgers.end(), options.Ledger) == kLedgers.end())
        {
            throw UsageError(
                "nothing named '" + options.Ledger +
                "' can be claimed (daily-gift, level-chest, star-chest, coin-challenge, weekly-challenge)");
        }
    }
    else if (command == "settings")
    {
        options.Command = CommandKind::Settings;
        // Starts at 1 to skip the command word. No operands is valid here, which is why expect is
        // not called.
        for (std::size_t i = 1; i < positional.size(); ++i)
        {
            const std::string& change = positional[i];
            // Without an equals sign the whole word becomes the name and the value stays empty, so
            // a bare music is refused below just like music=yes.
            const auto eq = change.find('=');
            const std::string name = change.substr(0, eq),
                              value = eq == std::string::npos ? "" : change.substr(eq + 1);
            if (std::find(kSettings.begin(), kSettings.end(), name) == kSettings.end() ||
                (value != "on" && value != "off"))
            {
                throw UsageError("settings takes NAME=on|off (music, sfx, haptics, notifications), not '" +
                                 change + "'");
            }
            // Changes are collected here and stored once parsing is done, so one bad entry means
            // that none of them is stored.
            options.SettingChanges.emplace_back(name, value == "on");
        }
    }
    else
    {
        throw UsageError("unknown command '" + command + "'");
    }
    return options;
}

// Converts a Unix time and keeps it between 0 and CT_LATEST_MOMENT, both included. The what text
// names the source of the value in the messages.
std::int64_t ProfileOptions::ParseMoment(const std::string& text, const std::string& what)
{
    // Needs 64 bits: the upper end given in the usage text, 253402300799, is far above the 32-bit
    // maximum of 2147483647.
    const auto seconds = ParseInteger<std::int64_t>(text, what, 0);
    // Later moments overflow the clock's microseconds and the calendar's ticks.
    if (seconds > CT_LATEST_MOMENT)
    {
        throw UsageError(what + " must be a Unix time from 0 to " + std::to_string(CT_LATEST_MOMENT) +
                         " (9999-12-31 23:59:59 UTC), not " + text);
    }
    return seconds;
}

// Main prints this on stdout for help and on stderr after a UsageError. The command, ledger and
// setting names are written out by hand, so they must be changed together with Parse, kLedgers and
// kSettings.
std::string ProfileOptions::Usage()
{
    return "usage: tumble-profile [--data-dir DIR] [--now UNIX] COMMAND\n"
           "\n"
           "The player's save, read and changed through the game's own services.\n"
           "\n"
           "  --data-dir DIR   the save folder (default: $XDG_DATA_HOME/tumble or ~/.local/share/tumble)\n"
           "  --now UNIX       act as if the clock showed this Unix time (local time zone as set by TZ),\n"
           "                   0 to 253402300799 (9999-12-31 23:59:59 UTC)\n"
           "\n"
           "Commands:\n"
           "  show                         the whole profile as one JSON object\n"
           "  credit CURRENCY N            add N to a wallet balance (Coins, Jokers_A ... FreeLives)\n"
           "  debit CURRENCY N             take N; a debit the wallet refuses changes nothing (exit 1)\n"
           "  win RANK STARS [--special TYPE=N ...]\n"
           "                               book a won level as the game does (TYPE: Special_Coin, "
           "Special_Weekly_1 ...)\n"
           "  lose RANK                    book a lost level as the game does\n"
           "  claim LEDGER                 claim what is due: daily-gift, level-chest, star-chest,\n"
           "                               coin-challenge or weekly-challenge (nothing due: exit 1)\n"
           "  settings [NAME=on|off ...]   the player's switches (music, sfx, haptics, notifications),\n"
           "                               stored as the settings popup stores them; the game applies\n"
           "                               them when it starts\n"
           "\n"
           "Exit status: 0 done, 1 refused (nothing changed), 2 bad arguments, 3 the save could not be "
           "used.\n";
}

} // namespace Tumble::Profile
