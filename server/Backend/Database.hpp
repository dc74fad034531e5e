#pragma once

#include "Backend/Connection.hpp"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Backend
{

// The server's SQLite store in WAL mode: a pool of connections so that reads run side by side, and
// one writer thread that commits the writes waiting for it together (group commit), each in its own
// savepoint, so that one sync to disk covers many requests and a refused write undoes only itself.
class Database
{
public:
    enum class Sync
    {
        Normal,
        Full,
    };

    // Opens the file and brings its schema up to this program's version; throws DatabaseError for a
    // file of a newer version.
    Database(const std::string& path, std::size_t connections, Sync sync = Sync::Full);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs `work` on a pooled connection in a read transaction.
    void Read(const std::function<void(Connection&)>& work);
    // Runs `work` in a write transaction and returns once it is committed. When `work` throws, its
    // changes are undone and the exception is rethrown here.
    void Write(const std::function<void(Connection&)>& work);

    // The schema version this program writes.
    static int SchemaVersion();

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
    struct WriteTask
    {
        const std::function<void(Connection&)>* Work;
        std::promise<void> Done;
    };
    void WriterLoop();

    std::unique_ptr<Connection> m_writer;
    std::mutex m_queueMutex;
    std::condition_variable m_queueReady;
    std::deque<WriteTask*> m_queue;
    bool m_stopping = false;
    std::thread m_writerThread;
};

} // namespace Backend
