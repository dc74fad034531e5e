// The game as ./play runs it, headless against a real tumble-server: what reaches the server of the
// levels the bot plays, with the player's analytics consent given and refused, and the crash report
// a crashed run left behind.

#include "Engine/Core/CrashContext.hpp"
#include "Engine/Platform/CrashHandler.hpp"
#include "Engine/Platform/CrashReportFolder.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Storage/PrefStorage.hpp"
#include "Storage/PrefStorageKeys.hpp"
#include "Support/ServerProcess.hpp"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sqlite3.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr const char* CT_TOKEN = "tok-telemetry-run-41";
constexpr const char* CT_CHECKSUM_KEY = "8899aabbccddeeff0011223344556677";

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives the first column of each result row as text, in the query's order. A failure becomes a row
// too, such as "SQL error: ...", so a comparison with the expected list fails and shows the reason
// instead of an empty result.
std::vector<std::string> Column(const std::filesystem::path& db, const std::string& sql)
{
    std::vector<std::string> out;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return {"cannot open"};
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        out.push_back(std::string("SQL error: ") + sqlite3_errmsg(handle));
    // After a failed prepare the statement is still null: the loop is skipped, and finalizing null
    // does nothing.
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW)
    {
        const auto* text = sqlite3_column_text(statement, 0);
        out.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "NULL");
    }
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return out;
}

// Dies with SIGSEGV, the reason the tests look for in crash_reports: address 16 lies in the first
// page, which Linux leaves unmapped for a normal process. volatile keeps the write from being
// optimised away, and noinline keeps the function a stack frame of its own.
[[gnu::noinline]] void TumbleRunProbeCrash()
{
    volatile int* nowhere = reinterpret_cast<int*>(std::uintptr_t{16});
    *nowhere = 1;
}

// The report an earlier, crashed run of the game left in its data folder.
void LeaveACrashReport(const std::filesystem::path& data)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        std::string error;
        // The statuses 90 and 91 are normal exits, so either one fails the WIFSIGNALED check
        // below. _exit ends the child without running the test program's exit handlers, which the
        // fork copied into it.
        if (!Engine::Platform::CrashHandler::TryInstall(data / Engine::Platform::CrashReportFolder::CT_FOLDER,
                                                        error))
            ::_exit(90);
        Engine::CrashContext::SetUserId("earlier-run");
        TumbleRunProbeCrash();
        ::_exit(91);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The handler must still let the signal end the process once the report is written. CT_FOLDER
    // has to name "crashes", as the reports are looked up under that literal here and in the
    // tests.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(Engine::Platform::CrashReportFolder::PendingReports(data / "crashes").size(), 1u);
}

struct GameRun
{
    // The raw wait status from pclose, to be taken apart with WIFEXITED and WEXITSTATUS. It stays
    // -1 if popen could not start the command, and then WIFEXITED is false.
    int Status = -1;
    std::string Output;
    std::string Log;
};

