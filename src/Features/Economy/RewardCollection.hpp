#pragma once

#include "Engine/Core/Json.hpp"
#include "Features/Economy/Reward.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Norva::Features::Economy
{

// An authored list of rewards. JSON: {"Rewards": [Reward, ...]}.
//
//   std::shared_ptr<RewardCollection> weekly;
//   if (RewardCollection::TryLoad("Norva/Ledgers/WeeklyChallenge_Rewards", weekly)) weekly->GetReward(0);
class RewardCollection
{
public:
    std::vector<std::shared_ptr<Reward>> Rewards;

    // None when `_index` is negative or past the end.
    std::shared_ptr<Reward> GetReward(std::int32_t _index) const;
    // `_index` modulo the length, for `_index` of 0 or more; none for a negative index or no rewards.
    std::shared_ptr<Reward> GetLoopedReward(std::int32_t _index) const;
    std::size_t Count() const { return Rewards.size(); }

    // Loads an authored table by resource name (LedgerTables); false with a warning when it is
    // missing or malformed.
    [[nodiscard]] static bool TryLoad(std::string_view resourceName, std::shared_ptr<RewardCollection>& out,
                                      std::string* error = nullptr);
};

void to_json(Engine::Json& j, const RewardCollection& collection);
void from_json(const Engine::Json& j, RewardCollection& collection);

} // namespace Norva::Features::Economy
