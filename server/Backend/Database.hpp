#pragma once

#include "Backend/Connection.hpp"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Backend
{

// The server's SQLite store in WAL mode: a pool of connections so that reads run side by side, and
// one writer at a time in an immediate transaction, so that writers never wait on each other's
// busy-retry sleeps.
class Database
{
public:
    enum class Sync
    {
        Normal,
        Full,
    };

    Database(const std::string& path, std::size_t connections, Sync sync = Sync::Full);

    // Runs `work` on a pooled connection in a read transaction.
    void Read(const std::function<void(Connection&)>& work);
    // Runs `work` inside BEGIN IMMEDIATE ... COMMIT; rolls back when it throws.
    void Write(const std::function<void(Connection&)>& work);

private:
    std::unique_ptr<Connection> Acquire();
    void Release(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> Open() const;
    void CreateSchema(Connection& connection);

    std::string m_path;
    Sync m_sync;
    std::mutex m_poolMutex;
    std::condition_variable m_poolReady;
    std::vector<std::unique_ptr<Connection>> m_pool;
    std::mutex m_writeMutex;
};

} // namespace Backend
