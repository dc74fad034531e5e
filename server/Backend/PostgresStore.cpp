/*
 * Carries out the game's player, score, team and life operations as SQL, one transaction per
 * public call. Methods that change data pass a lambda to Write, which may repeat it; the others
 * pass theirs to Read and see one snapshot. Membership changes lock the player's row first and
 * then the team's, and the checks run under those locks. Broken rules leave as ApiError, which
 * rolls the transaction back, and the unique and foreign keys catch what concurrent requests could
 * slip past the checks.
 */
#include "Backend/PostgresStore.hpp"

#include "Backend/ApiError.hpp"
#include "Backend/DatabaseError.hpp"
#include "Engine/Core/Guid.hpp"

namespace Backend
{
namespace
{
using Db = PostgresConnection;

// What the team rules need to know of a player. Exists tells an unknown player from one without a
// team, for whom TeamId is empty.
struct Membership
{
    bool Exists = false;
    std::string TeamId;
    std::int64_t Level = 1;
};

// Locks the player's row for the rest of the transaction: membership changes of one player take turns.
Membership LockPlayer(Db& db, const std::string& userId)
{
    Membership out;
    auto row =
        db.Prepare("SELECT COALESCE(team_id, ''), level FROM players WHERE user_id = $1 FOR UPDATE", userId);
    // COALESCE turns a missing team into an empty text. If there is no such player, no row is
    // locked and the defaults are returned.
    if (row.Step())
    {
        out.Exists = true;
        out.TeamId = row.Text(0);
        out.Level = row.Int(1);
    }
    return out;
}

// Takes the row lock through LockPlayer, so it belongs inside Write; PostgreSQL refuses FOR UPDATE
// in a read-only transaction.
Membership RequirePlayer(Db& db, const std::string& userId)
{
    auto membership = LockPlayer(db, userId);
    if (!membership.Exists)
    {
        throw ApiError::NotFound("unknown player");
    }
    return membership;
}

// Whether the player belongs to the team, without a lock.
Membership ReadMembership(Db& db, const std::string& userId)
{
    // Reads the same columns as LockPlayer. The player may change teams right after this read, so
    // it suits checks that a later constraint backs up.
    Membership out;
    auto row = db.Prepare("SELECT COALESCE(team_id, ''), level FROM players WHERE user_id = $1", userId);
    if (row.Step())
    {
        out.Exists = true;
        out.TeamId = row.Text(0);
        out.Level = row.Int(1);
    }
    return out;
}

// A team's rules and size as read by LockTeam; they hold while that transaction keeps the row
// lock.
struct TeamRow
{
    std::string LeaderId;
    std::int64_t MinimumLevel = 1;
    std::int64_t Members = 0;
};

// Locks the team's row: whoever adds or removes a member holds it, so the member count read here
// stays true until the transaction ends.
std::optional<TeamRow> LockTeam(Db& db, const std::string& teamId)
{
    TeamRow team;
    {
        auto row = db.Prepare("SELECT leader_id, minimum_level FROM teams WHERE id = $1 FOR UPDATE", teamId);
        if (!row.Step())
        {
            return std::nullopt;
        }
        team.LeaderId = row.Text(0);
        team.MinimumLevel = row.Int(1);
    }
    // The count is a statement of its own, run after the lock is granted. In a read-committed
    // transaction it gets a fresh snapshot and so includes a member added by the previous holder
    // of the lock; a count taken together with the lock could miss that member.
    auto count = db.Prepare("SELECT COUNT(*) FROM players WHERE team_id = $1", teamId);
    count.Step();
    team.Members = count.Int(0);
    return team;
}

TeamRow RequireTeam(Db& db, const std::string& teamId)
{
    auto team = LockTeam(db, teamId);
    if (!team)
    {
        throw ApiError::NotFound("unknown team");
    }
    return *team;
}

// Checks without a lock, so the team may be dissolved right afterwards. The life methods call it
// first, which makes an unknown team give "unknown team" and not a membership error.
void RequireTeamExists(Db& db, const std::string& teamId)
{
    if (!db.Prepare("SELECT 1 FROM teams WHERE id = $1", teamId).Step())
    {
        throw ApiError::NotFound("unknown team");
    }
}

void RequireMember(const Membership& player, const std::string& teamId)
{
    // A player without a team has an empty TeamId and fails here like a member of another team.
    if (player.TeamId != teamId)
    {
        throw ApiError::Forbidden("player is not a member of this team");
    }
}

// Keeps two refusals apart: a player that does not exist is not found, one in another team or in
// none is forbidden.
void RequireKnownMember(Db& db, const std::string& userId, const std::string& teamId)
{
    auto player = ReadMembership(db, userId);
    if (!player.Exists)
    {
        throw ApiError::NotFound("unknown player");
    }
    RequireMember(player, teamId);
}

// Puts the player into the team after checking the team's rules; the caller holds both locks.
void AddMember(Db& db, const std::string& userId, const Membership& player, const std::string& teamId,
               const TeamRow& team)
{
    // A level equal to the minimum is enough.
    if (player.Level < team.MinimumLevel)
    {
        throw ApiError::Forbidden("player level is below the team's minimum level");
    }
    // Members was counted under the team's lock, so two players cannot both take the last place:
    // the second waits, counts again and is refused.
    if (team.Members >= Store::CT_MAX_PLAYERS_PER_TEAM)
    {
        throw ApiError::Conflict("team is full");
    }
    // The newcomer gets the highest joined_seq of the team plus one: after 1, 2 and 5 comes 6, and
    // the first member of an empty team gets 1. Gaps left by leavers do no harm, as only the order
    // counts. The team's lock keeps two joins from getting the same number.
    db.Prepare("UPDATE players SET team_id = $1, joined_seq = (SELECT COALESCE(MAX(joined_seq), 0) + 1 FROM "
               "players WHERE team_id = $1) WHERE user_id = $2",
               teamId, userId);
}

// Takes the player out of the team: the player's open life request goes, the lead passes to the
// longest-standing member, and a team left empty is dissolved.
void RemoveMember(Db& db, const std::string& userId, const std::string& teamId, const TeamRow& team)
{
    // The player leaves first, so that the search for a new leader below cannot find the leaver
    // again.
    db.Prepare("UPDATE players SET team_id = NULL, joined_seq = NULL WHERE user_id = $1", userId);
    // Donations already made to this request go with it, through the cascade on life_donations.
    db.Prepare("DELETE FROM life_requests WHERE team_id = $1 AND user_id = $2", teamId, userId);
    // When someone other than the leader leaves, the leader is still in the team, so it needs
    // neither a new leader nor dissolving.
    if (team.LeaderId != userId)
    {
        return;
    }
    // The lowest joined_seq belongs to the member who has been in the team longest.
    auto next =
        db.Prepare("SELECT user_id FROM players WHERE team_id = $1 ORDER BY joined_seq LIMIT 1", teamId);
    if (next.Step())
    {
        db.Prepare("UPDATE teams SET leader_id = $1 WHERE id = $2", next.Text(0), teamId);
    }
    else
    {
        // The cascades also remove the team's monthly scores and life requests, so a dissolved
        // team disappears from the leaderboards.
        db.Prepare("DELETE FROM teams WHERE id = $1", teamId);
    }
}

// Builds the full team answer from three queries. Under Read they share one snapshot and agree
// with each other; in CreateTeam they see that transaction's own uncommitted rows.
Engine::OrderedJson TeamJson(Db& db, const std::string& teamId)
{
    Engine::OrderedJson team;
    {
        auto row = db.Prepare(
            "SELECT id, name, description, leader_id, minimum_level, avatar FROM teams WHERE id = $1",
            teamId);
        if (!row.Step())
        {
            // A null JSON value stands for an unknown team; GetTeam turns it into an empty
            // optional.
            return nullptr;
        }
        team["id"] = row.Text(0);
        team["name"] = row.Text(1);
        team["description"] = row.Text(2);
        team["leaderId"] = row.Text(3);
        team["minimumLevel"] = row.Int(4);
        team["avatar"] = row.Text(5);
    }
    auto requests = Engine::OrderedJson::array();
    {
        // Gives one row per request, with its donors gathered into a JSON array in the order they
        // gave. The LEFT JOIN keeps requests without donations; the filter then drops the lone
        // NULL and COALESCE supplies an empty array.
        auto row = db.Prepare("SELECT r.user_id, COALESCE(json_agg(d.sender_id ORDER BY d.created_at, d.seq) "
                              "FILTER (WHERE d.sender_id IS NOT NULL), '[]') FROM life_requests r "
                              "LEFT JOIN life_donations d ON d.request_id = r.id WHERE r.team_id = $1 "
                              "GROUP BY r.id ORDER BY r.id",
                              teamId);
        while (row.Step())
        {
            Engine::OrderedJson request;
            request["userId"] = row.Text(0);
            auto donations = Engine::OrderedJson::array();
            // Turns ["a","b"] into [{"senderId":"a"},{"senderId":"b"}].
            for (const auto& sender : Engine::OrderedJson::parse(row.Text(1)))
            {
                donations.push_back(Engine::OrderedJson{{"senderId", sender}});
            }
            request["lifeDonations"] = std::move(donations);
            requests.push_back(std::move(request));
        }
    }
    team["lifeRequests"] = std::move(requests);
    auto players = Engine::OrderedJson::array();
    {
        // The longest-standing member comes first, in the same order that decides who takes over
        // the lead.
        auto row =
            db.Prepare("SELECT user_id, name FROM players WHERE team_id = $1 ORDER BY joined_seq", teamId);
        while (row.Step())
        {
            Engine::OrderedJson player;
            player["userId"] = row.Text(0);
            player["name"] = row.Text(1);
            players.push_back(std::move(player));
        }
    }
    team["players"] = std::move(players);
    return team;
}

// Returns a conflict carrying the given text for a unique violation, and itself throws for other
// kinds. A handler can therefore write "throw ReasonOf(...)" for both cases.
ApiError ReasonOf(const DatabaseError& e, const char* constraint)
{
    if (e.GetKind() == DatabaseError::Kind::Constraint)
    {
        return ApiError::Conflict(constraint);
    }
    // The kind must survive: Write catches DatabaseError and repeats the transaction for Retry,
    // which it could not do for an ApiError.
    throw e;
}
} // namespace

// The database is not copyable and is held by reference, so it must outlive the store.
PostgresStore::PostgresStore(PostgresDatabase& database) : m_database(database) {}

// Inserts a player or refreshes the profile fields of an existing one, and returns true for a new
// row. On a conflict the id, team, level, score and creation time stay as they were; the new id
// passed in is then unused. A player whose row was first made by AddScore counts as existing.
bool PostgresStore::UpsertPlayer(const PlayerFields& f, std::int64_t now)
{
    bool created = false;
    m_database.Write(
        [&](Db& db)
        {
            // xmax is 0 only in a row this statement inserted.
            auto row = db.Prepare(
                "INSERT INTO players(user_id, id, lang, country, name, idfa, idfv, gaid, registration_token, "
                "created_at, updated_at) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $10) "
                "ON CONFLICT(user_id) DO UPDATE SET lang = excluded.lang, country = excluded.country, "
                "name = excluded.name, idfa = excluded.idfa, idfv = excluded.idfv, gaid = excluded.gaid, "
                "registration_token = excluded.registration_token, updated_at = excluded.updated_at "
                "RETURNING xmax = 0",
                f.UserId, Engine::Guid::NewGuid(), f.Lang, f.Country, f.Name, f.Idfa, f.Idfv, f.Gaid,
                f.RegistrationToken, now);
            // PostgreSQL writes a true boolean as "t" in text format.
            created = row.Step() && row.Text(0) == "t";
        });
    return created;
}

std::optional<Engine::OrderedJson> PostgresStore::GetPlayer(const std::string& userId)
{
    std::optional<Engine::OrderedJson> out;
    m_database.Read(
        [&](Db& db)
        {
            auto row = db.Prepare("SELECT id, user_id, lang, country, name, COALESCE(team_id, ''), score "
                                  "FROM players WHERE user_id = $1",
                                  userId);
            // An unknown player leaves the optional empty; that is not an error here.
            if (!row.Step())
            {
                return;
            }
            Engine::OrderedJson player;
            player["id"] = row.Text(0);
            player["userId"] = row.Text(1);
            player["lang"] = row.Text(2);
            player["country"] = row.Text(3);
            player["name"] = row.Text(4);
            // Empty when the player has no team.
            player["teamId"] = row.Text(5);
            // Device identifiers and the push token are stored for the backend's own use and never
            // handed out: any client with the shared token could read them for any player.
            player["idfa"] = "";
            player["idfv"] = "";
            player["gaid"] = "";
            player["score"] = Saturated(row.Int(6));
            player["registrationToken"] = "";
            out = std::move(player);
        });
    return out;
}

// Books one posted score in four places at once: the score log, the player's total, the player's
// month and the team's month. Either all of it is committed or nothing is, so a refused replay
// adds no points anywhere.
void PostgresStore::AddScore(const std::string& userId, const std::string& country, std::int64_t score,
                             std::int64_t level, std::int64_t checksumTimestamp, std::int64_t now)
{
    // The month follows the server's time of receipt, not the checksum's timestamp, so a score
    // from a late post counts for the month in which it arrives.
    const std::string month = MonthOf(now);
    m_database.Write(
        [&](Db& db)
        {
            // One statement, one round trip. The replay check is the unique (user, checksum moment)
            // index: a second use waits for the first to commit and then fails, in any process. `seq`
            // comes from one sequence, so ties on a score break the same way everywhere.
            try
            {
                // The parts share one snapshot and cannot see each other's rows, so data passes
                // through RETURNING: s.id becomes seq in both monthly tables and p.team_id picks
                // the team. Part m runs although nothing reads from it. A player at level 7 with
                // 100 points who posts level 5 and 30 points ends at level 7 with 130. The new
                // Guid matters only when the player's row does not exist yet.
                db.Prepare(
                    "WITH s AS (INSERT INTO scores(user_id, country, score, level, month, checksum_ts, "
                    "received_at) "
                    "VALUES($1, $2, $3::bigint, $4::bigint, $5, $6::bigint, $7::bigint) RETURNING id), "
                    "p AS (INSERT INTO players(user_id, id, lang, country, name, idfa, idfv, gaid, "
                    "registration_token, "
                    "level, score, created_at, updated_at) VALUES($1, $8, '', $2, '', '', '', '', '', "
                    "GREATEST(1, $4::bigint), $3::bigint, $7::bigint, $7::bigint) ON CONFLICT(user_id) DO "
                    "UPDATE SET "
                    "score = players.score + excluded.score, level = GREATEST(players.level, "
                    "excluded.level), "
                    "updated_at = excluded.updated_at RETURNING team_id), "
                    // Ties go to whoever reached the score first, so only a score that adds points moves
                    // `seq`.
                    "m AS (INSERT INTO monthly_scores(month, user_id, country, score, seq) "
                    "SELECT $5, $1, $2, $3::bigint, s.id FROM s ON CONFLICT(month, user_id) DO UPDATE SET "
                    "score = monthly_scores.score + excluded.score, "
                    "country = CASE WHEN excluded.country <> '' THEN excluded.country ELSE "
                    "monthly_scores.country END, "
                    "seq = CASE WHEN excluded.score > 0 THEN excluded.seq ELSE monthly_scores.seq END) "
                    // A team earns what its members score while they belong to it.
                    "INSERT INTO monthly_team_scores(month, team_id, score, seq) SELECT $5, p.team_id, "
                    "$3::bigint, s.id "
                    "FROM p, s WHERE p.team_id IS NOT NULL AND $3::bigint > 0 ON CONFLICT(month, team_id) DO "
                    "UPDATE SET "
                    "score = monthly_team_scores.score + excluded.score, seq = excluded.seq",
                    userId, country, score, level, month, checksumTimestamp, now, Engine::Guid::NewGuid());
            }
            catch (const DatabaseError& e)
            {
                // Leaving by exception is required, because after a failed statement PostgreSQL
                // accepts nothing but the end of the transaction. Retry kinds pass through
                // ReasonOf and bring the whole booking back for another attempt.
                throw ReasonOf(e, "checksum already used");
            }
        });
}

// Answers with the player's own rank and the top rows of a month, for one country or, with an
// empty country, for the world. The rank is counted separately from the table, so a player far
// below the last listed row still gets one.
Engine::OrderedJson PostgresStore::PlayerLeaderboard(const std::string& month, const std::string& country,
                                                     const std::string& userId, std::int64_t rows)
{
    // The loop below reads these columns by position, so a change here must be made there too. The
    // LEFT JOINs keep a monthly score whose player or team is missing, with empty names and level
    // 1.
    static const std::string CT_ROW_COLUMNS =
        "SELECT m.user_id, COALESCE(p.name, ''), COALESCE(p.team_id, ''), COALESCE(t.name, ''), m.score, "
        "COALESCE(p.level, 1) FROM monthly_scores m LEFT JOIN players p ON p.user_id = m.user_id "
        "LEFT JOIN teams t ON t.id = p.team_id ";
    Engine::OrderedJson out;
    m_database.Read(
        [&](Db& db)
        {
            // The country is matched against the one stored with the monthly score, not the one in
            // the player's profile.
            const bool world = country.empty();
            auto own =
                world ? db.Prepare("SELECT score, seq FROM monthly_scores WHERE month = $1 AND user_id = $2",
                                   month, userId)
                      : db.Prepare(
                            "SELECT score, seq FROM monthly_scores WHERE month = $1 AND user_id = $2 AND "
                            "country = $3",
                            month, userId, country);
            // Without a score in this month, or with one under another country, the answer has no
            // playerRank member at all.
            if (own.Step())
            {
                const std::int64_t score = own.Int(0);
                const std::int64_t seq = own.Int(1);
                // Row comparison in the index's own order, so the count is one range of the index.
                auto ahead =
                    world
                        ? db.Prepare("SELECT COUNT(*) FROM monthly_scores WHERE month = $1 AND "
                                     "(score > $2 OR (score = $2 AND seq < $3))",
                                     month, score, seq)
                        : db.Prepare("SELECT COUNT(*) FROM monthly_scores WHERE month = $1 AND country = $4 "
                                     "AND (score > $2 OR (score = $2 AND seq < $3))",
                                     month, score, seq, country);
                ahead.Step();
                // The rank is the number of rows ahead plus one. With a score of 500 and seq 40,
                // rows of 700/90 and 500/12 are ahead and 500/55 is not, so the rank is 3.
                out["playerRank"] = RankJson(ahead.Int(0) + 1, score);
            }
            auto table = Engine::OrderedJson::array();
            auto row =
                world
                    ? db.Prepare(CT_ROW_COLUMNS + "WHERE m.month = $1 ORDER BY m.score DESC, m.seq LIMIT $2",
                                 month, rows)
                    : db.Prepare(CT_ROW_COLUMNS + "WHERE m.month = $1 AND m.country = $2 "
                                                  "ORDER BY m.score DESC, m.seq LIMIT $3",
                                 month, country, rows);
            // Ranks follow the position in the list, so equal scores get different ranks. As the
            // sort order matches the comparison above, the player's own row shows the same number
            // as playerRank.
            std::int64_t rank = 0;
            while (row.Step())
            {
                Engine::OrderedJson entry;
                entry["userId"] = row.Text(0);
                entry["name"] = row.Text(1);
                entry["teamId"] = row.Text(2);
                entry["teamName"] = row.Text(3);
                entry["rank"] = ++rank;
                entry["score"] = Saturated(row.Int(4));
                entry["level"] = Saturated(row.Int(5));
                table.push_back(std::move(entry));
            }
            out["leaderboard"] = std::move(table);
        });
    return out;
}

// The team counterpart of PlayerLeaderboard, with the same ordering by score and then seq, but
// without a split by country.
Engine::OrderedJson PostgresStore::TeamLeaderboard(const std::string& month, const std::string& teamId,
                                                   std::int64_t rows)
{
    Engine::OrderedJson out;
    m_database.Read(
        [&](Db& db)
        {
            auto own =
                db.Prepare("SELECT score, seq FROM monthly_team_scores WHERE month = $1 AND team_id = $2",
                           month, teamId);
            // A team gets its monthly row with its first points, so before that the answer has no
            // teamRank.
            if (own.Step())
            {
                const std::int64_t score = own.Int(0);
                const std::int64_t seq = own.Int(1);
                auto ahead = db.Prepare("SELECT COUNT(*) FROM monthly_team_scores WHERE month = $1 AND "
                                        "(score > $2 OR (score = $2 AND seq < $3))",
                                        month, score, seq);
                ahead.Step();
                out["teamRank"] = RankJson(ahead.Int(0) + 1, score);
            }
            auto table = Engine::OrderedJson::array();
            // A plain join loses no rows here, because a monthly team score cannot exist without
            // its team.
            auto row =
                db.Prepare("SELECT s.team_id, t.name, s.score FROM monthly_team_scores s JOIN teams t ON "
                           "t.id = s.team_id WHERE s.month = $1 ORDER BY s.score DESC, s.seq LIMIT $2",
                           month, rows);
            std::int64_t rank = 0;
            while (row.Step())
            {
                Engine::OrderedJson entry;
                // Entries have the same members as in the player table. The team's name goes under
                // "name", and the members that describe a player are left empty or 0.
                entry["userId"] = "";
                entry["name"] = row.Text(1);
                entry["teamId"] = row.Text(0);
                entry["teamName"] = "";
                entry["rank"] = ++rank;
                entry["score"] = Saturated(row.Int(2));
                entry["level"] = 0;
                table.push_back(std::move(entry));
            }
            out["leaderboard"] = std::move(table);
        });
    return out;
}

Engine::OrderedJson PostgresStore::CreateTeam(const TeamFields& f, std::int64_t now)
{
    // The id is made outside the transaction, so a repeated attempt uses the same one.
    const std::string id = Engine::Guid::NewGuid();
    // The key is what the unique constraint guards and what SearchTeams looks through; the trimmed
    // name is what is shown.
    const std::string key = NameKey(f.Name);
    const std::string name = Trim(f.Name);
    Engine::OrderedJson out;
    m_database.Write(
        [&](Db& db)
        {
            // Locking the player makes two simultaneous requests take turns, and the second then
            // finds the team made by the first.
            auto leader = RequirePlayer(db, f.LeaderId);
            if (!leader.TeamId.empty())
            {
                throw ApiError::Conflict("player is already in a team");
            }
            try
            {
                // The team must be inserted before the player's row points to it, because
                // players.team_id is a foreign key. The name is not looked up beforehand: the
                // unique key decides, also between two requests at the same moment.
                db.Prepare(
                    "INSERT INTO teams(id, name, name_key, description, leader_id, minimum_level, avatar, "
                    "created_at) VALUES($1, $2, $3, $4, $5, $6, $7, $8)",
                    id, name, key, f.Description, f.LeaderId, f.MinimumLevel, f.Avatar, now);
            }
            catch (const DatabaseError& e)
            {
                throw ReasonOf(e, "team name already taken");
            }
            // The founder gets 1, and AddMember continues from there.
            db.Prepare("UPDATE players SET team_id = $1, joined_seq = 1 WHERE user_id = $2", id, f.LeaderId);
            out = TeamJson(db, id);
        });
    return out;
}

std::optional<Engine::OrderedJson> PostgresStore::GetTeam(const std::string& teamId)
{
    std::optional<Engine::OrderedJson> out;
    m_database.Read(
        [&](Db& db)
        {
            auto team = TeamJson(db, teamId);
            if (!team.is_null())
            {
                out = std::move(team);
            }
        });
    return out;
}

// Lists teams that still have room, the fullest first and the older one first among equals: sizes
// 4, 9 and 9 come out as 9, 9, 4. The count covers all such teams, not just the rows returned.
Engine::OrderedJson PostgresStore::ListTeams(std::int64_t maxCount)
{
    Engine::OrderedJson out;
    m_database.Read(
        [&](Db& db)
        {
            // The member count is computed for each team in a subquery, so that both statements
            // can filter on it and the second can sort by it.
            static const std::string CT_COUNTED = "(SELECT id, seq, (SELECT COUNT(*) FROM players WHERE "
                                                  "team_id = teams.id) AS members FROM teams) t ";
            auto count = db.Prepare("SELECT COUNT(*) FROM " + CT_COUNTED + "WHERE members < $1",
                                    CT_MAX_PLAYERS_PER_TEAM);
            count.Step();
            out["count"] = count.Int(0);
            auto rows = Engine::OrderedJson::array();
            auto row = db.Prepare("SELECT id FROM " + CT_COUNTED +
                                      "WHERE members < $1 ORDER BY members DESC, seq LIMIT $2",
                                  CT_MAX_PLAYERS_PER_TEAM, maxCount);
            while (row.Step())
            {
                // Running more statements here does not disturb row, whose result is already
                // complete in memory. A listed team costs three further queries, so maxCount also
                // bounds the work.
                rows.push_back(TeamJson(db, row.Text(0)));
            }
            out["rows"] = std::move(rows);
        });
    return out;
}

Engine::OrderedJson PostgresStore::SearchTeams(const std::string& term, std::int64_t maxCount)
{
    // The term goes through the same NameKey as the stored names, so both sides are compared in
    // one form. The percent signs let it match anywhere in the key, and EscapeLike has to agree
    // with the ESCAPE character named in the queries.
    const std::string pattern = "%" + EscapeLike(NameKey(term)) + "%";
    Engine::OrderedJson out;
    m_database.Read(
        [&](Db& db)
        {
            // Counts all matches, while the rows below stop at maxCount.
            auto count = db.Prepare("SELECT COUNT(*) FROM teams WHERE name_key LIKE $1 ESCAPE '\\'", pattern);
            count.Step();
            out["count"] = count.Int(0);
            auto rows = Engine::OrderedJson::array();
            // Byte order, as on SQLite, whatever the database's locale.
            auto row = db.Prepare("SELECT id FROM teams WHERE name_key LIKE $1 ESCAPE '\\' "
                                  "ORDER BY name_key COLLATE \"C\", seq LIMIT $2",
                                  pattern, maxCount);
            while (row.Step())
            {
                rows.push_back(TeamJson(db, row.Text(0)));
            }
            out["rows"] = std::move(rows);
        });
    return out;
}

void PostgresStore::JoinTeam(const std::string& userId, const std::string& teamId)
{
    m_database.Write(
        [&](Db& db)
        {
            // The player is locked before the team here, in LeaveTeam and in TransferTeam.
            // Reversing the order in one of them would let two requests wait on each other.
            auto player = RequirePlayer(db, userId);
            auto team = RequireTeam(db, teamId);
            // Has to come before the next test, which would refuse a member of this same team as
            // already being in one.
            if (player.TeamId == teamId)
            {
                // Already there: a join repeated after a lost answer must not fail.
                return;
            }
            if (!player.TeamId.empty())
            {
                throw ApiError::Conflict("player is already in a team");
            }
            AddMember(db, userId, player, teamId, team);
        });
}

void PostgresStore::LeaveTeam(const std::string& userId, const std::string& teamId)
{
    m_database.Write(
        [&](Db& db)
        {
            auto player = RequirePlayer(db, userId);
            // An unknown team id ends here as well, without an error, since nobody can be in such
            // a team.
            if (player.TeamId != teamId)
            {
                // Not (or no longer) in that team: the wanted state already holds.
                return;
            }
            // RequireTeam locks the team before anything is removed, so a join running at the same
            // time cannot enter a team that is about to be dissolved.
            RemoveMember(db, userId, teamId, RequireTeam(db, teamId));
        });
}

// Moves a player between teams in one transaction, so no other request sees the player without a
// team.
void PostgresStore::TransferTeam(const std::string& userId, const std::string& oldTeamId,
                                 const std::string& newTeamId)
{
    // With equal ids the player would leave the team and rejoin it under a member count taken
    // before leaving, and a team of one would be dissolved in between.
    if (oldTeamId == newTeamId)
    {
        throw ApiError::BadRequest("old and new team are the same");
    }
    m_database.Write(
        [&](Db& db)
        {
            auto player = RequirePlayer(db, userId);
            // Stricter than LeaveTeam: a transfer sent again after it succeeded meets this
            // conflict, because the player is by then in the new team.
            if (player.TeamId != oldTeamId)
            {
                throw ApiError::Conflict("player is not in the old team");
            }
            // Both teams are locked in id order, so two opposite moves cannot wait on each other.
            std::optional<TeamRow> oldTeam;
            std::optional<TeamRow> newTeam;
            // A move from "a" to "b" and one from "b" to "a" both lock "a" first, so the second
            // simply waits.
            if (oldTeamId < newTeamId)
            {
                oldTeam = LockTeam(db, oldTeamId);
                newTeam = LockTeam(db, newTeamId);
            }
            else
            {
                newTeam = LockTeam(db, newTeamId);
                oldTeam = LockTeam(db, oldTeamId);
            }
            if (!newTeam || !oldTeam)
            {
                throw ApiError::NotFound("unknown team");
            }
            // Check the new team before leaving the old one, so that a refused move changes nothing.
            if (player.Level < newTeam->MinimumLevel)
            {
                throw ApiError::Forbidden("player level is below the team's minimum level");
            }
            // AddMember makes the same two tests again, but by then RemoveMember has already run.
            if (newTeam->Members >= CT_MAX_PLAYERS_PER_TEAM)
            {
                throw ApiError::Conflict("team is full");
            }
            // May pass on the lead or dissolve the old team if the player was its last member. The
            // data held in newTeam is not affected, as its row is locked and the player was not
            // counted there.
            RemoveMember(db, userId, oldTeamId, *oldTeam);
            player.TeamId.clear();
            AddMember(db, userId, player, newTeamId, *newTeam);
        });
}

// Opens the player's request for lives in the team. There is at most one per player and team, and
// false means that one was already open and stays unchanged.
bool PostgresStore::RequestLife(const std::string& userId, const std::string& teamId, std::int64_t now)
{
    bool created = false;
    m_database.Write(
        [&](Db& db)
        {
            RequireTeamExists(db, teamId);
            // RequirePlayer locks the player, who therefore cannot leave the team before the
            // request is stored.
            RequireMember(RequirePlayer(db, userId), teamId);
            auto result =
                db.Prepare("INSERT INTO life_requests(team_id, user_id, created_at) VALUES($1, $2, $3) "
                           "ON CONFLICT(team_id, user_id) DO NOTHING",
                           teamId, userId, now);
            // A skipped insert reports 0 changed rows, which makes a repeated request harmless.
            created = result.Changes() > 0;
        });
    return created;
}

// Records one life from one member to another member's open request. A sender can give once per
// request, and again after the recipient has collected and opened a new one.
void PostgresStore::SendLife(const std::string& senderId, const std::string& recipientId,
                             const std::string& teamId, std::int64_t now)
{
    if (senderId == recipientId)
    {
        throw ApiError::BadRequest("a player cannot send a life to themselves");
    }
    m_database.Write(
        [&](Db& db)
        {
            RequireTeamExists(db, teamId);
            // Neither player is locked, so many members can send to the same recipient without
            // waiting for each other.
            RequireKnownMember(db, senderId, teamId);
            RequireKnownMember(db, recipientId, teamId);
            auto request = db.Prepare("SELECT id FROM life_requests WHERE team_id = $1 AND user_id = $2",
                                      teamId, recipientId);
            if (!request.Step())
            {
                throw ApiError::NotFound("no open life request");
            }
            try
            {
                // The foreign key check needs a lock on the request row. If RetrieveLifes holds
                // that row, this insert waits and then fails once the request is deleted.
                db.Prepare("INSERT INTO life_donations(request_id, sender_id, created_at) VALUES($1, $2, $3)",
                           request.Int(0), senderId, now);
            }
            catch (const DatabaseError& e)
            {
                // The request was collected meanwhile, by this player's other device perhaps.
                if (e.GetKind() == DatabaseError::Kind::ForeignKey)
                {
                    throw ApiError::NotFound("no open life request");
                }
                // The primary key on request and sender turns a second life from the same sender
                // into this conflict.
                throw ReasonOf(e, "life already sent for this request");
            }
        });
}

// Hands the player the list of donors and closes the request in the same transaction. A request
// without donations is closed as well, with an empty list, and a further call finds nothing until
// RequestLife opens a new one.
Engine::OrderedJson PostgresStore::RetrieveLifes(const std::string& userId, const std::string& teamId)
{
    Engine::OrderedJson out;
    m_database.Write(
        [&](Db& db)
        {
            RequireTeamExists(db, teamId);
            RequireMember(RequirePlayer(db, userId), teamId);
            // The lock keeps a donation from landing between the read and the delete, and a second
            // retrieval from answering the same lives again.
            auto request =
                db.Prepare("SELECT id FROM life_requests WHERE team_id = $1 AND user_id = $2 FOR UPDATE",
                           teamId, userId);
            if (!request.Step())
            {
                throw ApiError::NotFound("no open life request");
            }
            const std::int64_t requestId = request.Int(0);
            auto donations = Engine::OrderedJson::array();
            {
                // The donors must be read before the delete below, which removes their rows
                // through the cascade.
                auto row = db.Prepare(
                    "SELECT sender_id FROM life_donations WHERE request_id = $1 ORDER BY created_at, seq",
                    requestId);
                while (row.Step())
                {
                    donations.push_back(Engine::OrderedJson{{"senderId", row.Text(0)}});
                }
            }
            db.Prepare("DELETE FROM life_requests WHERE id = $1", requestId);
            // Plain assignment replaces what an earlier attempt left in out, so a repeated
            // transaction gives the same answer.
            out["userId"] = userId;
            out["lifeDonations"] = std::move(donations);
        });
    return out;
}

// Appends a report without looking for an earlier one, so sending it twice stores two rows. The
// table has no foreign key to players, and the user need not be known.
void PostgresStore::AddLevelStatistics(const LevelStatistics& s, std::int64_t now)
{
    m_database.Write(
        [&](Db& db)
        {
            // The ten values are bound by position and must stay in the order of the column list.
            db.Prepare(
                "INSERT INTO level_statistics(level_id, rank, user_id, version, status, points, play_time, "
                "fallback, body, received_at) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
                s.LevelId, s.Rank, s.UserId, s.Version, s.Status, s.Points, s.PlayTime, s.Fallback, s.Body,
                now);
        });
}

void PostgresStore::AddLevelFeedback(const std::string& levelId, const std::string& userId, bool rating,
                                     std::int64_t now)
{
    m_database.Write(
        [&](Db& db)
        {
            // The rating is bound as "1" or "0", which the INTEGER column accepts. Several ratings
            // by one user for the same level are kept side by side.
            db.Prepare(
                "INSERT INTO level_feedbacks(level_id, user_id, rating, received_at) VALUES($1, $2, $3, $4)",
                levelId, userId, rating, now);
        });
}

} // namespace Backend
