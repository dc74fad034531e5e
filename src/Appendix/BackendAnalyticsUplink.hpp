#pragma once

#include "Analytics/IAnalyticsUplink.hpp"

namespace SW::Appendix
{

// The analytics engines' way to the game's backend, through the one backend client: GET
// /v0/analytics/status for the start-up check, POST /v0/analytics/events for each batch. Answers
// arrive in API::Pump, on the main thread.
class BackendAnalyticsUplink final : public Keel::Analytics::IAnalyticsUplink
{
public:
    bool IsConfigured() const override;
    void CheckService(AnswerCallback onAnswer) override;
    void SendBatch(const std::string& body, AnswerCallback onAnswer) override;
};

} // namespace SW::Appendix
