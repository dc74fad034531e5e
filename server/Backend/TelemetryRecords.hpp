#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Backend
{

// One event of the game's analytics or attribution engines, as it is kept.
struct AnalyticsEventRecord
{
    std::string Name;
    // The moment the game logged it, Unix seconds with the fraction (the game's clock, not ours).
    double LoggedAt = 0.0;
    // JSON object texts.
    std::string Parameters = "{}";
    std::string UserProperties = "{}";
};

// What one POST /v0/analytics/events carries.
struct AnalyticsBatch
{
    std::string Engine;
    std::string UserId;
    std::string AppVersion;
    std::vector<AnalyticsEventRecord> Events;
};

// One crash report of the game, as the game wrote it after the crash.
struct CrashReportRecord
{
    // Chosen by the game, so that an upload whose answer was lost can be sent again harmlessly.
    std::string ReportId;
    std::string UserId;
    std::string AppVersion;
    // "signal" or "exception".
    std::string Kind;
    // The signal's name or the exception's text.
    std::string Reason;
    std::int64_t CrashedAt = 0;
    // The whole report as JSON text.
    std::string Body;
};

} // namespace Backend