// Gives each test a folder of its own, with the server's database at the top and the game's data
// in game/, so nothing carries over between tests.
class TelemetryRunTest : public ::testing::Test
{
protected:
    TelemetryRunTest()
    {
        std::random_device device;
        m_dir = std::filesystem::temp_directory_path() / ("tumble-telemetry-run-" + std::to_string(device()));
        std::filesystem::create_directories(m_dir / "game");
        Backend::ServerProcessOptions options;
        options.Binary = TUMBLE_SERVER_BINARY;
        options.Database = (m_dir / "server.db").string();
        options.Token = CT_TOKEN;
        options.ChecksumKey = CT_CHECKSUM_KEY;
        options.SecretsInEnvironment = true;
        // Comes before settings.json is written, because the game's api_url needs the port of the
        // running server.
        m_server = std::make_unique<Backend::ServerProcess>(options);
        std::ofstream(m_dir / "game" / "settings.json")
            << "{\"api_url\": \"http://127.0.0.1:" << m_server->Port() << "\", \"api_token\": \"" << CT_TOKEN
            << "\", \"checksum_key\": \"" << CT_CHECKSUM_KEY
            << "\", \"attribution_app_token\": \"run-app\", \"attribution_level_complete_token\": "
               "\"run-level\"}\n";
    }
    ~TelemetryRunTest() override
    {
        // The server goes first, since its database lies in the folder being removed.
        m_server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // Runs the game to its end as a separate process and collects what it wrote: stdout through
    // the pipe, stderr through a file, so that warnings can be checked apart from the normal
    // output.
    GameRun Play(int levels)
    {
        GameRun run;
        const std::string command = std::string(TUMBLE_GAME_BINARY) + " --headless --autoplay --levels " +
                                    std::to_string(levels) + " --data-dir '" + (m_dir / "game").string() +
                                    "' 2>'" + (m_dir / "game.log").string() + "'";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr)
            return run;
        std::array<char, 512> buffer{};
        // Reads until the game closes its stdout. A line longer than 511 characters arrives in
        // pieces and is joined again by the appending.
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
            run.Output += buffer.data();
        // pclose waits for the game to exit, so game.log is complete when it is read next.
        run.Status = ::pclose(pipe);
        run.Log = ReadFile(m_dir / "game.log");
        return run;
    }
    std::vector<std::string> Events(const std::string& engine)
    {
        // Each event becomes its name and a level: level_name if present, otherwise level,
        // otherwise "-". An event with level 2 gives "level_end 2", one with neither gives
        // "attribution_session -".
        return Column(m_dir / "server.db",
                      "SELECT name || ' ' || COALESCE(json_extract(parameters, '$.level_name'), "
                      "json_extract(parameters, '$.level'), '-') FROM analytics_events WHERE "
                      "engine = '" +
                          engine + "' ORDER BY id");
    }

    std::filesystem::path m_dir;
    std::unique_ptr<Backend::ServerProcess> m_server;
};

TEST_F(TelemetryRunTest, AutoplayedLevelsAndAnEarlierCrashReachTheServer)
{
    LeaveACrashReport(m_dir / "game");
    const GameRun run = Play(3);
    ASSERT_TRUE(WIFEXITED(run.Status) && WEXITSTATUS(run.Status) == 0) << run.Output << run.Log;
    EXPECT_NE(run.Output.find("Autoplay: 3 levels, 3 won"), std::string::npos) << run.Output;
    EXPECT_EQ(run.Log.find("warning: "), std::string::npos) << run.Log;
    EXPECT_EQ(run.Log.find("error: "), std::string::npos) << run.Log;
    EXPECT_EQ(run.Log.find(CT_TOKEN), std::string::npos);

    // The levels' own events, in order (the bot may also spend coins or take a joker on the way).
    std::vector<std::string> levels;
    for (const std::string& event : Events("firebase_analytics"))
        if (event.rfind("level_", 0) == 0)
            levels.push_back(event);
    EXPECT_EQ(levels, (std::vector<std::string>{"level_start 1", "level_end 1", "level_start 2",
                                                "level_end 2", "level_start 3", "level_end 3"}));
    // DISTINCT folds the three level_end rows into one when they agree, so a single "True 1" means
    // success and world 1 for all of them. A row lacking either value would add "NULL", because ||
    // with NULL is NULL.
    EXPECT_EQ(
        Column(m_dir / "server.db",
               "SELECT DISTINCT json_extract(parameters, '$.success') || ' ' || json_extract(parameters, "
               "'$.world') FROM analytics_events WHERE name = 'level_end'"),
        (std::vector<std::string>{"True 1"}));
    // Not filtered, so one extra or missing attribution event fails: the session and the push
    // token come once, before the first level.
    EXPECT_EQ(Events("attribution"),
              (std::vector<std::string>{"attribution_session -", "attribution_push_token -",
                                        "attribution_level_complete 1", "attribution_level_complete 2",
                                        "attribution_level_complete 3"}));
    // The journal engine keeps its own copy in the data folder.
    std::ifstream journal(m_dir / "game" / "analytics" / "game_analytics.jsonl");
    std::vector<std::string> progression;
    // One JSON object per line. If the file is missing, the loop does nothing and the comparison
    // below fails on an empty list.
    for (std::string line; std::getline(journal, line);)
    {
        const auto event = nlohmann::json::parse(line);
        if (event["category"] == "progression")
            progression.push_back(event["status"].get<std::string>() + " " +
                                  event["parts"][1].get<std::string>());
    }
    EXPECT_EQ(progression, (std::vector<std::string>{"start 1", "complete 1", "start 2", "complete 2",
                                                     "start 3", "complete 3"}));

    // The earlier run's crash went up and is gone from the folder; the push token rode on the player record.
    EXPECT_EQ(Column(m_dir / "server.db", "SELECT user_id || ' ' || reason FROM crash_reports"),
              (std::vector<std::string>{"earlier-run SIGSEGV"}));
    EXPECT_TRUE(Engine::Platform::CrashReportFolder::PendingReports(m_dir / "game" / "crashes").empty());
    EXPECT_EQ(Column(m_dir / "server.db", "SELECT length(registration_token) FROM players"),
              (std::vector<std::string>{"32"}));
}

