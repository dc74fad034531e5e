/*
 * Keeps players, teams, scores, life requests and level reports in SQLite and builds JSON answers
 * from them. Each public operation hands a callback to Database::Read or Database::Write, and
 * those with a result fill a local variable from inside it. The helpers at the top take the same
 * Connection, so their checks and changes belong to the caller's callback. A refused request
 * leaves as an ApiError, and some constraint failures are turned into conflicts the client can
 * understand. Membership lives in the players row: team_id names the team and joined_seq gives the
 * order of joining.
 */
#include "Backend/SqliteStore.hpp"

#include "Backend/ApiError.hpp"
#include "Backend/DatabaseError.hpp"
#include "Engine/Core/Guid.hpp"

#include <algorithm>
#include <ctime>
#include <limits>

namespace Backend
{
namespace
{
// The part of a player's row that the team rules need. An unknown player and a player without a
// team both have an empty TeamId, so Exists is what tells them apart.
struct Membership
{
    bool Exists = false;
    std::string TeamId;
    std::int64_t Level = 1;
};

// A missing row is no error here: the defaults come back with Exists false. UpsertPlayer relies on
// that to learn whether it is about to create the player.
Membership ReadMembership(Connection& db, const std::string& userId)
{
    Membership out;
    // COALESCE turns the NULL team of a free player into an empty string, which is what callers
    // test for.
    auto row = db.Prepare("SELECT COALESCE(team_id, ''), level FROM players WHERE user_id = ?", userId);
    if (row.Step())
    {
        out.Exists = true;
        out.TeamId = row.Text(0);
        out.Level = row.Int(1);
    }
    return out;
}

// Turns a missing player into a not-found error, so callers can use the result without testing
// Exists.
Membership RequirePlayer(Connection& db, const std::string& userId)
{
    auto membership = ReadMembership(db, userId);
    if (!membership.Exists)
    {
        throw ApiError::NotFound("unknown player");
    }
    return membership;
}

// A snapshot: Members does not follow when AddMember or RemoveMember changes the team afterwards.
struct TeamRow
{
    std::string LeaderId;
    std::int64_t MinimumLevel = 1;
    std::int64_t Members = 0;
};

// Counts the members in the players table on each read, so there is no stored counter to keep in
// step with joins, leaves and transfers.
std::optional<TeamRow> ReadTeam(Connection& db, const std::string& teamId)
{
    auto row =
        db.Prepare("SELECT leader_id, minimum_level, (SELECT COUNT(*) FROM players WHERE team_id = teams.id) "
                   "FROM teams WHERE id = ?",
                   teamId);
    if (!row.Step())
    {
        return std::nullopt;
    }
    return TeamRow{row.Text(0), row.Int(1), row.Int(2)};
}

TeamRow RequireTeam(Connection& db, const std::string& teamId)
{
    auto team = ReadTeam(db, teamId);
    if (!team)
    {
        throw ApiError::NotFound("unknown team");
    }
    return *team;
}

// A player without a team has an empty TeamId and therefore fails for any non-empty team id.
void RequireMember(const Membership& player, const std::string& teamId)
{
    if (player.TeamId != teamId)
    {
        throw ApiError::Forbidden("player is not a member of this team");
    }
}

// Puts the player into the team after checking the team's rules.
void AddMember(Connection& db, const std::string& userId, const Membership& player, const std::string& teamId,
               const TeamRow& team)
{
    // Reaching the minimum is enough: with a minimum of 10, level 10 gets in and level 9 is
    // refused.
    if (player.Level < team.MinimumLevel)
    {
        throw ApiError::Forbidden("player level is below the team's minimum level");
    }
    // Members was counted before this join. A team one short of the limit still takes the player
    // and then stands exactly at the limit.
    if (team.Members >= Store::CT_MAX_PLAYERS_PER_TEAM)
    {
        throw ApiError::Conflict("team is full");
    }
    // The new member goes to the end of the order. If the members hold 1, 3 and 4, the newcomer
    // gets 5; gaps left by earlier leavers do not matter, as only the order is used. ?1 is the
    // team id in both places.
    db.Prepare("UPDATE players SET team_id = ?1, joined_seq = (SELECT COALESCE(MAX(joined_seq), 0) + 1 FROM "
               "players WHERE team_id = ?1) WHERE user_id = ?2",
               teamId, userId)
        .Run();
}

// Takes the player out of the team: the player's open life request goes, the lead passes to the
// longest-standing member, and a team left empty is dissolved.
void RemoveMember(Connection& db, const std::string& userId, const std::string& teamId, const TeamRow& team)
{
    // Clearing the row comes first, so that the search for a new leader below cannot find the
    // player who is leaving.
    db.Prepare("UPDATE players SET team_id = NULL, joined_seq = NULL WHERE user_id = ?", userId).Run();
    db.Prepare("DELETE FROM life_requests WHERE team_id = ? AND user_id = ?", teamId, userId).Run();
    // The leader is always a member, so when anyone else leaves, the team still has its leader and
    // cannot be empty.
    if (team.LeaderId != userId)
    {
        return;
    }
    // The lowest joined_seq has been there longest. If the leader held 1 and members with 2 and 4
    // remain, the one with 2 takes over.
    auto next =
        db.Prepare("SELECT user_id FROM players WHERE team_id = ? ORDER BY joined_seq LIMIT 1", teamId);
    if (next.Step())
    {
        const std::string leader = next.Text(0);
        db.Prepare("UPDATE teams SET leader_id = ? WHERE id = ?", leader, teamId).Run();
    }
    else
    {
        // No row means that the leader was also the last member.
        db.Prepare("DELETE FROM teams WHERE id = ?", teamId).Run();
    }
}

// Builds the full answer for one team: its own fields, the open life requests with their
// donations, and the members. An unknown id gives JSON null instead of an error, which GetTeam
// tests for. Each open life request costs one more query, which matters to callers that build many
// teams in a loop.
Engine::OrderedJson TeamJson(Connection& db, const std::string& teamId)
{
    Engine::OrderedJson team;
    {
        // The inner block ends the use of this statement before the next queries start, because a
        // Statement is reset when it goes out of scope.
        auto row = db.Prepare(
            "SELECT id, name, description, leader_id, minimum_level, avatar FROM teams WHERE id = ?", teamId);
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
        // The request's id is read just to find its donations and is not part of the answer.
        // Sorting by it keeps the list in a fixed order.
        auto row = db.Prepare("SELECT id, user_id FROM life_requests WHERE team_id = ? ORDER BY id", teamId);
        while (row.Step())
        {
            Engine::OrderedJson request;
            request["userId"] = row.Text(1);
            auto donations = Engine::OrderedJson::array();
            // Prepared afresh in each pass, so the use for the previous request has ended, and its
            // statement been reset, before the next id is bound. rowid settles the order of
            // donations with the same created_at.
            auto donation = db.Prepare(
                "SELECT sender_id FROM life_donations WHERE request_id = ? ORDER BY created_at, rowid",
                row.Int(0));
            while (donation.Step())
            {
                donations.push_back(Engine::OrderedJson{{"senderId", donation.Text(0)}});
            }
            request["lifeDonations"] = std::move(donations);
            requests.push_back(std::move(request));
        }
    }
    team["lifeRequests"] = std::move(requests);
    auto players = Engine::OrderedJson::array();
    {
        // Longest-standing member first, the same order by which RemoveMember chooses the next
        // leader.
        auto row =
            db.Prepare("SELECT user_id, name FROM players WHERE team_id = ? ORDER BY joined_seq", teamId);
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

} // namespace

SqliteStore::SqliteStore(Database& database) : m_database(database) {}

// Creates the player or overwrites the profile fields, and returns true when the row is new. An
// update leaves team, score, level, id and created_at as they were.
bool SqliteStore::UpsertPlayer(const PlayerFields& f, std::int64_t now)
{
    bool created = false;
    m_database.Write(
        [&](Connection& db)
        {
            // Has to be asked before the insert: afterwards the row exists in both cases, and the
            // upsert does not say which path it took.
            created = !ReadMembership(db, f.UserId).Exists;
            // ?10 fills created_at and updated_at, so a new row starts with equal times. The fresh
            // Guid counts only for a new row; on a conflict id is missing from the SET list, so
            // the old one stays.
            db.Prepare(
                  "INSERT INTO players(user_id, id, lang, country, name, idfa, idfv, gaid, "
                  "registration_token, "
                  "created_at, updated_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?10) "
                  "ON CONFLICT(user_id) DO UPDATE SET lang = excluded.lang, country = excluded.country, "
                  "name = excluded.name, idfa = excluded.idfa, idfv = excluded.idfv, gaid = excluded.gaid, "
                  "registration_token = excluded.registration_token, updated_at = excluded.updated_at",
                  f.UserId, Engine::Guid::NewGuid(), f.Lang, f.Country, f.Name, f.Idfa, f.Idfv, f.Gaid,
                  f.RegistrationToken, now)
                .Run();
        });
    return created;
}

std::optional<Engine::OrderedJson> SqliteStore::GetPlayer(const std::string& userId)
{
    std::optional<Engine::OrderedJson> out;
    m_database.Read(
        [&](Connection& db)
        {
            // The empty literals hold the places of the withheld fields, which is why the score is
            // column 9. Moving a column means changing the indexes below as well.
            auto row =
                db.Prepare("SELECT id, user_id, lang, country, name, COALESCE(team_id, ''), '', '', '', "
                           "score, '' FROM players WHERE user_id = ?",
                           userId);
            if (!row.Step())
            {
                // Leaves the optional empty, which tells the caller that the player is unknown.
                return;
            }
            Engine::OrderedJson player;
            player["id"] = row.Text(0);
            player["userId"] = row.Text(1);
            player["lang"] = row.Text(2);
            player["country"] = row.Text(3);
            player["name"] = row.Text(4);
            player["teamId"] = row.Text(5);
            // Device identifiers and the push token are stored for the backend's own use and never
            // handed out: any client with the shared token could read them for any player.
            player["idfa"] = "";
            player["idfv"] = "";
            player["gaid"] = "";
            player["score"] = Saturated(row.Int(9));
            player["registrationToken"] = "";
            out = std::move(player);
        });
    return out;
}

// Books one score in four places: the log of received scores, the player's total, the player's
// month and, for a team member, the team's month. The log comes first because its constraint stops
// a repeated submission before any points are added.
void SqliteStore::AddScore(const std::string& userId, const std::string& country, std::int64_t score,
                           std::int64_t level, std::int64_t checksumTimestamp, std::int64_t now)
{
    // The month follows the receiving time, not checksumTimestamp, so a score made just before the
    // turn of a month but received after it counts for the new month.
    const std::string month = MonthOf(now);
    m_database.Write(
        [&](Connection& db)
        {
            try
            {
                db.Prepare(
                      "INSERT INTO scores(user_id, country, score, level, month, checksum_ts, received_at) "
                      "VALUES(?, ?, ?, ?, ?, ?, ?)",
                      userId, country, score, level, month, checksumTimestamp, now)
                    .Run();
            }
            catch (const DatabaseError& e)
            {
                // A broken constraint on this insert is answered as a reused checksum. Other
                // database errors go on unchanged, so that they are not mistaken for a client's
                // conflict.
                if (e.IsConstraint())
                {
                    throw ApiError::Conflict("checksum already used");
                }
                throw;
            }
            // Must be read before the next insert, which could replace the connection's last id.
            // The id serves as seq, the tie-breaker of both leaderboards: of two players with 500
            // points, the one with seq 12 ranks ahead of the one with seq 20.
            const std::int64_t seq = db.LastInsertId();
            // A score may come from a player who has not registered yet. The row made here has an
            // empty name and device fields, which a later UpsertPlayer fills while keeping the
            // score; an existing row is left untouched. Without it the update below would match
            // nothing.
            db.Prepare("INSERT INTO players(user_id, id, lang, country, name, idfa, idfv, gaid, "
                       "registration_token, "
                       "created_at, updated_at) VALUES(?1, ?2, '', ?3, '', '', '', '', '', ?4, ?4) "
                       "ON CONFLICT(user_id) DO NOTHING",
                       userId, Engine::Guid::NewGuid(), country, now)
                .Run();
            // The score is added, but the level can only rise: a player at level 7 who replays
            // level 3 stays at 7.
            db.Prepare("UPDATE players SET score = score + ?1, level = MAX(level, ?2), updated_at = ?3 WHERE "
                       "user_id = ?4",
                       score, level, now, userId)
                .Run();
            // Ties go to whoever reached the score first, so only a score that adds points moves `seq`.
            db.Prepare("INSERT INTO monthly_scores(month, user_id, country, score, seq) VALUES(?1, ?2, ?3, "
                       "?4, ?5) "
                       "ON CONFLICT(month, user_id) DO UPDATE SET score = score + excluded.score, "
                       "country = CASE WHEN excluded.country <> '' THEN excluded.country ELSE country END, "
                       "seq = CASE WHEN excluded.score > 0 THEN excluded.seq ELSE seq END",
                       month, userId, country, score, seq)
                .Run();
            // A team earns what its members score while they belong to it.
            db.Prepare(
                  "INSERT INTO monthly_team_scores(month, team_id, score, seq) SELECT ?1, team_id, ?2, ?3 "
                  "FROM players WHERE user_id = ?4 AND team_id IS NOT NULL AND ?2 > 0 "
                  "ON CONFLICT(month, team_id) DO UPDATE SET score = score + excluded.score, seq = "
                  "excluded.seq",
                  month, score, seq, userId)
                .Run();
        });
}

// Returns the top rows of a month and, if the player has a score in it, the player's own rank. The
// rank is counted separately, so it is there even when the player stands below the last row of the
// table.
Engine::OrderedJson SqliteStore::PlayerLeaderboard(const std::string& month, const std::string& country,
                                                   const std::string& userId, std::int64_t rows)
{
    // Left joins keep a score in the table when its player has no row or no team; COALESCE then
    // supplies empty names and level 1. The loop below reads these columns by position, so their
    // order matters.
    static const std::string CT_ROW_COLUMNS =
        "SELECT m.user_id, COALESCE(p.name, ''), COALESCE(p.team_id, ''), COALESCE(t.name, ''), m.score, "
        "COALESCE(p.level, 1) FROM monthly_scores m LEFT JOIN players p ON p.user_id = m.user_id "
        "LEFT JOIN teams t ON t.id = p.team_id ";
    Engine::OrderedJson out;
    m_database.Read(
        [&](Connection& db)
        {
            // An empty country selects the world table; a filled one limits both the rank and the
            // rows to that country.
            const bool world = country.empty();
            // For a country table the player's monthly row must carry that country too. Otherwise
            // no row is found and playerRank is left out of the answer.
            auto own =
                world
                    ? db.Prepare("SELECT score, seq FROM monthly_scores WHERE month = ? AND user_id = ?",
                                 month, userId)
                    : db.Prepare("SELECT score, seq FROM monthly_scores WHERE month = ? AND user_id = ? AND "
                                 "country = ?",
                                 month, userId, country);
            if (own.Step())
            {
                const std::int64_t score = own.Int(0);
                const std::int64_t seq = own.Int(1);
                // Counts those with more points, or with equal points reached earlier. For scores
                // 90 (seq 8), 70 (seq 3) and 70 (seq 5), the player with seq 5 has two ahead and
                // so gets rank 3.
                auto ahead =
                    world
                        ? db.Prepare("SELECT COUNT(*) FROM monthly_scores WHERE month = ?1 AND "
                                     "(score > ?2 OR (score = ?2 AND seq < ?3))",
                                     month, score, seq)
                        : db.Prepare("SELECT COUNT(*) FROM monthly_scores WHERE month = ?1 AND country = ?4 "
                                     "AND (score > ?2 OR (score = ?2 AND seq < ?3))",
                                     month, score, seq, country);
                // COUNT yields one row even when nothing matches, so the result needs no test.
                ahead.Step();
                out["playerRank"] = RankJson(ahead.Int(0) + 1, score);
            }
            auto table = Engine::OrderedJson::array();
            // The order repeats the rule used for the rank above: higher score first, then lower
            // seq. Change both together, or a player's own rank will differ from the place in the
            // table.
            auto row =
                world ? db.Prepare(CT_ROW_COLUMNS + "WHERE m.month = ? ORDER BY m.score DESC, m.seq LIMIT ?",
                                   month, rows)
                      : db.Prepare(
                            CT_ROW_COLUMNS +
                                "WHERE m.month = ? AND m.country = ? ORDER BY m.score DESC, m.seq LIMIT ?",
                            month, country, rows);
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

// The monthly table for teams, with the given team's own rank added when it has scored in that
// month. There is no country filter here.
Engine::OrderedJson SqliteStore::TeamLeaderboard(const std::string& month, const std::string& teamId,
                                                 std::int64_t rows)
{
    Engine::OrderedJson out;
    m_database.Read(
        [&](Connection& db)
        {
            auto own = db.Prepare(
                "SELECT score, seq FROM monthly_team_scores WHERE month = ? AND team_id = ?", month, teamId);
            // A team gets its monthly row with its first points, so a team without any has no
            // teamRank in the answer.
            if (own.Step())
            {
                const std::int64_t score = own.Int(0);
                const std::int64_t seq = own.Int(1);
                // Equal scores are ordered by the lower seq. For a team, seq belongs to the last
                // score that added points, so the team that reached the total first is ahead.
                auto ahead = db.Prepare("SELECT COUNT(*) FROM monthly_team_scores WHERE month = ?1 AND "
                                        "(score > ?2 OR (score = ?2 AND seq < ?3))",
                                        month, score, seq);
                ahead.Step();
                out["teamRank"] = RankJson(ahead.Int(0) + 1, score);
            }
            auto table = Engine::OrderedJson::array();
            auto row =
                db.Prepare("SELECT s.team_id, t.name, s.score FROM monthly_team_scores s JOIN teams t ON "
                           "t.id = s.team_id WHERE s.month = ? ORDER BY s.score DESC, s.seq LIMIT ?",
                           month, rows);
            std::int64_t rank = 0;
            while (row.Step())
            {
                Engine::OrderedJson entry;
                // Team entries have the same keys as player entries, so userId, teamName and level
                // are filled with neutral values and the team's name goes into name.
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

// Creates the team with its leader as first member and returns it as JSON. The leader must exist
// and must not be in a team.
Engine::OrderedJson SqliteStore::CreateTeam(const TeamFields& f, std::int64_t now)
{
    const std::string id = Engine::Guid::NewGuid();
    // The key is a second form of the name, used for searching and sorting, while the trimmed name
    // is what clients are shown.
    const std::string key = NameKey(f.Name);
    const std::string name = Trim(f.Name);
    Engine::OrderedJson out;
    m_database.Write(
        [&](Connection& db)
        {
            auto leader = RequirePlayer(db, f.LeaderId);
            if (!leader.TeamId.empty())
            {
                throw ApiError::Conflict("player is already in a team");
            }
            try
            {
                db.Prepare("INSERT INTO teams(id, name, name_key, description, leader_id, minimum_level, "
                           "avatar, created_at) "
                           "VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
                           id, name, key, f.Description, f.LeaderId, f.MinimumLevel, f.Avatar, now)
                    .Run();
            }
            catch (const DatabaseError& e)
            {
                // A broken constraint here is reported as a taken name; any other failure is
                // passed on as it is.
                if (e.IsConstraint())
                {
                    throw ApiError::Conflict("team name already taken");
                }
                throw;
            }
            // The leader starts the joining order at 1, so the next member gets 2 from AddMember.
            db.Prepare("UPDATE players SET team_id = ?, joined_seq = 1 WHERE user_id = ?", id, f.LeaderId)
                .Run();
            // Built after the update above, because the players list would otherwise lack the
            // leader.
            out = TeamJson(db, id);
        });
    return out;
}

std::optional<Engine::OrderedJson> SqliteStore::GetTeam(const std::string& teamId)
{
    std::optional<Engine::OrderedJson> out;
    m_database.Read(
        [&](Connection& db)
        {
            auto team = TeamJson(db, teamId);
            // JSON null stands for an unknown team and becomes an empty optional.
            if (!team.is_null())
            {
                out = std::move(team);
            }
        });
    return out;
}

// Lists teams that still have room. count covers all of them, not just those returned: with 250
// open teams and maxCount 100, the answer has count 250 and 100 rows.
Engine::OrderedJson SqliteStore::ListTeams(std::int64_t maxCount)
{
    Engine::OrderedJson out;
    m_database.Read(
        [&](Connection& db)
        {
            auto count =
                db.Prepare("SELECT COUNT(*) FROM teams WHERE (SELECT COUNT(*) FROM players WHERE team_id = "
                           "teams.id) < ?",
                           CT_MAX_PLAYERS_PER_TEAM);
            count.Step();
            out["count"] = count.Int(0);
            auto rows = Engine::OrderedJson::array();
            // The fullest teams come first, and rowid keeps teams of equal size in a stable order.
            // The filter has to match the one in the count above.
            auto row =
                db.Prepare("SELECT id, (SELECT COUNT(*) FROM players WHERE team_id = teams.id) AS members "
                           "FROM teams WHERE members < ? ORDER BY members DESC, rowid LIMIT ?",
                           CT_MAX_PLAYERS_PER_TEAM, maxCount);
            while (row.Step())
            {
                rows.push_back(TeamJson(db, row.Text(0)));
            }
            out["rows"] = std::move(rows);
        });
    return out;
}

// Finds teams whose key contains the term's key anywhere. As in ListTeams, count is the number of
// all matches, while rows stops at maxCount.
Engine::OrderedJson SqliteStore::SearchTeams(const std::string& term, std::int64_t maxCount)
{
    // The term goes through the same NameKey as stored names, so both sides are compared in one
    // form. If the key comes out empty, the pattern is "%%", which matches every team.
    const std::string pattern = "%" + EscapeLike(NameKey(term)) + "%";
    Engine::OrderedJson out;
    m_database.Read(
        [&](Connection& db)
        {
            // SQLite receives a single backslash as the escape character, so \% in the pattern
            // means a real percent sign instead of a wildcard.
            auto count = db.Prepare("SELECT COUNT(*) FROM teams WHERE name_key LIKE ? ESCAPE '\\'", pattern);
            count.Step();
            out["count"] = count.Int(0);
            auto rows = Engine::OrderedJson::array();
            auto row = db.Prepare(
                "SELECT id FROM teams WHERE name_key LIKE ? ESCAPE '\\' ORDER BY name_key, rowid LIMIT ?",
                pattern, maxCount);
            while (row.Step())
            {
                rows.push_back(TeamJson(db, row.Text(0)));
            }
            out["rows"] = std::move(rows);
        });
    return out;
}

void SqliteStore::JoinTeam(const std::string& userId, const std::string& teamId)
{
    m_database.Write(
        [&](Connection& db)
        {
            auto player = RequirePlayer(db, userId);
            auto team = RequireTeam(db, teamId);
            // Tested ahead of the level and size rules, so a repeated join also succeeds when the
            // team has since become full.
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

void SqliteStore::LeaveTeam(const std::string& userId, const std::string& teamId)
{
    m_database.Write(
        [&](Connection& db)
        {
            auto player = RequirePlayer(db, userId);
            // An unknown player is still an error, but a team that no longer exists is not,
            // because this test comes before the team is looked up.
            if (player.TeamId != teamId)
            {
                // Not (or no longer) in that team: the wanted state already holds.
                return;
            }
            RemoveMember(db, userId, teamId, RequireTeam(db, teamId));
        });
}

// Moves a player between teams in one Write callback. The player must be in the old team, and
// leaving it follows the usual rules: the lead may pass on, and the old team is dissolved if it
// becomes empty.
void SqliteStore::TransferTeam(const std::string& userId, const std::string& oldTeamId,
                               const std::string& newTeamId)
{
    if (oldTeamId == newTeamId)
    {
        throw ApiError::BadRequest("old and new team are the same");
    }
    m_database.Write(
        [&](Connection& db)
        {
            auto player = RequirePlayer(db, userId);
            if (player.TeamId != oldTeamId)
            {
                throw ApiError::Conflict("player is not in the old team");
            }
            auto newTeam = RequireTeam(db, newTeamId);
            // Check the new team before leaving the old one, so that a refused move changes nothing.
            if (player.Level < newTeam.MinimumLevel)
            {
                throw ApiError::Forbidden("player level is below the team's minimum level");
            }
            if (newTeam.Members >= CT_MAX_PLAYERS_PER_TEAM)
            {
                throw ApiError::Conflict("team is full");
            }
            // newTeam stays valid across this call, as leaving the old team does not change the
            // new team's members or minimum level. AddMember repeats the two checks above on the
            // same values, so they pass again.
            RemoveMember(db, userId, oldTeamId, RequireTeam(db, oldTeamId));
            player.TeamId.clear();
            AddMember(db, userId, player, newTeamId, newTeam);
        });
}

// Opens a life request and returns true, or returns false when the player already has one open in
// this team. The open request then keeps its first created_at.
bool SqliteStore::RequestLife(const std::string& userId, const std::string& teamId, std::int64_t now)
{
    bool created = false;
    m_database.Write(
        [&](Connection& db)
        {
            RequireTeam(db, teamId);
            RequireMember(RequirePlayer(db, userId), teamId);
            db.Prepare("INSERT INTO life_requests(team_id, user_id, created_at) VALUES(?, ?, ?) "
                       "ON CONFLICT(team_id, user_id) DO NOTHING",
                       teamId, userId, now)
                .Run();
            // DO NOTHING counts as no change, so 0 means the request was already there. The value
            // belongs to the latest statement and must be read before another one runs.
            created = db.Changes() > 0;
        });
    return created;
}

// Adds one donation to the recipient's open request. Both players must be members of the team at
// this moment, so a life cannot be sent to someone who has left.
void SqliteStore::SendLife(const std::string& senderId, const std::string& recipientId,
                           const std::string& teamId, std::int64_t now)
{
    if (senderId == recipientId)
    {
        throw ApiError::BadRequest("a player cannot send a life to themselves");
    }
    m_database.Write(
        [&](Connection& db)
        {
            RequireTeam(db, teamId);
            RequireMember(RequirePlayer(db, senderId), teamId);
            RequireMember(RequirePlayer(db, recipientId), teamId);
            auto request = db.Prepare("SELECT id FROM life_requests WHERE team_id = ? AND user_id = ?",
                                      teamId, recipientId);
            if (!request.Step())
            {
                throw ApiError::NotFound("no open life request");
            }
            const std::int64_t requestId = request.Int(0);
            try
            {
                db.Prepare("INSERT INTO life_donations(request_id, sender_id, created_at) VALUES(?, ?, ?)",
                           requestId, senderId, now)
                    .Run();
            }
            catch (const DatabaseError& e)
            {
                // A broken constraint is reported as a second life from the same sender for this
                // request. The recipient's next request has its own id and so can be answered
                // again.
                if (e.IsConstraint())
                {
                    throw ApiError::Conflict("life already sent for this request");
                }
                throw;
            }
        });
}

// Hands over the collected donations and closes the request. A second call finds no open request
// and fails, so the same lives are not paid out twice. A request without donations is closed as
// well and gives an empty list.
Engine::OrderedJson SqliteStore::RetrieveLifes(const std::string& userId, const std::string& teamId)
{
    Engine::OrderedJson out;
    m_database.Write(
        [&](Connection& db)
        {
            RequireTeam(db, teamId);
            RequireMember(RequirePlayer(db, userId), teamId);
            auto request =
                db.Prepare("SELECT id FROM life_requests WHERE team_id = ? AND user_id = ?", teamId, userId);
            if (!request.Step())
            {
                throw ApiError::NotFound("no open life request");
            }
            const std::int64_t requestId = request.Int(0);
            auto donations = Engine::OrderedJson::array();
            {
                // The donations are read before the request is deleted, since they are found
                // through its id.
                auto row = db.Prepare(
                    "SELECT sender_id FROM life_donations WHERE request_id = ? ORDER BY created_at, rowid",
                    requestId);
                while (row.Step())
                {
                    donations.push_back(Engine::OrderedJson{{"senderId", row.Text(0)}});
                }
            }
            db.Prepare("DELETE FROM life_requests WHERE id = ?", requestId).Run();
            out["userId"] = userId;
            out["lifeDonations"] = std::move(donations);
        });
    return out;
}

// Adds one row per report without looking up the player or the level, so reports do not depend on
// registration. Database errors are not translated here.
void SqliteStore::AddLevelStatistics(const LevelStatistics& s, std::int64_t now)
{
    m_database.Write(
        [&](Connection& db)
        {
            db.Prepare(
                  "INSERT INTO level_statistics(level_id, rank, user_id, version, status, points, play_time, "
                  "fallback, body, received_at) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  s.LevelId, s.Rank, s.UserId, s.Version, s.Status, s.Points, s.PlayTime, s.Fallback, s.Body,
                  now)
                .Run();
        });
}

// Adds a row instead of replacing an earlier rating. No player lookup takes place, as with the
// statistics.
void SqliteStore::AddLevelFeedback(const std::string& levelId, const std::string& userId, bool rating,
                                   std::int64_t now)
{
    m_database.Write(
        [&](Connection& db)
        {
            db.Prepare(
                  "INSERT INTO level_feedbacks(level_id, user_id, rating, received_at) VALUES(?, ?, ?, ?)",
                  levelId, userId, rating, now)
                .Run();
        });
}

} // namespace Backend
