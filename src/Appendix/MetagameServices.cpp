/*
 * Wires feature code to its providers: Install sets up the special item generation and routes the
 * timed combo payout to the weekly challenge ledger, and Uninstall undoes both.
 */
#include "Appendix/MetagameServices.hpp"

#include "Appendix/SpecialItemGeneration.hpp"
#include "Features/Economy/PayoutProvider.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"

namespace SW::Appendix
{
using Norva::Features::Economy::Payout;
using Norva::Features::Economy::PayoutProvider;
using Norva::Features::Economy::PayoutType;
using Norva::Features::Metagameplay::WeeklyChallengeLedger;

void MetagameServices::Install()
{
    SpecialItemGeneration::Install();
    // Only the payout's duration matters here; the notify flag and both labels are ignored.
    PayoutProvider::Instance().SetHandler(
        PayoutType::LimitedTimeSpecialItemCombo,
        [](const Payout& payout, bool, std::string_view, std::string_view)
        { WeeklyChallengeLedger::EnableSpecialItemCombo(payout.Duration()); });
}

void MetagameServices::Uninstall()
{
    SpecialItemGeneration::Uninstall();
    // Must name the same payout type as Install, or the combo handler would stay registered.
    PayoutProvider::Instance().SetHandler(PayoutType::LimitedTimeSpecialItemCombo, nullptr);
}

} // namespace SW::Appendix
