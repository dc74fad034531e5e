/*
 * Gives each test a running server process on a database of its own, an HTTP client for it, and
 * direct SQL access to the same store. SetUp picks the store, fills m_database and starts the
 * server; requests then go through m_client, while the SQL helpers open their own short connection
 * beside the server. An empty m_postgresDatabase means SQLite, and both the SQL helpers and the
 * teardown choose by it. Failures in the helpers are recorded in the running test rather than
 * thrown.
 */
#include "ServerFixture.hpp"

#include "Engine/Core/Crypto.hpp"

#include <atomic>
#include <chrono>
#include <fstream>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sstream>
#include <stdlib.h>
#include <unistd.h>

void ServerFixture::SetUp()
{
    // mkdtemp overwrites the six X in place, so the pattern must be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/tumble-server-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    m_database = (m_dir / "server.db").string();
    if (const std::string admin = PostgresAdminUrl(); !admin.empty())
    {
        // The process id keeps parallel test processes apart and the counter keeps tests within
        // one process apart: the first test of process 4242 gets tumble_test_4242_1.
        static std::atomic<int> counter{0};
        m_postgresDatabase = "tumble_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        ExecuteOn(admin, "CREATE DATABASE " + m_postgresDatabase);
        // Keeps the admin URL up to its last slash and swaps the database name behind it, so
        // ".../postgres" becomes ".../tumble_test_4242_1". This replaces the SQLite path set
        // above.
        m_database = admin.substr(0, admin.rfind('/') + 1) + m_postgresDatabase;
    }
    StartServer(DefaultOptions());
}

void ServerFixture::TearDown()
{
    m_client.reset();
    m_server.reset();
    if (OnPostgres())
    {
        // FORCE ends sessions that are still open on the database; a plain DROP DATABASE fails
        // while one exists.
        ExecuteOn(PostgresAdminUrl(), "DROP DATABASE IF EXISTS " + m_postgresDatabase + " WITH (FORCE)");
    }
    // The overload with an error code does not throw, so a directory that cannot be removed does
    // not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

Backend::ServerProcessOptions ServerFixture::DefaultOptions() const
{
    Backend::ServerProcessOptions options;
    options.Binary = TUMBLE_SERVER_BINARY;
    options.Database = m_database;
    options.Token = CT_TOKEN;
    options.ChecksumKey = CT_KEY;
    options.LogFile = (m_dir / "server.log").string();
    options.ExtraArguments = {"--threads", "8"};
    return options;
}

void ServerFixture::StartServer(Backend::ServerProcessOptions options)
{
    // Both old objects go first; assigning the new server directly would construct it while the
    // old one still existed. The client is rebuilt because the new process can listen on another
    // port.
    m_client.reset();
    m_server.reset();
    m_server = std::make_unique<Backend::ServerProcess>(options);
    m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server->Port());
    m_client->set_connection_timeout(5);
    m_client->set_read_timeout(10);
}

