/*
 * Stores analytics batches and crash reports, each call in one write transaction. Events are plain
 * inserts, so a batch sent twice is stored twice, while crash reports are told apart by their id.
 */
#include "Backend/SqliteStore.hpp"

namespace Backend
{

void SqliteStore::AddAnalyticsEvents(const AnalyticsBatch& batch, std::int64_t now)
{
    // One transaction around the loop keeps the batch whole; an empty batch inserts nothing.
    m_database.Write(
        [&](Connection& db)
        {
            for (const auto& event : batch.Events)
            {
                db.Prepare("INSERT INTO analytics_events(engine, user_id, app_version, name, logged_at, "
                           "parameters, user_properties, received_at) VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
                           batch.Engine, batch.UserId, batch.AppVersion, event.Name, event.LoggedAt,
                           event.Parameters, event.UserProperties, now)
                    .Run();
            }
        });
}

bool SqliteStore::AddCrashReport(const CrashReportRecord& r, std::int64_t now)
{
    bool added = false;
    m_database.Write(
        [&](Connection& db)
        {
            db.Prepare("INSERT INTO crash_reports(report_id, user_id, app_version, kind, reason, crashed_at, "
                       "body, received_at) VALUES(?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(report_id) DO NOTHING",
                       r.ReportId, r.UserId, r.AppVersion, r.Kind, r.Reason, r.CrashedAt, r.Body, now)
                .Run();
            // The insert changes one row for a new id and none for a known one, so this must
            // directly follow it.
            added = db.Changes() == 1;
        });
    return added;
}

} // namespace Backend
