/*
 * Maps a joker to its item labels, wallet currency and pack price. The switches have no default
 * and are followed by a fallback return, reached when the integer behind the enumeration is none
 * of the four values.
 */
#include "Models/Game/JokerExtensions.hpp"

#include "Models/Game/GameplayDynamics.hpp"

namespace SW::Models::Game
{

// The argument is ignored: the jokers share one type label and differ by GetItemID.
std::string_view JokerExtensions::GetItemType(Joker)
{
    return "joker";
}

std::string_view JokerExtensions::GetItemID(Joker joker)
{
    switch (joker)
    {
    case Joker::A:
        return "joker_A";
    case Joker::B:
        return "joker_B";
    case Joker::C:
        return "joker_C";
    case Joker::D:
        return "joker_D";
    }
    return "unknown";
}

std::optional<Norva::Features::Economy::Currency> JokerExtensions::GetCurrency(Joker joker)
{
    switch (joker)
    {
    case Joker::A:
        // Currency numbers are not joker numbers: joker A is 0, but its currency is 2.
        return WalletCurrency::Jokers_A;
    case Joker::B:
        return WalletCurrency::Jokers_B;
    case Joker::C:
        return WalletCurrency::Jokers_C;
    case Joker::D:
        return WalletCurrency::Jokers_D;
    }
    // Empty rather than a zero value, because currency 0 is a real one, Coins.
    return std::nullopt;
}

std::int32_t JokerExtensions::GetPackPrice(Joker joker)
{
    switch (joker)
    {
    case Joker::A:
        return GameplayDynamics::JOKER_A_PACK_PRICE;
    case Joker::B:
        return GameplayDynamics::JOKER_B_PACK_PRICE;
    case Joker::C:
        return GameplayDynamics::JOKER_C_PACK_PRICE;
    case Joker::D:
        return GameplayDynamics::JOKER_D_PACK_PRICE;
    }
    return 0;
}

} // namespace SW::Models::Game
