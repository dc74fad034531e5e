/*
 * Passes the analytics engines' status check and event batches on to the backend client, and folds
 * its separate success and error callbacks into the single Answer the engines expect.
 */
#include "Appendix/BackendAnalyticsUplink.hpp"

#include "Appendix/API.hpp"

namespace SW::Appendix
{
namespace
{
// Each handler holds its own copy of the callback, so both outlive the caller's frame. The success
// callback brings no status code, so 200 is filled in; a failure carries the code and message with
// an empty body. An empty callback is skipped.
std::pair<API::ResultCallback<std::string>, API::ErrorCallback>
Handlers(const Keel::Analytics::IAnalyticsUplink::AnswerCallback& onAnswer)
{
    using Answer = Keel::Analytics::IAnalyticsUplink::Answer;
    return {[onAnswer](const std::string& body)
            {
                if (onAnswer)
                    onAnswer(Answer{true, 200, std::string(), body});
            },
            [onAnswer](std::int64_t code, const std::string& message)
            {
                if (onAnswer)
                    onAnswer(Answer{false, code, message, std::string()});
            }};
}
} // namespace

bool BackendAnalyticsUplink::IsConfigured() const
{
    return !API::IsOffline();
}

void BackendAnalyticsUplink::CheckService(AnswerCallback onAnswer)
{
    auto [onSuccess, onError] = Handlers(onAnswer);
    API::Instance().Telemetry_Get("analytics/status", std::move(onSuccess), std::move(onError));
}

void BackendAnalyticsUplink::SendBatch(const std::string& body, AnswerCallback onAnswer)
{
    auto [onSuccess, onError] = Handlers(onAnswer);
    API::Instance().Telemetry_Post("analytics/events", body, std::move(onSuccess), std::move(onError));
}

} // namespace SW::Appendix
