#pragma once

#include "Backend/PostgresDatabase.hpp"
#include "Backend/SqlStore.hpp"

namespace Backend
{

// The store on PostgreSQL, for several server processes behind a load balancer sharing one
// database. Membership changes lock the player row, then the team rows in id order, so that team
// size and one team at a time hold across processes.
class PostgresStore final : public SqlStore
{
public:
    // Keeps a reference and takes no ownership, so the database must outlive the store.
    explicit PostgresStore(PostgresDatabase& database);

    UpsertedPlayer UpsertPlayer(const PlayerFields& fields, std::int64_t now) override;
    void AddScore(const std::string& userId, const std::string& country, std::int64_t score,
                  std::int64_t level, std::int64_t checksumTimestamp, std::int64_t now) override;

protected:
    void Read(const Work& work) override;
    void Write(const Work& work) override;
    void ReadStatement(const Work& work) override;

private:
    PostgresDatabase& m_database;
};

} // namespace Backend
