/*
 * Starts the server program as a separate process to check that it refuses a database it cannot
 * use, and that the database password stays out of its log and error text. Both tests first work
 * through the fixture's running server, stop it, and then call RunServer, which waits for the
 * program to exit and hands back its status and error text.
 */
#include "ServerFixture.hpp"

#include <string>
#include <vector>

namespace
{
class StoreTest : public ServerFixture
{
protected:
    int RunServer(const std::string& database, std::string& errors)
    {
        return Backend::ServerProcess::RunToExit(
            TUMBLE_SERVER_BINARY, {"--port", "0", "--db", database, "--token", "t", "--checksum-key", CT_KEY},
            errors);
    }
};

TEST_F(StoreTest, RefusesADatabaseOfANewerSchemaAndLeavesItAsItWas)
{
    CreatePlayer("kept");
    m_server->Stop();
    // PostgreSQL keeps one row per version, so the highest counts; SQLite holds a single number
    // that is overwritten.
    const std::string versionQuery =
        OnPostgres() ? "SELECT MAX(version) FROM schema_migrations" : "PRAGMA user_version";
    EXPECT_EQ(QueryColumn(versionQuery), (std::vector<std::string>{"3"}));
    ExecuteSql(OnPostgres() ? "INSERT INTO schema_migrations(version) VALUES(99)"
                            : "PRAGMA user_version = 99");

    std::string errors;
    EXPECT_EQ(RunServer(m_database, errors), 2);
    EXPECT_NE(errors.find("schema version 99, newer than this program's 3"), std::string::npos) << errors;
    EXPECT_EQ(QueryColumn(versionQuery), (std::vector<std::string>{"99"}));
    EXPECT_EQ(QueryColumn("SELECT user_id FROM players"), (std::vector<std::string>{"kept"}));
}

TEST_F(StoreTest, ThePostgresPasswordIsNeverLoggedNorShown)
{
    if (!OnPostgres())
    {
        GTEST_SKIP() << "runs on the PostgreSQL test cluster";
    }
    const auto at = m_database.find('@');
    // Searching backwards from '@' skips a port's colon after the host. In "u:secret12@h" the
    // colon is at 1 and '@' at 10, so 10 - 1 - 1 = 8 characters are taken.
    const auto colon = m_database.rfind(':', at);
    ASSERT_NE(at, std::string::npos);
    const std::string password = m_database.substr(colon + 1, at - colon - 1);
    // A very short password could occur in the log by chance.
    ASSERT_GE(password.size(), 8u);

    CreatePlayer("someone");
    EXPECT_EQ(PostScore("someone", 5), 201);
    EXPECT_EQ(Get("/v0/players/nobody")->status, 404);
    m_server->Stop();
    EXPECT_EQ(LogText().find(password), std::string::npos);

    // A wrong password: a clear refusal that shows neither password.
    std::string wrong = m_database;
    wrong.replace(colon + 1, password.size(), "Wr0ngSecret");
    std::string errors;
    EXPECT_EQ(RunServer(wrong, errors), 2);
    EXPECT_NE(errors.find("cannot open the database"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Wr0ngSecret"), std::string::npos) << errors;
    EXPECT_EQ(errors.find(password), std::string::npos) << errors;
}

} // namespace
