/*
 * Maps a booster to its item labels, currency and pack price. The switches have no default, so a
 * value outside the enumeration, such as a cast integer, falls through to the return after them.
 */
#include "Models/Game/BoosterExtensions.hpp"

#include "Models/Game/GameplayDynamics.hpp"

namespace SW::Models::Game
{

std::string_view BoosterExtensions::GetItemType(Booster)
{
    return "booster";
}

std::string_view BoosterExtensions::GetItemID(Booster booster)
{
    switch (booster)
    {
    case Booster::A:
        return "booster_A";
    case Booster::B:
        return "booster_B";
    }
    return "unknown";
}

std::optional<Norva::Features::Economy::Currency> BoosterExtensions::GetCurrency(Booster booster)
{
    switch (booster)
    {
    case Booster::A:
        return WalletCurrency::Boosters_A;
    case Booster::B:
        return WalletCurrency::Boosters_B;
    }
    // Callers have to test the optional, since an unnamed value has no currency.
    return std::nullopt;
}

std::int32_t BoosterExtensions::GetPackPrice(Booster booster)
{
    switch (booster)
    {
    case Booster::A:
        return GameplayDynamics::BOOSTER_A_PACK_PRICE;
    case Booster::B:
        return GameplayDynamics::BOOSTER_B_PACK_PRICE;
    }
    // Zero means no such booster, as the named packs cost 190 and 290.
    return 0;
}

} // namespace SW::Models::Game
