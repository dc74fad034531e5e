/*
 * Carries out the backend's requests on players, teams, lives, leaderboards and reports as SQL,
 * with the differences between databases kept to pieces of SQL text taken from a Dialect. A public
 * method passes a lambda to Write, Read or ReadStatement, which supply the connection, and brings
 * its result out through a captured variable. Inside, small helpers read Membership and TeamRow
 * snapshots, check them and change rows on their strength, so a snapshot belongs to the lambda
 * that read it. Where a player and a team are both locked, the player comes first. Refusals leave
 * the lambda as ApiError.
 */
#include "Backend/SqlStore.hpp"

#include "Backend/ApiError.hpp"
#include "Backend/DatabaseError.hpp"
#include "Engine/Core/Guid.hpp"

#include <algorithm>

namespace Backend
{
namespace
{
// A refused row as the reason to answer; any other failure goes on as it was.
[[noreturn]] void ThrowConflict(const DatabaseError& e, const char* reason)
{
    // ForeignKey is a kind of its own and would pass through here as a plain failure, so a caller
    // that wants an answer for it has to test for it first, as SendLife does.
    if (e.GetKind() == DatabaseError::Kind::Constraint)
    {
        throw ApiError::Conflict(reason);
    }
    throw e;
}

// One row shape serves both leaderboards. The team table passes the team's name as the name, an
// empty userId and teamName, and 0 as the level.
Engine::OrderedJson RowJson(const std::string& userId, const std::string& name, const std::string& teamId,
                            const std::string& teamName, std::int64_t rank, std::int64_t score,
                            std::int64_t level)
{
    Engine::OrderedJson entry;
    entry["userId"] = userId;
    entry["name"] = name;
    entry["teamId"] = teamId;
    entry["teamName"] = teamName;
    entry["rank"] = Store::Saturated(rank);
    entry["score"] = Store::Saturated(score);
    entry["level"] = Store::Saturated(level);
    return entry;
}
} // namespace

SqlStore::SqlStore(Dialect dialect) : m_dialect(std::move(dialect)) {}

// COALESCE turns a missing team into empty text, so an empty TeamId means "in no team". An unknown
// player comes back with Exists unset rather than as an error; RequirePlayer turns that into a
// refusal.
SqlStore::Membership SqlStore::ReadMembership(SqlConnection& db, const std::string& userId, bool lock) const
{
    Membership out;
    auto row = db.Query("SELECT COALESCE(team_id, ''), level FROM players WHERE user_id = $1" +
                            (lock ? m_dialect.LockRows : std::string()),
                        userId);
    if (row.Step())
    {
        out.Exists = true;
        out.TeamId = row.Text(0);
        out.Level = row.Int(1);
    }
    return out;
}

SqlStore::Membership SqlStore::RequirePlayer(SqlConnection& db, const std::string& userId, bool lock) const
{
    auto membership = ReadMembership(db, userId, lock);
    if (!membership.Exists)
    {
        throw ApiError::NotFound("unknown player");
    }
    return membership;
}

// The members are counted from the players table after the team's row has been locked. Counting
// first could give a number already out of date by the time the lock is held, and AddMember relies
// on it for the size limit.
std::optional<SqlStore::TeamRow> SqlStore::LockTeam(SqlConnection& db, const std::string& teamId) const
{
    TeamRow team;
    {
        // The inner scope ends this result before the next query runs on the same connection.
        auto row =
            db.Query("SELECT leader_id, minimum_level FROM teams WHERE id = $1" + m_dialect.LockRows, teamId);
        if (!row.Step())
        {
            return std::nullopt;
        }
        team.LeaderId = row.Text(0);
        team.MinimumLevel = row.Int(1);
    }
    auto count = db.Query("SELECT COUNT(*) FROM players WHERE team_id = $1", teamId);
    count.Step();
    team.Members = count.Int(0);
    return team;
}

SqlStore::TeamRow SqlStore::RequireTeam(SqlConnection& db, const std::string& teamId) const
{
    auto team = LockTeam(db, teamId);
    if (!team)
    {
        throw ApiError::NotFound("unknown team");
    }
    return *team;
}

// For the life requests, which leave the team's row as it is: no lock is taken and no members are
// counted, unlike RequireTeam.
void SqlStore::RequireTeamExists(SqlConnection& db, const std::string& teamId)
{
    if (!db.Query("SELECT 1 FROM teams WHERE id = $1", teamId).Step())
    {
        throw ApiError::NotFound("unknown team");
    }
}

// A player in no team has an empty TeamId, which would equal an empty teamId. The callers look the
// team up first, so such an id has to name an existing team to get this far.
void SqlStore::RequireMember(const Membership& player, const std::string& teamId)
{
    if (player.TeamId != teamId)
    {
        throw ApiError::Forbidden("player is not a member of this team");
    }
}

// Both snapshots must have been read, with their locks, in the same unit of work, since the checks
// trust them without reading again. That the player is in no other team is left to the caller. A
// level equal to the minimum is accepted.
void SqlStore::AddMember(SqlConnection& db, const std::string& userId, const Membership& player,
                         const std::string& teamId, const TeamRow& team)
{
    if (player.Level < team.MinimumLevel)
    {
        throw ApiError::Forbidden("player level is below the team's minimum level");
    }
    if (team.Members >= CT_MAX_PLAYERS_PER_TEAM)
    {
        throw ApiError::Conflict("team is full");
    }
    // The new member goes behind everyone present: members numbered 1, 2 and 4 are followed by 5,
    // and the first member of an empty team gets 1. Gaps left by leavers do no harm, as the
    // numbers are only used for sorting.
    db.Query("UPDATE players SET team_id = $1, joined_seq = (SELECT COALESCE(MAX(joined_seq), 0) + 1 FROM "
             "players WHERE team_id = $1) WHERE user_id = $2",
             teamId, userId);
}

// The player's own row is cleared first, so the search for a successor below cannot pick the
// player who is leaving.
void SqlStore::RemoveMember(SqlConnection& db, const std::string& userId, const std::string& teamId,
                            const TeamRow& team)
{
    // The player's open life request goes, the lead passes to the longest-standing member, and a
    // team left empty is dissolved.
    db.Query("UPDATE players SET team_id = NULL, joined_seq = NULL WHERE user_id = $1", userId);
    db.Query("DELETE FROM life_requests WHERE team_id = $1 AND user_id = $2", teamId, userId);
    // When someone other than the leader goes, the leader is still a member, so the team is
    // neither leaderless nor empty and nothing more is due.
    if (team.LeaderId != userId)
    {
        return;
    }
    // The lowest joined_seq left is the longest-standing member: after leader 1 goes from 1, 3 and
    // 4, the lead passes to 3.
    auto next =
        db.Query("SELECT user_id FROM players WHERE team_id = $1 ORDER BY joined_seq LIMIT 1", teamId);
    if (next.Step())
    {
        db.Query("UPDATE teams SET leader_id = $1 WHERE id = $2", next.Text(0), teamId);
    }
    else
    {
        db.Query("DELETE FROM teams WHERE id = $1", teamId);
    }
}

// Gives JSON null for an unknown team, which GetTeam turns into an empty optional. The three
// queries run on the caller's connection, so CreateTeam can read back the team it has just
// inserted.
Engine::OrderedJson SqlStore::TeamJson(SqlConnection& db, const std::string& teamId) const
{
    Engine::OrderedJson team;
    {
        auto row = db.Query(
            "SELECT id, name, description, leader_id, minimum_level, avatar FROM teams WHERE id = $1",
            teamId);
        if (!row.Step())
        {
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
        // Requests in the order they were opened, each with its donations in the order they came.
        auto row =
            db.Query("SELECT r.id, r.user_id, d.sender_id FROM life_requests r LEFT JOIN life_donations d "
                     "ON d.request_id = r.id WHERE r.team_id = $1 ORDER BY r.id, d.created_at, d." +
                         m_dialect.Insertion,
                     teamId);
        // The join gives one row per donation, so a new id starts a new entry. Rows (7, A, x), (7,
        // A, y), (9, B, NULL) become A with donations from x and y, then B with none. This works
        // only while the rows of one request stay adjacent, which the ORDER BY ensures.
        std::int64_t current = 0;
        while (row.Step())
        {
            // The empty() test opens the first entry whatever its id is, even one equal to the
            // starting value of current.
            if (requests.empty() || row.Int(0) != current)
            {
                current = row.Int(0);
                requests.push_back(Engine::OrderedJson{{"userId", row.Text(1)},
                                                       {"lifeDonations", Engine::OrderedJson::array()}});
            }
            // The LEFT JOIN keeps a request without donations as a single row with a NULL sender;
            // it must yield an empty list, not a donation from nobody.
            if (!row.IsNull(2))
            {
                requests.back()["lifeDonations"].push_back(Engine::OrderedJson{{"senderId", row.Text(2)}});
            }
        }
    }
    team["lifeRequests"] = std::move(requests);
    auto players = Engine::OrderedJson::array();
    {
        auto row =
            db.Query("SELECT user_id, name FROM players WHERE team_id = $1 ORDER BY joined_seq", teamId);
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

// PlayerJson reads these columns by position, so a change of order or number here needs the same
// change there. The definition must also stay above CT_UPSERT_PLAYER, which is built from it:
// statics in one source file are initialised in the order they are defined.
const std::string SqlStore::CT_PLAYER_COLUMNS =
    "id, user_id, lang, country, name, COALESCE(team_id, ''), score";

// Registering a known user_id updates the profile fields but leaves id, created_at, team and score
// alone. RETURNING gives the stored row, so a second registration answers with the first id, not
// the one just bound to $2. $10 serves as both times on insert and as updated_at on conflict.
const std::string SqlStore::CT_UPSERT_PLAYER =
    "INSERT INTO players(user_id, id, lang, country, name, idfa, idfv, gaid, registration_token, created_at, "
    "updated_at) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $10) ON CONFLICT(user_id) DO UPDATE SET "
    "lang = excluded.lang, country = excluded.country, name = excluded.name, idfa = excluded.idfa, idfv = "
    "excluded.idfv, gaid = excluded.gaid, registration_token = excluded.registration_token, updated_at = "
    "excluded.updated_at RETURNING " +
    CT_PLAYER_COLUMNS;

// Expects a row already stepped to, with the columns of CT_PLAYER_COLUMNS in that order.
Engine::OrderedJson SqlStore::PlayerJson(const SqlRows& row)
{
    Engine::OrderedJson player;
    player["id"] = row.Text(0);
    player["userId"] = row.Text(1);
    player["lang"] = row.Text(2);
    player["country"] = row.Text(3);
    player["name"] = row.Text(4);
    player["teamId"] = row.Text(5);
    // Device identifiers and the push token are stored for the backend's own use and never handed
    // out: any client with the shared token could read them for any player.
    player["idfa"] = "";
    player["idfv"] = "";
    player["gaid"] = "";
    player["score"] = Saturated(row.Int(6));
    player["registrationToken"] = "";
    return player;
}

std::optional<Engine::OrderedJson> SqlStore::GetPlayer(const std::string& userId)
{
    std::optional<Engine::OrderedJson> out;
    ReadStatement(
        [&](SqlConnection& db)
        {
            auto row = db.Query("SELECT " + CT_PLAYER_COLUMNS + " FROM players WHERE user_id = $1", userId);
            if (row.Step())
            {
                out = PlayerJson(row);
            }
        });
    return out;
}

// Ranks the asking player without counting every better score one by one. With a block of 100 and
// an own score of 250, tier 1 keys above 2 cover 300 and up, tier 0 keys 251 to 299 cover the rest
// of the block, and equal scores with a lower seq are counted directly. The divisions must stay
// whole-number ones, or the block borders shift.
Engine::OrderedJson SqlStore::PlayerLeaderboard(const std::string& month, const std::string& country,
                                                const std::string& userId, std::int64_t rows)
{
    // One statement, so one snapshot without a transaction around it: the table's rows, each
    // carrying the asking player's rank and score (NULL when the player has not scored in it).
    // Players ahead = those in the blocks above the player's block, those above the player's score
    // in the player's own block (both counted per score by the database's triggers, so the work
    // stays bounded however many players there are), and those of the same score who reached it
    // first. $3 is the country, empty for the world.
    const bool world = country.empty();
    // The block size is spliced in as text because it is a constant of the program; request values
    // are bound.
    const std::string block = std::to_string(CT_SCORE_BLOCK);
    // The filter also applies to the player's own row: someone whose score was recorded under
    // another country gets no rank in this country's table.
    const std::string inScope = world ? "" : " AND country = $3";
    const std::string sql =
        "WITH own AS (SELECT score, seq FROM monthly_scores WHERE month = $1 AND user_id = $2" + inScope +
        "), ahead AS (SELECT CAST((SELECT COALESCE(SUM(c.players), 0) FROM score_counts c WHERE c.month = $1 "
        "AND c.scope = $3 AND c.tier = 1 AND c.key > own.score / " +
        block +
        ") + (SELECT COALESCE(SUM(c.players), 0) FROM score_counts c WHERE c.month = $1 AND c.scope = $3 AND "
        "c.tier = 0 AND c.key > own.score AND c.key < (own.score / " +
        block + " + 1) * " + block +
        ") AS BIGINT) + (SELECT COUNT(*) FROM monthly_scores t WHERE t.month = $1" +
        (world ? "" : " AND t.country = $3") +
        " AND t.score = own.score AND t.seq < own.seq) AS players FROM own) "
        "SELECT m.user_id, COALESCE(p.name, ''), COALESCE(p.team_id, ''), COALESCE(t.name, ''), m.score, "
        "COALESCE(p.level, 1), (SELECT players FROM ahead), (SELECT score FROM own) FROM monthly_scores m "
        "LEFT JOIN players p ON p.user_id = m.user_id LEFT JOIN teams t ON t.id = p.team_id WHERE m.month = "
        "$1" +
        (world ? "" : " AND m.country = $3") + " ORDER BY m.score DESC, m.seq LIMIT $4";
    Engine::OrderedJson out;
    ReadStatement(
        [&](SqlConnection& db)
        {
            auto row = db.Query(sql, month, userId, country, rows);
            auto table = Engine::OrderedJson::array();
            std::int64_t rank = 0;
            while (row.Step())
            {
                // The rank columns are the same in every row, so the first is enough. They are
                // NULL when the player has no score in this scope, and playerRank is then left out
                // of the answer.
                if (rank == 0 && !row.IsNull(6))
                {
                    // The query counts the players ahead, so nobody ahead means rank 1.
                    out["playerRank"] = RankJson(row.Int(6) + 1, row.Int(7));
                }
                // The position in the result is the rank. It agrees with playerRank because the
                // sorting, score downwards and then seq upwards, is the same rule by which players
                // ahead are counted.
                table.push_back(RowJson(row.Text(0), row.Text(1), row.Text(2), row.Text(3), ++rank,
                                        row.Int(4), row.Int(5)));
            }
            out["leaderboard"] = std::move(table);
        });
    return out;
}

// Here the teams ahead are counted straight from the month's rows, without the per-score counts
// that the players' table uses.
Engine::OrderedJson SqlStore::TeamLeaderboard(const std::string& month, const std::string& teamId,
                                              std::int64_t rows)
{
    // As the players' table: one statement whose rows carry the asking team's rank and score.
    static const std::string CT_SQL =
        "WITH own AS (SELECT score, seq FROM monthly_team_scores WHERE month = $1 AND team_id = $2) "
        "SELECT s.team_id, t.name, s.score, (SELECT COUNT(*) FROM monthly_team_scores o, own WHERE o.month = "
        "$1 "
        "AND (o.score > own.score OR (o.score = own.score AND o.seq < own.seq))), (SELECT score FROM own) "
        "FROM monthly_team_scores s JOIN teams t ON t.id = s.team_id WHERE s.month = $1 "
        "ORDER BY s.score DESC, s.seq LIMIT $3";
    Engine::OrderedJson out;
    ReadStatement(
        [&](SqlConnection& db)
        {
            auto row = db.Query(CT_SQL, month, teamId, rows);
            auto table = Engine::OrderedJson::array();
            std::int64_t rank = 0;
            while (row.Step())
            {
                // The test is on the score, not on the count: COUNT gives 0 even when the asking
                // team has no row, which would read as first place.
                if (rank == 0 && !row.IsNull(4))
                {
                    out["teamRank"] = RankJson(row.Int(3) + 1, row.Int(4));
                }
                table.push_back(RowJson("", row.Text(1), row.Text(0), "", ++rank, row.Int(2), 0));
            }
            out["leaderboard"] = std::move(table);
        });
    return out;
}

Engine::OrderedJson SqlStore::CreateTeam(const TeamFields& f, std::int64_t now)
{
    // The id is made here, before the insert, because the player's row and the read-back need it
    // too.
    const std::string id = Engine::Guid::NewGuid();
    // Two forms of the name are stored: the key, by which SearchTeams looks names up, and the
    // trimmed text that is shown.
    const std::string key = NameKey(f.Name);
    const std::string name = Trim(f.Name);
    Engine::OrderedJson out;
    Write(
        [&](SqlConnection& db)
        {
            // Read with the lock, because the finding that the leader is in no team must still
            // hold when the row is updated below.
            auto leader = RequirePlayer(db, f.LeaderId, true);
            if (!leader.TeamId.empty())
            {
                throw ApiError::Conflict("player is already in a team");
            }
            try
            {
                db.Query(
                    "INSERT INTO teams(id, name, name_key, description, leader_id, minimum_level, avatar, "
                    "created_at) VALUES($1, $2, $3, $4, $5, $6, $7, $8)",
                    id, name, key, f.Description, f.LeaderId, f.MinimumLevel, f.Avatar, now);
            }
            catch (const DatabaseError& e)
            {
                ThrowConflict(e, "team name already taken");
            }
            // The team is new and has no members, so 1 is the number AddMember would have worked
            // out.
            db.Query("UPDATE players SET team_id = $1, joined_seq = 1 WHERE user_id = $2", id, f.LeaderId);
            out = TeamJson(db, id);
        });
    return out;
}

std::optional<Engine::OrderedJson> SqlStore::GetTeam(const std::string& teamId)
{
    std::optional<Engine::OrderedJson> out;
    // TeamJson needs several statements, hence Read rather than the ReadStatement used for answers
    // that take a single one.
    Read(
        [&](SqlConnection& db)
        {
            auto team = TeamJson(db, teamId);
            if (!team.is_null())
            {
                out = std::move(team);
            }
        });
    return out;
}

// The filter and order are spliced into the SQL, so they must be the program's own text and may
// use only id, name_key, made and members. What comes from a request goes into value, bound to $1.
// The count covers all matches, while rows stops at maxCount.
Engine::OrderedJson SqlStore::TeamRows(SqlConnection& db, const std::string& filter, const std::string& order,
                                       const SqlConnection::Value& value, std::int64_t maxCount) const
{
    const std::string counted =
        "FROM (SELECT id, name_key, " + m_dialect.Insertion +
        " AS made, (SELECT COUNT(*) FROM players WHERE team_id = teams.id) AS members "
        "FROM teams) t WHERE " +
        filter;
    Engine::OrderedJson out;
    auto count = db.Query("SELECT COUNT(*) " + counted, value);
    count.Step();
    out["count"] = count.Int(0);
    auto rows = Engine::OrderedJson::array();
    auto row = db.Query("SELECT id " + counted + " ORDER BY " + order + " LIMIT $2", value, maxCount);
    // Each team found costs the three queries of TeamJson, so a list of 100 teams takes 302 with
    // the two above. maxCount is what keeps this bounded.
    while (row.Step())
    {
        rows.push_back(TeamJson(db, row.Text(0)));
    }
    out["rows"] = std::move(rows);
    return out;
}

// Offers teams with a free place, the fullest first, and among equals in the order they were made.
Engine::OrderedJson SqlStore::ListTeams(std::int64_t maxCount)
{
    Engine::OrderedJson out;
    Read([&](SqlConnection& db)
         { out = TeamRows(db, "members < $1", "members DESC, made", CT_MAX_PLAYERS_PER_TEAM, maxCount); });
    return out;
}

Engine::OrderedJson SqlStore::SearchTeams(const std::string& term, std::int64_t maxCount)
{
    // The term goes through the same NameKey as stored names, so both sides compare in one form.
    // EscapeLike belongs with the ESCAPE clause below: the escape character has to be the same in
    // both.
    const std::string pattern = "%" + EscapeLike(NameKey(term)) + "%";
    Engine::OrderedJson out;
    Read(
        [&](SqlConnection& db)
        {
            out = TeamRows(db, "name_key LIKE $1 ESCAPE '\\'", "name_key" + m_dialect.ByteOrder + ", made",
                           pattern, maxCount);
        });
    return out;
}

// The player's row is locked before the team's, as in LeaveTeam and TransferTeam; taking them the
// other way round could make two requests wait on each other. The team is looked up before the
// repeat check, so an unknown team is refused in any case.
void SqlStore::JoinTeam(const std::string& userId, const std::string& teamId)
{
    Write(
        [&](SqlConnection& db)
        {
            auto player = RequirePlayer(db, userId, true);
            auto team = RequireTeam(db, teamId);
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

void SqlStore::LeaveTeam(const std::string& userId, const std::string& teamId)
{
    Write(
        [&](SqlConnection& db)
        {
            auto player = RequirePlayer(db, userId, true);
            if (player.TeamId != teamId)
            {
                // Not (or no longer) in that team: the wanted state already holds.
                return;
            }
            RemoveMember(db, userId, teamId, RequireTeam(db, teamId));
        });
}

void SqlStore::TransferTeam(const std::string& userId, const std::string& oldTeamId,
                            const std::string& newTeamId)
{
    // Let through, a move by a team's only member would dissolve the team in RemoveMember and then
    // add the player to a team that is gone.
    if (oldTeamId == newTeamId)
    {
        throw ApiError::BadRequest("old and new team are the same");
    }
    Write(
        [&](SqlConnection& db)
        {
            auto player = RequirePlayer(db, userId, true);
            // Unlike leaving, a move from a team the player is not in is refused, because carrying
            // on would take them out of a team the request did not name.
            if (player.TeamId != oldTeamId)
            {
                throw ApiError::Conflict("player is not in the old team");
            }
            // Both teams are locked in id order, so two opposite moves cannot wait on each other.
            std::optional<TeamRow> oldTeam;
            std::optional<TeamRow> newTeam;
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
            // LockTeam gives an empty optional instead of throwing, so the lock order above is the
            // same whichever team is missing.
            if (!newTeam || !oldTeam)
            {
                throw ApiError::NotFound("unknown team");
            }
            // Check the new team before leaving the old one, so that a refused move changes nothing.
            if (player.Level < newTeam->MinimumLevel)
            {
                throw ApiError::Forbidden("player level is below the team's minimum level");
            }
            if (newTeam->Members >= CT_MAX_PLAYERS_PER_TEAM)
            {
                throw ApiError::Conflict("team is full");
            }
            // This may hand over the lead or dissolve the old team. The new team's count stays
            // right, as the leaver was not among its members.
            RemoveMember(db, userId, oldTeamId, *oldTeam);
            player.TeamId.clear();
            // Repeats the two checks made above on the same snapshots, so it cannot refuse now
            // that the player has left the old team.
            AddMember(db, userId, player, newTeamId, *newTeam);
        });
}

// True when a request was opened, false when one was already open; both count as success.
bool SqlStore::RequestLife(const std::string& userId, const std::string& teamId, std::int64_t now)
{
    bool created = false;
    Write(
        [&](SqlConnection& db)
        {
            RequireTeamExists(db, teamId);
            // The player's row is locked against leaving at the same moment: RemoveMember deletes
            // the open request, and one inserted just after that would belong to someone no longer
            // in the team.
            RequireMember(RequirePlayer(db, userId, true), teamId);
            // One open request per member: the unique (team, player) pair, and a member belongs to one
            // team at a time; asking again while one is open keeps the open one.
            created = db.Query("INSERT INTO life_requests(team_id, user_id, created_at) VALUES($1, $2, $3) "
                               "ON CONFLICT(team_id, user_id) DO NOTHING",
                               teamId, userId, now)
                          .Changes() > 0;
        });
    return created;
}

// A life can be sent only against the recipient's open request, and once per sender for that
// request; a second try ends in a conflict.
void SqlStore::SendLife(const std::string& senderId, const std::string& recipientId,
                        const std::string& teamId, std::int64_t now)
{
    if (senderId == recipientId)
    {
        throw ApiError::BadRequest("a player cannot send a life to themselves");
    }
    Write(
        [&](SqlConnection& db)
        {
            RequireTeamExists(db, teamId);
            RequireMember(RequirePlayer(db, senderId, false), teamId);
            RequireMember(RequirePlayer(db, recipientId, false), teamId);
            auto request = db.Query("SELECT id FROM life_requests WHERE team_id = $1 AND user_id = $2",
                                    teamId, recipientId);
            if (!request.Step())
            {
                throw ApiError::NotFound("no open life request");
            }
            // The open request was read without a lock, so it can vanish before this insert. That
            // shows as a foreign key failure and is tested first, since ThrowConflict translates
            // only the Constraint kind.
            try
            {
                db.Query("INSERT INTO life_donations(request_id, sender_id, created_at) VALUES($1, $2, $3)",
                         request.Int(0), senderId, now);
            }
            catch (const DatabaseError& e)
            {
                // The request was collected meanwhile, by the recipient's other device perhaps.
                if (e.GetKind() == DatabaseError::Kind::ForeignKey)
                {
                    throw ApiError::NotFound("no open life request");
                }
                ThrowConflict(e, "life already sent for this request");
            }
        });
}

// Collecting uses the request up: the donations are read, the request is deleted, and a second
// call finds nothing open. The member can then ask again, as the team and player pair is free.
Engine::OrderedJson SqlStore::RetrieveLifes(const std::string& userId, const std::string& teamId)
{
    Engine::OrderedJson out;
    Write(
        [&](SqlConnection& db)
        {
            RequireTeamExists(db, teamId);
            RequireMember(RequirePlayer(db, userId, true), teamId);
            // The lock keeps a donation from landing between the read and the delete, and a second
            // retrieval from answering the same lives again.
            auto request = db.Query("SELECT id FROM life_requests WHERE team_id = $1 AND user_id = $2" +
                                        m_dialect.LockRows,
                                    teamId, userId);
            if (!request.Step())
            {
                throw ApiError::NotFound("no open life request");
            }
            const std::int64_t requestId = request.Int(0);
            auto donations = Engine::OrderedJson::array();
            {
                auto row = db.Query("SELECT sender_id FROM life_donations WHERE request_id = $1 ORDER BY "
                                    "created_at, " +
                                        m_dialect.Insertion,
                                    requestId);
                while (row.Step())
                {
                    donations.push_back(Engine::OrderedJson{{"senderId", row.Text(0)}});
                }
            }
            // Has to follow the reading of the donations, which are found through this id.
            db.Query("DELETE FROM life_requests WHERE id = $1", requestId);
            out["userId"] = userId;
            out["lifeDonations"] = std::move(donations);
        });
    return out;
}

// A plain insert: unlike crash reports, a repeated message is not recognised here.
void SqlStore::AddLevelStatistics(const LevelStatistics& s, std::int64_t now)
{
    Write(
        [&](SqlConnection& db)
        {
            db.Query(
                "INSERT INTO level_statistics(level_id, rank, user_id, version, status, points, play_time, "
                "fallback, body, received_at) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
                s.LevelId, s.Rank, s.UserId, s.Version, s.Status, s.Points, s.PlayTime, s.Fallback, s.Body,
                now);
        });
}

// The rating is bound as 1 or 0, the integer form SqlConnection gives a bool.
void SqlStore::AddLevelFeedback(const std::string& levelId, const std::string& userId, bool rating,
                                std::int64_t now)
{
    Write(
        [&](SqlConnection& db)
        {
            db.Query(
                "INSERT INTO level_feedbacks(level_id, user_id, rating, received_at) VALUES($1, $2, $3, $4)",
                levelId, userId, rating, now);
        });
}

// The whole batch goes through one Write, and its events share the same received_at. An empty
// batch inserts nothing.
void SqlStore::AddAnalyticsEvents(const AnalyticsBatch& batch, std::int64_t now)
{
    Write(
        [&](SqlConnection& db)
        {
            for (const auto& event : batch.Events)
            {
                db.Query(
                    "INSERT INTO analytics_events(engine, user_id, app_version, name, logged_at, parameters, "
                    "user_properties, received_at) VALUES($1, $2, $3, $4, $5, $6, $7, $8)",
                    batch.Engine, batch.UserId, batch.AppVersion, event.Name, event.LoggedAt,
                    event.Parameters, event.UserProperties, now);
            }
        });
}

// The report id makes resending harmless: the first copy is kept, a repeat changes no row and
// gives false.
bool SqlStore::AddCrashReport(const CrashReportRecord& r, std::int64_t now)
{
    bool added = false;
    Write(
        [&](SqlConnection& db)
        {
            added =
                db.Query(
                      "INSERT INTO crash_reports(report_id, user_id, app_version, kind, reason, crashed_at, "
                      "body, received_at) VALUES($1, $2, $3, $4, $5, $6, $7, $8) "
                      "ON CONFLICT(report_id) DO NOTHING",
                      r.ReportId, r.UserId, r.AppVersion, r.Kind, r.Reason, r.CrashedAt, r.Body, now)
                    .Changes() == 1;
        });
    return added;
}

Store::DemoWorld SqlStore::FillDemoWorld(std::int64_t players, std::int64_t now)
{
    if (players < 1)
    {
        throw ApiError::BadRequest("a demo world needs at least one player");
    }
    // Everything is computed by the database from the player's number i, so that a million rows
    // take one statement per table and the same number always gives the same world. The
    // statements below are the program's own text; only numbers and the month are bound.
    const std::int64_t teams = std::max<std::int64_t>(1, players / 30);
    // Scatters neighbouring numbers over 0 to 1000002, so that names and scores do not follow i.
    // Player 1 gets 427799, which the formula below turns into a month score of 2372; a hash of
    // 500000, half way up, gives only 3787.
    const std::string hash = "((i * 2654435761) % 1000003)";
    // Month scores skewed towards the bottom, as real ones are: 0 to about 30,000.
    const std::string score = "((" + hash + " * " + hash + " / 1000) * " + hash + " / 33000000000)";
    // Takes one of eleven two-letter codes by position: i = 1 starts at character 3 and gives DE,
    // i = 11 starts at 1 and gives FR.
    const std::string country = "substr('FRDEUSJPBRGBESITCAINMX', CAST(1 + (i % 11) * 2 AS INTEGER), 2)";
    // Each list is a row of cells eight characters wide, so index 2 starts at character 17 and
    // gives Clever once the padding is trimmed. A new word must fit its cell and be padded to the
    // full width, or all words after it shift.
    auto word = [](const std::string& list, const std::string& index)
    { return "rtrim(substr('" + list + "', CAST(1 + (" + index + ") * 8 AS INTEGER), 8))"; };
    const std::string adjectives = "Swift   Lucky   Clever  Brave   Quiet   Sunny   Mighty  Cosmic  ";
    const std::string animals = "Fox     Otter   Panda   Falcon  Tiger   Koala   Badger  Heron   ";
    const std::string herds = "Foxes   Otters  Pandas  Falcons Tigers  Koalas  Badgers Herons  ";
    // Team t holds the players i = t, t + teams, t + 2 teams, ... of three rounds in five; its first
    // member leads it.
    const std::string round = "((i - 1) / $2)";
    // $2 is the number of teams, so a statement that uses this text must bind it second. With 60
    // players and 2 teams, player 5 is in round 2 and joins team 1 as its third member, while
    // player 7 is in round 3 and stays without a team.
    const std::string member = "(" + round + " % 5 < 3)";
    const std::string month = MonthOf(now);
    DemoWorld out;
    Write(
        [&](SqlConnection& db)
        {
            for (const auto& statement : m_dialect.BulkWriteSetup)
            {
                db.Query(statement);
            }
            // Checked in the same Write as the inserts. Demo players count too, so a second fill
            // is refused.
            auto existing = db.Query("SELECT COUNT(*) FROM players");
            existing.Step();
            if (existing.Int(0) > 0)
            {
                throw ApiError::Conflict("the database already has " + std::to_string(existing.Int(0)) +
                                         " players; a demo world goes only into an empty database");
            }
            // The trailing number keeps names apart once the 64 word pairs repeat: team 1 is Lucky
            // Foxes 1 and team 9 is Lucky Otters 9. Every fourth team asks for level 20.
            db.Query("INSERT INTO teams(id, name, name_key, description, leader_id, minimum_level, avatar, "
                     "created_at, demo) SELECT 'demo-team-' || i, n, lower(n), 'A team of the demo world', "
                     "'demo-' || i, CASE WHEN i % 4 = 0 THEN 20 ELSE 1 END, '', $2, 1 FROM (SELECT i, " +
                         word(adjectives, "i % 8") + " || ' ' || " + word(herds, "(i / 8) % 8") +
                         " || ' ' || i AS n FROM " + m_dialect.Numbers + ") named",
                     teams, now);
            // The level and the total score both follow from the month score, so the total is
            // never below it. Player 1, with 2372 this month, gets level 1 + 39 = 40 and a total
            // of 2372 + 850 * 3 = 4922. joined_seq is the round plus one, so the leader has 1.
            db.Query(
                "INSERT INTO players(user_id, id, lang, country, name, idfa, idfv, gaid, registration_token, "
                "team_id, joined_seq, level, score, created_at, updated_at, demo) SELECT 'demo-' || i, "
                "'demo-id-' || i, 'en', " +
                    country + ", " + word(adjectives, hash + " % 8") + " || ' ' || " +
                    word(animals, "(" + hash + " / 8) % 8") + ", '', '', '', '', CASE WHEN " + member +
                    " THEN 'demo-team-' || ((i - 1) % $2 + 1) END, CASE WHEN " + member + " THEN " + round +
                    " + 1 END, 1 + " + score + " / 60, " + score + " + (" + hash +
                    " % 977) * 3, $3, $3, 1 FROM " + m_dialect.Numbers,
                players, teams, now);
            // Demo players reached their scores before anybody real: they come first among equals.
            db.Query(
                "INSERT INTO monthly_scores(month, user_id, country, score, seq) SELECT $2, 'demo-' || i, " +
                    country + ", " + score + ", i - $1 - 1 FROM " + m_dialect.Numbers,
                players, month);
            // Built from the rows just inserted, so it must come after both players and monthly
            // scores. Of 1000 players the first has seq -1000 and the last -1; MIN therefore gives
            // a team the seq of its lowest-numbered member.
            db.Query("INSERT INTO monthly_team_scores(month, team_id, score, seq) SELECT m.month, p.team_id, "
                     "SUM(m.score), MIN(m.seq) FROM monthly_scores m JOIN players p ON p.user_id = m.user_id "
                     "WHERE m.month = $1 AND p.team_id IS NOT NULL GROUP BY m.month, p.team_id",
                     month);
            out.Players = players;
            out.Teams = teams;
        });
    return out;
}

} // namespace Backend
