/*
 * Checks the shared random generator: equal seeds give equal sequences, a saved state can be
 * replayed, and results stay within their bounds. The generator is static, so each test seeds it
 * first and does not depend on the order of the tests.
 */
#include "Engine/Core/Random.hpp"

#include <gtest/gtest.h>
#include <set>

using Engine::Random;

TEST(Random, SameSeedSameSequenceAndKnownValues)
{
    Random::InitState(42);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(Random::NextUInt());
    Random::InitState(42);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Random::NextUInt(), first[i]);
    // Pinned so that a change of the generator, which would change every level, cannot go unnoticed.
    Random::InitState(1);
    EXPECT_EQ(Random::NextUInt(), 3690984874u);
    EXPECT_EQ(Random::Range(0, 297), 46);
}

TEST(Random, StateSaveAndRestore)
{
    Random::InitState(7);
    // One draw moves the state away from the seed, so restoring has to bring back a mid-sequence
    // state.
    Random::NextUInt();
    const auto saved = Random::GetState();
    const auto a = Random::Range(0, 1000);
    const auto b = Random::Range(0.0f, 1.0f);
    Random::SetState(saved);
    EXPECT_EQ(Random::Range(0, 1000), a);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), b);
}

TEST(Random, RangesStayInBounds)
{
    Random::InitState(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
    {
        // The upper bound is exclusive for integers: only -2, -1, 0, 1 and 2 may appear, hence the
        // five distinct values expected below.
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const float f = Random::Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        ASSERT_LE(Random::InsideUnitCircle().SqrMagnitude(), 1.0f);
        ASSERT_LE(Random::InsideUnitSphere().SqrMagnitude(), 1.0f);
        ASSERT_NEAR(Random::OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 1), 5);
    // The full 32-bit span used for seed draws.
    for (int i = 0; i < 100; ++i)
    {
        // The width of this range, 4294967295, does not fit a signed 32-bit integer.
        const auto v =
            Random::Range(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
        ASSERT_LT(v, std::numeric_limits<std::int32_t>::max());
    }
}