// The game's only consent answer is the start-up popup's accept, so a refusal in the save (left by
// an older version, or edited) is asked again before anything is collected: the earlier run's report
// waits for the answer instead of being deleted for the refusal, and goes once the player accepts.
TEST_F(TelemetryRunTest, ARefusalInTheSaveIsAskedAgainBeforeAnythingIsCollectedOrDeleted)
{
    LeaveACrashReport(m_dir / "game");
    {
        // The store's scope ends before Play, as the game is another process working on the same
        // folder.
        Engine::ScopedPreferenceStore save(m_dir / "game");
        Keel::Storage::PrefStorage::SetObject(Keel::Storage::PrefStorageKeys::PF_PRIVACY_ADS_CONSENT,
                                              Keel::Storage::Consent::Agree);
        Keel::Storage::PrefStorage::SetObject(Keel::Storage::PrefStorageKeys::PF_PRIVACY_ANALYTICS_CONSENT,
                                              Keel::Storage::Consent::Disagree);
    }
    const GameRun run = Play(2);
    ASSERT_TRUE(WIFEXITED(run.Status) && WEXITSTATUS(run.Status) == 0) << run.Output << run.Log;
    EXPECT_NE(run.Output.find("Autoplay: 2 levels, 2 won"), std::string::npos) << run.Output;
    EXPECT_EQ(run.Log.find("warning: "), std::string::npos) << run.Log;
    {
        // Opened again after the game has exited, to read the answer the game itself saved over
        // Disagree.
        Engine::ScopedPreferenceStore save(m_dir / "game");
        EXPECT_EQ(Keel::Storage::PrefStorage::GetObject(
                      Keel::Storage::PrefStorageKeys::PF_PRIVACY_ANALYTICS_CONSENT),
                  Keel::Storage::Consent::Agree);
    }
    EXPECT_EQ(Column(m_dir / "server.db", "SELECT user_id || ' ' || reason FROM crash_reports"),
              (std::vector<std::string>{"earlier-run SIGSEGV"}));
    EXPECT_TRUE(Engine::Platform::CrashReportFolder::PendingReports(m_dir / "game" / "crashes").empty());
    // Not filtered by prefix as in the test above, so another event from this engine, even one not
    // about levels, fails it.
    EXPECT_EQ(Events("firebase_analytics"),
              (std::vector<std::string>{"level_start 1", "level_end 1", "level_start 2", "level_end 2"}));
    EXPECT_EQ(Column(m_dir / "server.db", "SELECT COUNT(*) FROM scores"), (std::vector<std::string>{"2"}));
}

} // namespace