namespace
{
// Runs fixed SQL on a PostgreSQL database; the first column of every row.
std::vector<std::string> RunOnPostgres(const std::string& url, const std::string& sql)
{
    std::vector<std::string> out;
    // libpq hands back a connection object even when connecting fails, so the failure path must
    // also call PQfinish, and must read the error message before that.
    PGconn* db = PQconnectdb(url.c_str());
    if (PQstatus(db) != CONNECTION_OK)
    {
        ADD_FAILURE() << "cannot connect to the test cluster: " << PQerrorMessage(db);
        PQfinish(db);
        return out;
    }
    PGresult* result = PQexec(db, sql.c_str());
    const auto status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    {
        ADD_FAILURE() << sql << ": " << PQresultErrorMessage(result);
    }
    // Only a result with tuples is read; a plain command gives an empty vector. A NULL value
    // arrives as an empty string.
    for (int row = 0; status == PGRES_TUPLES_OK && row < PQntuples(result); ++row)
    {
        out.emplace_back(PQgetvalue(result, row, 0));
    }
    PQclear(result);
    PQfinish(db);
    return out;
}

std::vector<std::string> RunOnSqlite(const std::string& path, const std::string& sql)
{
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new, empty database that
    // would hide a wrong path.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    {
        ADD_FAILURE() << "cannot open " << path;
        sqlite3_close(db);
        return out;
    }
    // The server may hold a lock on the file, so wait up to five seconds before giving up with a
    // busy error.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* statement = nullptr;
    // SQLite compiles just the first statement of the text, so pass one statement per call. On an
    // error the statement stays null, which skips the loop and makes the finalize call harmless.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
    {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    }
    int rc = SQLITE_DONE;
    while (statement && (rc = sqlite3_step(statement)) == SQLITE_ROW)
    {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        // A NULL column comes as a null pointer and becomes "", matching what the PostgreSQL path
        // returns.
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    if (statement && rc != SQLITE_DONE)
    {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}
} // namespace

void ServerFixture::ExecuteOn(const std::string& url, const std::string& sql)
{
    RunOnPostgres(url, sql);
}

std::string ServerFixture::PostgresAdminUrl()
{
    const char* state = std::getenv("TUMBLE_TEST_POSTGRES");
    if (!state || !*state)
    {
        return {};
    }
    // The variable names a directory, and the URL is the first line of the file "url" in it.
    std::ifstream in(std::filesystem::path(state) / "url");
    std::string url;
    std::getline(in, url);
    // A set variable without a URL marks the test as failed, so that it cannot pass unnoticed on
    // SQLite.
    if (url.empty())
    {
        ADD_FAILURE() << "TUMBLE_TEST_POSTGRES is set but " << state << "/url holds no cluster URL";
    }
    return url;
}

std::vector<std::string> ServerFixture::QueryColumn(const std::string& sql)
{
    return OnPostgres() ? RunOnPostgres(m_database, sql) : RunOnSqlite(m_database, sql);
}

void ServerFixture::ExecuteSql(const std::string& sql)
{
    QueryColumn(sql);
}

std::string ServerFixture::LogText() const
{
    std::ifstream in(m_dir / "server.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

httplib::Result ServerFixture::Get(const std::string& path, std::optional<std::string> token)
{
    httplib::Headers headers;
    // An absent token sends no header at all, while an empty one still sends "Bearer " with
    // nothing behind it.
    if (token)
    {
        headers.emplace("Authorization", "Bearer " + *token);
    }
    return m_client->Get(path.c_str(), headers);
}

httplib::Result ServerFixture::Post(const std::string& path, const std::string& body,
                                    std::optional<std::string> token)
{
    httplib::Headers headers;
    if (token)
    {
        headers.emplace("Authorization", "Bearer " + *token);
    }
    return m_client->Post(path.c_str(), headers, body, "application/json");
}

Engine::OrderedJson ServerFixture::Body(const httplib::Result& result)
{
    Engine::OrderedJson out;
    if (!result || !Engine::JsonUtil::TryParse(result->body, out))
    {
        ADD_FAILURE() << "no JSON answer: " << (result ? result->body : httplib::to_string(result.error()));
    }
    return out;
}

std::string ServerFixture::Checksum(std::int64_t timestamp, const std::string& hexKey)
{
    Engine::Bytes key;
    // Two digits make one byte, so "0a1f" gives 10 and 31. A last digit without a partner is
    // ignored, and stoi throws on text that is not hexadecimal.
    for (std::size_t i = 0; i + 1 < hexKey.size(); i += 2)
    {
        key.push_back(static_cast<std::uint8_t>(std::stoi(hexKey.substr(i, 2), nullptr, 16)));
    }
    const std::string text = std::to_string(timestamp);
    return Engine::Crypto::Base64Encode(Engine::Crypto::AesEncrypt(
        Engine::Bytes(text.begin(), text.end()), key, Engine::CipherMode::ECB, Engine::PaddingMode::PKCS7));
}

std::int64_t ServerFixture::Now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void ServerFixture::CreatePlayer(const std::string& userId, const std::string& name,
                                 const std::string& country)
{
    Engine::OrderedJson body = {
        {"userId", userId}, {"lang", "fr"}, {"country", country},       {"name", name},
        {"idfa", ""},       {"idfv", ""},   {"gaid", "gaid-" + userId}, {"registrationToken", ""}};
    auto result = Post("/v0/players", body);
    ASSERT_TRUE(result);
    // ASSERT returns from this helper alone; the calling test runs on with the failure recorded.
    ASSERT_TRUE(result->status == 201 || result->status == 200) << result->body;
}

int ServerFixture::PostScore(const std::string& userId, std::int64_t score, std::int64_t level,
                             const std::string& country, std::optional<std::int64_t> timestamp)
{
    // Without a given timestamp, the first call uses 250 seconds ago, the second 249, and so on,
    // so quick posts in a row get different checksums. A given timestamp leaves the counter alone.
    const std::int64_t ts = timestamp ? *timestamp : Now() + m_nextTimestampOffset++;
    Engine::OrderedJson body = {{"userId", userId},
                                {"country", country},
                                {"score", score},
                                {"level", level},
                                {"checksum", Checksum(ts)}};
    auto result = Post("/v0/scores", body);
    // 0 stands for no answer, which no HTTP status can be mistaken for.
    return result ? result->status : 0;
}

std::vector<std::string> Keys(const Engine::OrderedJson& object)
{
    std::vector<std::string> out;
    // Names come in the object's own order, so callers can compare the order of members as well as
    // their presence.
    for (auto it = object.begin(); it != object.end(); ++it)
    {
        out.push_back(it.key());
    }
    return out;
}
