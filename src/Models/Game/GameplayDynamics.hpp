/*
 * Gathers the rule numbers as compile-time constants, so a changed value takes effect only in code
 * that is rebuilt. The struct holds no state and needs no instance.
 */
#pragma once

#include <cstdint>

namespace SW::Models::Game
{

// The rule constants. Every rule reads these values and nothing else.
struct GameplayDynamics
{
    static constexpr std::int32_t TUPLE_COUNT = 3;
    // GameParams::ExtraStorage chooses between this capacity and the larger one below it.
    static constexpr std::int32_t STORAGE_MAX_AMOUNT = 7;
    static constexpr std::int32_t STORAGE_EXTRA_MAX_AMOUNT = 10;
    static constexpr std::int32_t STORAGE_EMPTY_SLOTS_WARNING_THRESHOLD = 1;
    static constexpr std::int32_t TIME_LIMIT_MIN = 30;
    static constexpr std::int32_t TIME_LIMIT_MAX = 600;
    static constexpr std::int32_t TUPLES_MAX_LENGTH_PER_LEVEL = 170;
    // GameplayComboFactorEvent starts its factor at a literal 1, equal to this minimum, so a
    // change here has to be repeated there.
    static constexpr std::int32_t STARS_COMBO_FACTOR_MIN = 1;
    static constexpr std::int32_t STARS_COMBO_FACTOR_MAX = 10;

    static constexpr std::int32_t JOKER_PACK_COUNT = 3;
    static constexpr std::int32_t JOKER_D_FREEZE_TIME = 10;
    static constexpr std::int32_t JOKER_A_PACK_PRICE = 290;
    static constexpr std::int32_t JOKER_B_PACK_PRICE = 120;
    static constexpr std::int32_t JOKER_C_PACK_PRICE = 190;
    static constexpr std::int32_t JOKER_D_PACK_PRICE = 240;

    static constexpr std::int32_t BOOSTER_PACK_COUNT = 3;
    static constexpr std::int32_t BOOSTER_A_TUPLES_COUNT = 1;
    static constexpr std::int32_t BOOSTER_B_ADDITIONAL_TIME = 30;
    // BoosterExtensions::GetPackPrice returns this for Booster::A and the next value for
    // Booster::B.
    static constexpr std::int32_t BOOSTER_A_PACK_PRICE = 190;
    static constexpr std::int32_t BOOSTER_B_PACK_PRICE = 290;

    static constexpr std::int32_t POWERBALL_A_TUPLES_COUNT = 1;
    static constexpr std::int32_t POWERBALL_B_ADDITIONAL_TIME = 30;

    static constexpr std::int32_t CATCHUPS_TIMEUP_PRICE = 100;
    static constexpr std::int32_t CATCHUPS_TIMEUP_ADDITIONAL_TIME = 60;
    // The tier prices rise by 50 (100, 150, 200), while the BOOSTER_A amounts for the same tiers
    // go 0, 1, 3; adding a tier means extending both groups.
    static constexpr std::int32_t CATCHUPS_FULLSTORAGE_TIER_1_PRICE = 100;
    static constexpr std::int32_t CATCHUPS_FULLSTORAGE_TIER_2_PRICE = 150;
    static constexpr std::int32_t CATCHUPS_FULLSTORAGE_TIER_3_PRICE = 200;
    static constexpr std::int32_t CATCHUPS_FULLSTORAGE_TIER_1_BOOSTER_A_AMOUNT = 0;
    static constexpr std::int32_t CATCHUPS_FULLSTORAGE_TIER_2_BOOSTER_A_AMOUNT = 1;
    static constexpr std::int32_t CATCHUPS_FULLSTORAGE_TIER_3_BOOSTER_A_AMOUNT = 3;
};

} // namespace SW::Models::Game
