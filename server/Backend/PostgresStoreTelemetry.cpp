/*
 * Writes client telemetry to PostgreSQL: analytics events as one row each with a shared receive
 * time, and crash reports stored once per report id. Both methods do their inserts in a callback
 * given to PostgresDatabase::Write.
 */
#include "Backend/PostgresDatabase.hpp"
#include "Backend/PostgresStore.hpp"

namespace Backend
{

void PostgresStore::AddAnalyticsEvents(const AnalyticsBatch& batch, std::int64_t now)
{
    m_database.Write(
        [&](PostgresConnection& db)
        {
            for (const auto& event : batch.Events)
            {
                db.Prepare("INSERT INTO analytics_events(engine, user_id, app_version, name, logged_at, "
                           "parameters, user_properties, received_at) VALUES($1, $2, $3, $4, $5, $6, $7, $8)",
                           batch.Engine, batch.UserId, batch.AppVersion, event.Name, event.LoggedAt,
                           event.Parameters, event.UserProperties, now);
            }
        });
}

bool PostgresStore::AddCrashReport(const CrashReportRecord& r, std::int64_t now)
{
    bool added = false;
    m_database.Write(
        [&](PostgresConnection& db)
        {
            // For a report id already stored, DO NOTHING inserts no row and RETURNING yields none,
            // so Step finds nothing and the caller gets false: sending a report twice adds no
            // second row.
            auto row = db.Prepare(
                "INSERT INTO crash_reports(report_id, user_id, app_version, kind, reason, crashed_at, body, "
                "received_at) VALUES($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT(report_id) DO NOTHING "
                "RETURNING id",
                r.ReportId, r.UserId, r.AppVersion, r.Kind, r.Reason, r.CrashedAt, r.Body, now);
            added = row.Step();
        });
    return added;
}

} // namespace Backend
