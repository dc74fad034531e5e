#pragma once

#include "Engine/Core/Json.hpp"
#include "Features/Economy/Payout.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Norva::Features::Economy
{

// A list of payouts, authored as a table or built in code. JSON: {"Payouts": [Payout, ...]}.
//
//   auto reward = Reward::Create(Payout{PayoutType::Coins, 50});
//   PayoutProvider::Instance().Deliver(*reward, true, "reward", "levelchest");
struct Reward
{
    std::vector<Payout> Payouts;

    static std::shared_ptr<Reward> Create(const Payout& payout);
    static std::shared_ptr<Reward> Create(std::vector<Payout> payouts);

    bool operator==(const Reward&) const = default;
};

void to_json(Engine::Json& j, const Reward& reward);
void from_json(const Engine::Json& j, Reward& reward);

} // namespace Norva::Features::Economy
