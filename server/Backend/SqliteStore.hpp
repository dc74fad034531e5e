#pragma once

#include "Backend/Database.hpp"
#include "Backend/SqlStore.hpp"

namespace Backend
{

// The store on one SQLite file: the default for a single server process. One writer at a time
// holds the whole file, so rows need no locks of their own.
class SqliteStore final : public SqlStore
{
public:
    explicit SqliteStore(Database& database);

    UpsertedPlayer UpsertPlayer(const PlayerFields& fields, std::int64_t now) override;
    void AddScore(const std::string& userId, const std::string& country, std::int64_t score,
                  std::int64_t level, std::int64_t checksumTimestamp, std::int64_t now) override;

protected:
    void Read(const Work& work) override;
    void Write(const Work& work) override;

private:
    Database& m_database;
};

} // namespace Backend
