/*
 * Writes a payout's type by name, and reads it back from either a name or a number.
 */
#include "Features/Economy/Payout.hpp"

#include "Storage/RecordJson.hpp"

#include <stdexcept>

namespace Norva::Features::Economy
{

void to_json(Engine::Json& j, const Payout& payout)
{
    j = Engine::Json{{"Type", ToString(payout.Type)}, {"Count", payout.Count}};
}

void from_json(const Engine::Json& j, Payout& payout)
{
    using Keel::Storage::RecordJson;
    RecordJson::RequireObject(j, "Payout");
    // With the defaults in place, a Type that is missing or null leaves the payout as Coins.
    payout = Payout{};
    const auto type = j.find("Type");
    if (type != j.end() && type->is_string())
    {
        std::optional<PayoutType> parsed;
        std::string error;
        if (!TryParsePayoutType(type->get<std::string>(), parsed, &error))
        {
            throw std::invalid_argument(error);
        }
        payout.Type = *parsed;
    }
    else if (type != j.end() && !type->is_null())
    {
        std::int32_t number = 0;
        RecordJson::Read(j, "Type", number);
        // The cast accepts any integer, so the number is checked before it is kept: 11 passes, 12
        // throws.
        if (!IsKnownPayoutType(static_cast<PayoutType>(number)))
        {
            throw std::invalid_argument("Unknown payout type " + std::to_string(number));
        }
        payout.Type = static_cast<PayoutType>(number);
    }
    RecordJson::Read(j, "Count", payout.Count);
}

} // namespace Norva::Features::Economy
