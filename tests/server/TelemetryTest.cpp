/*
 * Checks the endpoints for analytics events, crash reports and the remote configuration, from the
 * HTTP answer down to the stored rows. The functions at the top build valid documents, and the
 * refusal tests spoil one part at a time so that the error text can be tied to it. Stored rows are
 * read through Column, which stops the server, so a test has to finish its requests before that
 * call. The configuration tests write their own files and start a server on them.
 */
#include "ServerFixture.hpp"

#include <fstream>

namespace
{
// Builds one valid event. The default for parameters is an empty object rather than null, so the
// member has the right type even for an event without any.
Engine::OrderedJson Event(const std::string& name,
                          Engine::OrderedJson parameters = Engine::OrderedJson::object())
{
    Engine::OrderedJson event;
    event["name"] = name;
    event["loggedAt"] = 1700000000.25;
    event["parameters"] = std::move(parameters);
    event["userProperties"] = {{"locale", "de-DE"}, {"progress_level", "3"}};
    return event;
}

// Wraps the events unchecked, so a test can also pass an empty array, too many entries or a text
// in place of an event.
Engine::OrderedJson Batch(Engine::OrderedJson events)
{
    Engine::OrderedJson batch;
    batch["engine"] = "firebase_analytics";
    batch["userId"] = "telemetry-user";
    batch["appVersion"] = "0.1";
    batch["events"] = std::move(events);
    return batch;
}

// Everything but the id is fixed, so two calls with one id give the same report, as a repeated
// upload would.
Engine::OrderedJson CrashReport(const std::string& id)
{
    Engine::OrderedJson report;
    report["reportId"] = id;
    report["userId"] = "telemetry-user";
    report["appVersion"] = "0.1";
    report["kind"] = "signal";
    report["reason"] = "SIGSEGV";
    report["crashedAt"] = 1700000100;
    report["customKeys"] = {{"user_id", "telemetry-user"}, {"progress_level", "12"}};
    report["stackTrace"] = " 0# Crash() at Crash.cpp:10\n 1# main at Main.cpp:3\n";
    report["log"] = {"info: [QT4] game started", "warning: [API] GET /v0/levels failed"};
    return report;
}
} // namespace

class TelemetryTest : public ServerFixture
{
protected:
    // Stops the server before reading the database. A request after this call needs a new
    // StartServer first.
    std::vector<std::string> Column(const std::string& sql)
    {
        m_server->Stop();
        return QueryColumn(sql);
    }
    // Builds the SQL that picks one member out of a JSON column, which the two databases spell
    // differently. For "parameters" and "level_name" it gives (parameters::json->>'level_name') on
    // PostgreSQL and json_extract(parameters, '$.level_name') on SQLite.
    std::string JsonText(const std::string& column, const std::string& path) const
    {
        return OnPostgres() ? "(" + column + "::json->>'" + path + "')"
                            : "json_extract(" + column + ", '$." + path + "')";
    }
};

TEST_F(TelemetryTest, KeepsEveryEventOfABatchWithItsParametersAndUserProperties)
{
    auto status = Get("/v0/analytics/status");
    ASSERT_EQ(status->status, 200);
    EXPECT_EQ(Body(status)["maxEvents"], 100);
    // 60 * 1024 is 61440 bytes. Both limits announced here are crossed in the next test, with 101
    // events and with an oversized batch.
    EXPECT_EQ(Body(status)["maxBytes"], 60 * 1024);

    auto result = Post("/v0/analytics/events",
                       Batch({Event("level_start", {{"world", "1"}, {"level_name", "3"}}),
                              Event("level_end", {{"success", "True"}, {"score", 42}, {"ratio", 0.5}}),
                              Event("tutorial_begin")}));
    ASSERT_EQ(result->status, 201) << result->body;
    EXPECT_EQ(Body(result)["accepted"], 3);

    // Joining the columns into one text lets a single comparison check a whole row. Joining with
    // NULL gives NULL in SQL, so without COALESCE the two events that have no level_name would
    // lose their entire row.
    const auto kept =
        Column("SELECT engine || ' ' || user_id || ' ' || app_version || ' ' || name || ' ' || " +
               JsonText("user_properties", "locale") + " || ' ' || COALESCE(" +
               JsonText("parameters", "level_name") + ", '-') FROM analytics_events ORDER BY id");
    EXPECT_EQ(kept,
              (std::vector<std::string>{"firebase_analytics telemetry-user 0.1 level_start de-DE 3",
                                        "firebase_analytics telemetry-user 0.1 level_end de-DE -",
                                        "firebase_analytics telemetry-user 0.1 tutorial_begin de-DE -"}));
}

