#pragma once

#include "Features/Economy/Currency.hpp"
#include "Models/Game/ItemType.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Tumble::Profile
{

// Bad arguments: the usage goes to stderr and the tool exits with 2.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class CommandKind
{
    Show,
    Credit,
    Debit,
    Win,
    Lose,
    Claim,
    Settings,
};

struct ProfileOptions
{
    std::optional<std::string> DataDir;
    std::optional<std::int64_t> Now;
    bool Help = false;

    CommandKind Command = CommandKind::Show;
    // credit / debit
    Norva::Features::Economy::Currency Currency = Norva::Features::Economy::Currency::Coins;
    std::int32_t Amount = 0;
    // win / lose
    std::int32_t Rank = 0;
    std::int32_t Stars = 0;
    std::map<SW::Models::Game::ItemType, std::int32_t> Specials;
    // claim: daily-gift, level-chest, star-chest, coin-challenge, weekly-challenge
    std::string Ledger;
    // settings: the switches to store, in order ("music", "sfx", "haptics", "notifications")
    std::vector<std::pair<std::string, bool>> SettingChanges;

    // The latest moment the game's dates can hold: 9999-12-31 23:59:59 UTC.
    static constexpr std::int64_t CT_LATEST_MOMENT = 253'402'300'799;

    // Throws UsageError.
    static ProfileOptions Parse(const std::vector<std::string>& args);
    // A Unix time in seconds from 1970-01-01 to CT_LATEST_MOMENT (`what` names it in the message).
    // Throws UsageError.
    static std::int64_t ParseMoment(const std::string& text, const std::string& what);
    static std::string Usage();
};

} // namespace Tumble::Profile
