/*
 * Builds shared rewards and converts them to and from JSON, leaving each list entry to the
 * conversion of Payout.
 */
#include "Features/Economy/Reward.hpp"

#include "Storage/RecordJson.hpp"

#include <stdexcept>

namespace Norva::Features::Economy
{

std::shared_ptr<Reward> Reward::Create(const Payout& payout)
{
    // The inner braces make a vector of one payout, the outer ones the Reward around it.
    return std::make_shared<Reward>(Reward{{payout}});
}

std::shared_ptr<Reward> Reward::Create(std::vector<Payout> payouts)
{
    return std::make_shared<Reward>(Reward{std::move(payouts)});
}

void to_json(Engine::Json& j, const Reward& reward)
{
    j = Engine::Json{{"Payouts", reward.Payouts}};
}

void from_json(const Engine::Json& j, Reward& reward)
{
    Keel::Storage::RecordJson::RequireObject(j, "Reward");
    // Cleared before the member is looked up, so a missing or null list reads as a reward without
    // payouts.
    reward.Payouts.clear();
    const auto it = j.find("Payouts");
    if (it == j.end() || it->is_null())
    {
        return;
    }
    if (!it->is_array())
    {
        throw std::invalid_argument("member 'Payouts' must be an array, not " + it->dump());
    }
    for (const auto& payout : *it)
    {
        reward.Payouts.push_back(payout.get<Payout>());
    }
}

} // namespace Norva::Features::Economy