TEST_F(TelemetryTest, ABatchWithOneBadEventIsRefusedWhole)
{
    // 26 parameters, one more than the 25 that the expected error names.
    auto tooMany = Engine::OrderedJson::object();
    for (int i = 0; i < 26; ++i)
        tooMany["p" + std::to_string(i)] = i;
    // What labels a failure, and Reason is searched for within the error text rather than compared
    // whole. Events are counted from 0: in the case with a dash the valid "ok" is event 0, so
    // "use-joker" is reported as event 1. The lengths 41 and 101 and the 101 events are meant to
    // be just too many.
    struct Case
    {
        const char* What;
        Engine::OrderedJson Body;
        const char* Reason;
    } cases[] = {
        {"no engine",
         []
         {
             auto b = Batch({Event("a")});
             b.erase("engine");
             return b;
         }(),
         "missing member 'engine'"},
        {"engine not a name",
         []
         {
             auto b = Batch({Event("a")});
             b["engine"] = "fire base";
             return b;
         }(),
         "not a valid engine id"},
        {"no events", Batch(Engine::OrderedJson::array()), "member 'events' is empty"},
        {"101 events", Batch(Engine::OrderedJson(std::vector<Engine::OrderedJson>(101, Event("a")))),
         "member 'events' has too many entries"},
        {"name with a dash", Batch({Event("ok"), Event("use-joker")}), "event 1: 'name' must be a letter"},
        {"name too long", Batch({Event(std::string(41, 'a'))}), "event 0: 'name' must be a letter"},
        {"no moment",
         []
         {
             auto e = Event("a");
             e.erase("loggedAt");
             return Batch({e});
         }(),
         "'loggedAt' must be"},
        {"a nested value", Batch({Event("a", {{"items", {1, 2}}})}), "parameters 'items' must be a text"},
        {"a long text", Batch({Event("a", {{"t", std::string(101, 'x')}})}), "parameters 't' must be a text"},
        {"26 parameters", Batch({Event("a", tooMany)}), "parameters has more than 25 entries"},
        {"a bad property name",
         []
         {
             auto e = Event("a");
             e["userProperties"] = {{"9lives", "x"}};
             return Batch({e});
         }(),
         "userProperties name '9lives' is not a valid name"},
        {"an event that is a text", Batch({"level_start"}), "event 0: must be an object"},
    };
    for (const auto& c : cases)
    {
        auto result = Post("/v0/analytics/events", c.Body);
        ASSERT_TRUE(result) << c.What;
        EXPECT_EQ(result->status, 400) << c.What << ": " << result->body;
        EXPECT_NE(Body(result).value("error", "").find(c.Reason), std::string::npos)
            << c.What << ": " << result->body;
    }
    // Larger than a batch may be, though within the protocol's body limit.
    std::vector<Engine::OrderedJson> big(84, Event("a", {{"t", std::string(100, 'x')},
                                                         {"u", std::string(100, 'y')},
                                                         {"v", std::string(100, 'z')},
                                                         {"w", std::string(100, 'w')},
                                                         {"x", std::string(100, 'v')},
                                                         {"y", std::string(100, 'u')}}));
    // 84 events stay under the limit of 100, so size alone decides. Their six texts of 100
    // characters make 84 * 600 = 50400, and names, braces and the fixed members bring the batch
    // above 61440.
    const auto bigBatch = Batch(Engine::OrderedJson(big));
    // These two checks keep the case honest if Event changes: a smaller batch would simply be
    // accepted, and a larger one would run into the protocol's own limit instead.
    ASSERT_GT(bigBatch.dump().size(), 60u * 1024u);
    ASSERT_LT(bigBatch.dump().size(), 64u * 1024u);
    auto result = Post("/v0/analytics/events", bigBatch);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 413) << result->body;
    // Zero rows after all the refused batches, including the one whose first event was valid: a
    // batch is stored as a whole or not at all.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM analytics_events"), (std::vector<std::string>{"0"}));
}

