#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Norva::Features::Economy
{

// What a payout gives; Count is a number of items, or minutes for the limited-time kinds.
enum class PayoutType : std::int32_t
{
    Coins = 0,
    Jokers_A = 1,
    Jokers_B = 2,
    Jokers_C = 3,
    Jokers_D = 4,
    Boosters_A = 5,
    Boosters_B = 6,
    Lives = 7,
    LimitedTimeInfiniteLives = 8,
    LimitedTimeInfiniteBoosters_A = 9,
    LimitedTimeInfiniteBoosters_B = 10,
    LimitedTimeSpecialItemCombo = 11,
};

inline constexpr std::array<std::string_view, 12> CT_PAYOUT_TYPE_NAMES{"Coins",
                                                                       "Jokers_A",
                                                                       "Jokers_B",
                                                                       "Jokers_C",
                                                                       "Jokers_D",
                                                                       "Boosters_A",
                                                                       "Boosters_B",
                                                                       "Lives",
                                                                       "LimitedTimeInfiniteLives",
                                                                       "LimitedTimeInfiniteBoosters_A",
                                                                       "LimitedTimeInfiniteBoosters_B",
                                                                       "LimitedTimeSpecialItemCombo"};

// The declared name; the number as text for a value outside the enumeration.
std::string ToString(PayoutType type);
bool IsKnownPayoutType(PayoutType type);
// Exact declared name. An unknown name answers false with the reason in `error`.
[[nodiscard]] bool TryParsePayoutType(std::string_view name, std::optional<PayoutType>& out,
                                      std::string* error = nullptr);

} // namespace Norva::Features::Economy
