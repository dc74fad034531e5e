#pragma once

namespace SW::Appendix
{

// Connects the ledgers to the services below them, once at start-up (the app and the tools): the
// level generator's special items and the weekly combo payout.
class MetagameServices
{
public:
    static void Install();
    static void Uninstall();
};

} // namespace SW::Appendix