TEST_F(TelemetryTest, ACrashReportIsKeptOnceEvenWhenItsUploadIsSentAgain)
{
    auto first = Post("/v0/crashes", CrashReport("5e1c7f0a-report"));
    ASSERT_EQ(first->status, 201) << first->body;
    // The game sends it again when the first answer did not reach it.
    EXPECT_EQ(Post("/v0/crashes", CrashReport("5e1c7f0a-report"))->status, 200);
    EXPECT_EQ(Post("/v0/crashes", CrashReport("another-report"))->status, 201);

    // A null Value stands for taking the member out; any other Value replaces it. The 65 log lines
    // and the 32 * 1024 + 1 = 32769 characters are each one over a limit.
    struct Case
    {
        const char* Member;
        Engine::OrderedJson Value;
        const char* Reason;
    } cases[] = {
        {"reportId", nullptr, "missing member 'reportId'"},
        {"kind", "panic", "member 'kind' must be"},
        {"crashedAt", -1, "member 'crashedAt' is out of range"},
        {"log", Engine::OrderedJson(std::vector<std::string>(65, "line")),
         "member 'log' must be an array of at most 64"},
        {"customKeys", {{"user_id", 7}}, "member 'customKeys' must map"},
        {"stackTrace", std::string(32 * 1024 + 1, 'x'), "member 'stackTrace'"},
    };
    for (const auto& c : cases)
    {
        // Each case starts from a fresh valid report, so the fault of one cannot cause the refusal
        // of the next.
        auto report = CrashReport("refused");
        if (c.Value.is_null())
            report.erase(c.Member);
        else
            report[c.Member] = c.Value;
        auto result = Post("/v0/crashes", report);
        ASSERT_TRUE(result) << c.Member;
        EXPECT_EQ(result->status, 400) << c.Member << ": " << result->body;
        EXPECT_NE(Body(result).value("error", "").find(c.Reason), std::string::npos) << result->body;
    }

    const auto kept = Column("SELECT report_id || ' ' || kind || ' ' || reason || ' ' || " +
                             JsonText("body", "stackTrace") + " FROM crash_reports ORDER BY id");
    // Three accepted uploads under two ids make two rows, and the refused reports make none.
    ASSERT_EQ(kept.size(), 2u);
    // rfind with position 0 tests for a beginning without searching further. The two blanks after
    // SIGSEGV are intended: one joins the columns, the other is the first character of the stack
    // trace.
    EXPECT_EQ(kept[0].rfind("5e1c7f0a-report signal SIGSEGV  0# Crash()", 0), 0u) << kept[0];
    EXPECT_EQ(kept[1].rfind("another-report ", 0), 0u) << kept[1];
}

