/*
 * Converts payout types to and from their names, with a name's position in CT_PAYOUT_TYPE_NAMES
 * serving as the type's number.
 */
#include "Features/Economy/PayoutType.hpp"

#include "Engine/Core/Log.hpp"

namespace Norva::Features::Economy
{

std::string ToString(PayoutType type)
{
    const auto index = static_cast<std::int32_t>(type);
    if (index >= 0 && index < static_cast<std::int32_t>(CT_PAYOUT_TYPE_NAMES.size()))
    {
        return std::string(CT_PAYOUT_TYPE_NAMES[static_cast<std::size_t>(index)]);
    }
    return std::to_string(index);
}

bool IsKnownPayoutType(PayoutType type)
{
    // A new type counts as known only once its name is in the table, so enum and table must grow
    // together and in the same order.
    const auto index = static_cast<std::int32_t>(type);
    return index >= 0 && index < static_cast<std::int32_t>(CT_PAYOUT_TYPE_NAMES.size());
}

bool TryParsePayoutType(std::string_view name, std::optional<PayoutType>& out, std::string* error)
{
    out.reset();
    for (std::size_t i = 0; i < CT_PAYOUT_TYPE_NAMES.size(); ++i)
    {
        // Case matters here, unlike in CurrencyExtensions::TryParse: "coins" is refused.
        if (CT_PAYOUT_TYPE_NAMES[i] == name)
        {
            out = static_cast<PayoutType>(i);
            return true;
        }
    }
    if (error)
    {
        *error = Engine::Format("Unknown payout type '{0}'", name);
    }
    return false;
}

} // namespace Norva::Features::Economy
