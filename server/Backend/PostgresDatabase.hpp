#pragma once

#include "Backend/PostgresConnection.hpp"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Backend
{

// The server's PostgreSQL store: a bounded pool of connections, opened on demand and replaced
// when they break, so that a lost database fails the requests of that moment (Unavailable) and
// the next ones reconnect. Several server processes may share one database: every rule is kept by
// the database's constraints, row locks and transactions.
class PostgresDatabase
{
public:
    // Connects once and brings the schema up to this program's version under an advisory lock;
    // throws DatabaseError when the database cannot be reached or is of a newer version.
    PostgresDatabase(std::string target, std::size_t connections, std::chrono::milliseconds acquireTimeout);
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    // Runs `work` in a read-only transaction with one snapshot.
    void Read(const std::function<void(PostgresConnection&)>& work);
    // Runs `work` in a read-committed write transaction and returns once it is committed. A
    // transaction that lost a race (deadlock, serialization) is run again a few times. When `work`
    // throws, nothing of it is kept and the exception is rethrown here.
    void Write(const std::function<void(PostgresConnection&)>& work);

    // Runs `work`, which sends exactly one statement, in that statement's own transaction: one round
    // trip where BEGIN and COMMIT would make three. A write that lost a race is run again, as above.
    void ReadStatement(const std::function<void(PostgresConnection&)>& work);
    void WriteStatement(const std::function<void(PostgresConnection&)>& work);

    static int SchemaVersion();

private:
    // `begin` null: no transaction of its own around `work`.
    void Run(const char* begin, const std::function<void(PostgresConnection&)>& work);
    void RunWrite(const char* begin, const std::function<void(PostgresConnection&)>& work);
    std::unique_ptr<PostgresConnection> Acquire();
    void Release(std::unique_ptr<PostgresConnection> connection);
    void Migrate(PostgresConnection& connection);

    std::string m_target;
    std::chrono::milliseconds m_acquireTimeout;
    std::mutex m_mutex;
    std::condition_variable m_released;
    // Idle open connections; `m_free` counts the slots not in use, open or not.
    std::vector<std::unique_ptr<PostgresConnection>> m_idle;
    std::size_t m_free;
};

} // namespace Backend