TEST_F(TelemetryTest, ServesTheRemoteConfigurationItWasGiven)
{
    // The shipped file: the game's own defaults, less the addresses each build sets for itself.
    auto shipped = Get("/v0/config");
    ASSERT_EQ(shipped->status, 200);
    EXPECT_EQ(Body(shipped)["values"]["misc_apprating_level_threshold"], 15);
    EXPECT_EQ(Body(shipped)["values"]["content_version_id"], "1");
    EXPECT_FALSE(Body(shipped)["values"].contains("legal_tos_url"));

    {
        // The inner block closes the file, so its text is fully written before the server reads
        // it.
        std::ofstream file(m_dir / "config.json");
        file
            << R"({"game_tutorial_level_threshold": 4, "legal_tos_url": "https://example.org/tos", "x_ratio": 0.25})";
    }
    auto options = DefaultOptions();
    options.ExtraArguments.insert(options.ExtraArguments.end(),
                                  {"--config", (m_dir / "config.json").string()});
    StartServer(options);
    auto served = Get("/v0/config");
    ASSERT_EQ(served->status, 200);
    // The body is compared as text, which also fixes the order of the keys to that of the file and
    // rules out added blanks.
    EXPECT_EQ(
        served->body,
        R"({"values":{"game_tutorial_level_threshold":4,"legal_tos_url":"https://example.org/tos","x_ratio":0.25}})");
}

TEST_F(TelemetryTest, RefusesToStartOnARemoteConfigurationItCannotServe)
{
    struct Case
    {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"{\"a\": ", "not JSON"},
        {"[1, 2]", "must be an object"},
        {R"({"Key": 1})", "key 'Key' must be"},
        {R"({"list": [1]})", "the value of 'list' must be"},
        {R"({"nothing": null})", "the value of 'nothing' must be"},
    };
    for (const auto& c : cases)
    {
        {
            // Opening the file for writing empties it, so each case leaves only its own text under
            // the same name.
            std::ofstream file(m_dir / "bad-config.json");
            file << c.Text;
        }
        std::string errors;
        // Uses a database of its own, other.db, apart from the one the fixture's server works on.
        EXPECT_EQ(Backend::ServerProcess::RunToExit(TUMBLE_SERVER_BINARY,
                                                    {"--port", "0", "--db", (m_dir / "other.db").string(),
                                                     "--token", "t", "--checksum-key", CT_KEY, "--config",
                                                     (m_dir / "bad-config.json").string()},
                                                    errors),
                  2)
            << c.Text;
        EXPECT_NE(errors.find(c.Message), std::string::npos) << errors;
    }
    std::string errors;
    // A file that is absent is reported differently from one that can be read but not served.
    EXPECT_EQ(Backend::ServerProcess::RunToExit(TUMBLE_SERVER_BINARY,
                                                {"--port", "0", "--db", (m_dir / "other.db").string(),
                                                 "--token", "t", "--checksum-key", CT_KEY, "--config",
                                                 (m_dir / "missing.json").string()},
                                                errors),
              2);
    EXPECT_NE(errors.find("cannot read the remote configuration"), std::string::npos) << errors;
}

// A store of the schema before telemetry gains the new tables and keeps what it held.
TEST_F(TelemetryTest, AStoreOfTheSchemaBeforeTelemetryIsMigratedWithItsPlayers)
{
    CreatePlayer("old-player");
    m_server->Stop();
    // Puts the store back to version 2 by hand. The tables and the version record have to go
    // together: with version 3 still recorded, the next start would see nothing to migrate.
    ExecuteSql("DROP TABLE analytics_events");
    ExecuteSql("DROP TABLE crash_reports");
    ExecuteSql(OnPostgres() ? "DELETE FROM schema_migrations WHERE version = 3" : "PRAGMA user_version = 2");
    StartServer(DefaultOptions());
    EXPECT_EQ(Post("/v0/analytics/events", Batch({Event("level_up")}))->status, 201);
    EXPECT_EQ(Post("/v0/crashes", CrashReport("after-migration"))->status, 201);
    EXPECT_EQ(Get("/v0/players/old-player")->status, 200);
    // The row is in a table that was dropped above, so the start must have created it again.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM analytics_events"), (std::vector<std::string>{"1"}));
}
