/*
 * Fixes the starting balances, the caps and a refill price at compile time; CurrencyExtensions
 * picks the balance or cap that belongs to a currency.
 */
#pragma once

#include <cstdint>

namespace Norva::Features::Economy
{

// The economy's compiled-in constants.
struct GameEconomy
{
    static constexpr std::int32_t CU_Coins_InitialAmount = 100;
    static constexpr std::int32_t CU_Joker_A_InitialAmount = 4;
    static constexpr std::int32_t CU_Joker_B_InitialAmount = 4;
    static constexpr std::int32_t CU_Joker_C_InitialAmount = 4;
    static constexpr std::int32_t CU_Joker_D_InitialAmount = 4;
    static constexpr std::int32_t CU_Booster_A_InitialAmount = 1;
    static constexpr std::int32_t CU_Booster_B_InitialAmount = 1;
    // Equal to the cap below, so lives start out full; raising only the cap would make them start
    // below it.
    static constexpr std::int32_t CU_Lives_InitialAmount = 5;
    static constexpr std::int32_t CU_Lives_CappingAmount = 5;
    static constexpr std::int32_t CU_FreeLives_InitialAmount = 1;
    static constexpr std::int32_t CU_FreeLives_CappingAmount = 10;
    // Coin price of refilling the lives.
    static constexpr std::int32_t CU_Coins_LifeRefill_DefaultPrice = 100;
};

} // namespace Norva::Features::Economy
