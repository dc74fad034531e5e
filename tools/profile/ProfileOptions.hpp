#pragma once

#include "Features/Economy/Currency.hpp"
#include "Models/Game/ItemType.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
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

    // Throws UsageError.
    static ProfileOptions Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

} // namespace Tumble::Profile
