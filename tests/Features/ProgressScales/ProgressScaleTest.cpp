/*
 * Checks two ways of getting a progress step through the same TryGetStep call: a finite table
 * parsed from JSON and an endless scale that asks a computer object. In both, a rank without a
 * step gives false, and bad input is refused when the scale is built.
 */
#include "Features/ProgressScales/FiniteProgressScale.hpp"
#include "Features/ProgressScales/InfiniteProgressScale.hpp"

#include <gtest/gtest.h>

namespace
{
using namespace Norva::Features::Metagameplay;
using Norva::Features::Economy::Payout;
using Norva::Features::Economy::PayoutType;

TEST(FiniteProgressScaleTest, StepsAreReadInThresholdOrder)
{
    // The rows are out of order, two share threshold 2 and one has no Reward key. Sorted they read
    // 1, 2, 2, 3, so rank 4 has threshold 3.
    const auto json = Engine::Json::parse(R"({"Steps": [
        {"Threshold": 3, "Reward": {"Payouts": [{"Type": "Coins", "Count": 30}]}},
        {"Threshold": 1, "Reward": {"Payouts": [{"Type": "Jokers_A", "Count": 1}]}},
        {"Threshold": 2, "Reward": null},
        {"Threshold": 2}
    ]})");
    const auto scale = json.get<FiniteProgressScale>();
    ASSERT_EQ(scale.Steps().size(), 4u);
    std::optional<ProgressScaleStep> step;
    ASSERT_TRUE(scale.TryGetStep(1, step));
    EXPECT_EQ(step->Threshold, 1);
    EXPECT_EQ(step->Reward->Payouts, (std::vector<Payout>{{PayoutType::Jokers_A, 1}}));
    ASSERT_TRUE(scale.TryGetStep(2, step));
    EXPECT_EQ(step->Threshold, 2);
    EXPECT_FALSE(step->Reward);
    ASSERT_TRUE(scale.TryGetStep(4, step));
    EXPECT_EQ(step->Threshold, 3);
    for (int rank : {0, -1, 5})
    {
        EXPECT_FALSE(scale.TryGetStep(rank, step)) << rank;
        // The output still holds the step of rank 4 when the loop begins, so a failed lookup must
        // clear it.
        EXPECT_FALSE(step);
    }
}

TEST(FiniteProgressScaleTest, MalformedTablesAreRefused)
{
    // In turn: not an object, a key in the wrong case, a threshold given as text, and an unknown
    // payout type.
    for (const char* text :
         {R"([])", R"({"steps": []})", R"({"Steps": [{"Threshold": "one"}]})",
          R"({"Steps": [{"Threshold": 1, "Reward": {"Payouts": [{"Type": "Gold", "Count": 1}]}}]})"})
    {
        EXPECT_ANY_THROW(Engine::Json::parse(text).get<FiniteProgressScale>()) << text;
    }
    std::shared_ptr<FiniteProgressScale> scale;
    std::string error;
    // Unlike get, TryLoad reports failure through its result and the error text.
    EXPECT_FALSE(FiniteProgressScale::TryLoad("Norva/Ledgers/NoSuchTable", scale, &error));
    EXPECT_FALSE(scale);
    EXPECT_FALSE(error.empty());
}

TEST(InfiniteProgressScaleTest, AsksItsComputer)
{
    struct Doubling final : IProgressComputer
    {
        std::optional<ProgressScaleStep> Compute(std::int32_t rank) const override
        {
            if (rank < 0)
                return std::nullopt;
            return ProgressScaleStep{rank * 2, nullptr};
        }
    };
    const InfiniteProgressScale scale(std::make_shared<Doubling>());
    std::optional<ProgressScaleStep> step;
    ASSERT_TRUE(scale.TryGetStep(1000, step));
    EXPECT_EQ(step->Threshold, 2000);
    EXPECT_FALSE(scale.TryGetStep(-1, step));
    EXPECT_THROW(InfiniteProgressScale(nullptr), std::invalid_argument);
}

} // namespace
