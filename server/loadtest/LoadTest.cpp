// Load generator for tumble-server: starts the server (or --processes of them on one --db) on free
// loopback ports with a fresh database, or uses running --targets on 127.0.0.1, runs concurrent
// clients spread over them that create players, post scores and read leaderboards for a
// bounded time, then checks that every accepted score is in the players' totals, also after a
// restart. With --slow N it also keeps N connections open that send a byte a second. Not part of
// the test suite: run it by hand from a release build.
#include "Backend/ScoreChecksum.hpp"
#include "Engine/Core/CommandLine.hpp"
#include "Support/ServerProcess.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <httplib.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
constexpr const char* CT_TOKEN = "loadtest-token";
constexpr const char* CT_KEY = "8e0c2b1d9f3a4c5e6d7f8091a2b3c4d5";
// What the clients send: the servers started here take the constants above; --targets brings its own.
std::string g_token = CT_TOKEN;
// Both globals are changed only in main, before any client thread starts, and are just read
// afterwards, so they need no lock.
std::string g_key = CT_KEY;

// The defaults are repeated in the help texts of main, so change both together.
struct Options
{
    int Clients = 50;
    int Seconds = 30;
    int Slow = 0;
    std::string Sync = "full";
    std::string Binary = TUMBLE_SERVER_BINARY;
    // Where started servers keep their data: empty for a fresh SQLite file, or a postgresql:// URL.
    std::string Database;
    int Processes = 1;
    // Ports of running servers on 127.0.0.1 to use instead of starting any.
    std::vector<int> Targets;
};

// "http://127.0.0.1:PORT,..." to ports; load goes to this machine only.
bool TryParseTargets(const std::string& text, std::vector<int>& out, std::string& error)
{
    // The condition is <= so that a trailing comma still yields one last, empty target, which is
    // refused. An empty text is refused the same way.
    std::size_t start = 0;
    while (start <= text.size())
    {
        const auto comma = text.find(',', start);
        const std::string target =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::string rest = target;
        for (const char* prefix : {"http://127.0.0.1:", "http://localhost:"})
        {
            if (target.rfind(prefix, 0) == 0)
                rest = target.substr(std::char_traits<char>::length(prefix));
        }
        while (!rest.empty() && rest.back() == '/')
            rest.pop_back();
        int port = 0;
        // The parse has to reach the end of the text: "8080x" yields a number but stops early and
        // is refused.
        const auto [end, failure] = std::from_chars(rest.data(), rest.data() + rest.size(), port);
        if (rest == target || rest.empty() || failure != std::errc() || end != rest.data() + rest.size() ||
            port < 1 || port > 65535)
        {
            error =
                "--targets wants http://127.0.0.1:PORT addresses, comma-separated; not \"" + target + "\"";
            return false;
        }
        // Ports read before a bad entry stay in `out`, so a caller must go by the result and not
        // by the list.
        out.push_back(port);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

// Each client thread writes its own tally without a lock; main adds them up after the threads have
// joined.
struct Tally
{
    std::vector<double> LatenciesMs;
    std::map<int, long> Statuses;
    long TransportErrors = 0;
    std::map<std::string, long> TransportErrorKinds;
    long ScoresAccepted = 0;
    // Accepted score per player, to check afterwards.
    std::map<std::string, long> Expected;
};

// Wall-clock time, because the score checksum is made from it. Latencies and deadlines use the
// steady clock, which does not jump when the system time is set.
std::int64_t NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One HTTP connection of one simulated client, with its bookkeeping. Get and Post both end in
// Record and return the HTTP status, or 0 when no answer came. It is used by a single thread.
class Client
{
public:
    Client(int port, Tally& tally) : m_http("127.0.0.1", port), m_tally(tally)
    {
        // The connection is reused between requests, so the latencies are mostly those of requests
        // and not of connecting. TCP_NODELAY sends small requests at once.
        m_http.set_keep_alive(true);
        m_http.set_tcp_nodelay(true);
        // The token is read at construction, so g_token must have its final value by then.
        m_http.set_default_headers({{"Authorization", "Bearer " + g_token}});
        m_http.set_read_timeout(30);
    }

    int Get(const std::string& path)
    {
        const auto start = std::chrono::steady_clock::now();
        auto result = m_http.Get(path.c_str());
        return Record(start, result);
    }

    int Post(const std::string& path, const std::string& body)
    {
        const auto start = std::chrono::steady_clock::now();
        auto result = m_http.Post(path.c_str(), body, "application/json");
        return Record(start, result);
    }

    // The body of the latest answer only: the next request overwrites it, and a transport error
    // empties it.
    std::string LastBody;

private:
    int Record(std::chrono::steady_clock::time_point start, const httplib::Result& result)
    {
        // Recorded before the result is looked at, so failed requests count too and the number of
        // latencies equals the number of requests.
        m_tally.LatenciesMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // Only a missing HTTP answer is a transport error; a 404 or 500 is an answer and is
        // counted under its status.
        if (!result)
        {
            ++m_tally.TransportErrors;
            ++m_tally.TransportErrorKinds[httplib::to_string(result.error())];
            LastBody.clear();
            return 0;
        }
        ++m_tally.Statuses[result->status];
        LastBody = result->body;
        return result->status;
    }

    httplib::Client m_http;
    Tally& m_tally;
};

// Plays until the deadline, with about 20 in 100 steps creating a player, 40 posting a score and
// 40 reading a leaderboard. The deadline is looked at between steps, so a request under way is
// finished first.
void RunClient(int index, int port, std::chrono::steady_clock::time_point deadline,
               const std::vector<std::string>& teams, const Backend::ScoreChecksum& checksum, Tally& tally)
{
    Client client(port, tally);
    // A fixed seed per client, 17 for client 0 and 7936 for client 1, gives each its own sequence,
    // the same in every run. The steps can still differ, since they also depend on time and
    // answers.
    std::mt19937 rng(static_cast<unsigned>(index) * 7919u + 17u);
    struct Player
    {
        std::string Id;
        std::string Country;
        std::int64_t LastTimestamp = 0;
    };
    std::vector<Player> players;
    const char* countries[] = {"FR", "DE", "US", "JP", "BR"};
    // Counts attempts, not successes, so an id is not tried twice. The client index in the id
    // keeps clients apart: the first player of client 3 is "load-3-0".
    int created = 0;
    auto createPlayer = [&]
    {
        Player player{"load-" + std::to_string(index) + "-" + std::to_string(created++), countries[rng() % 5],
                      0};
        nlohmann::ordered_json body = {{"userId", player.Id},
                                       {"lang", "en"},
                                       {"country", player.Country},
                                       {"name", player.Id},
                                       {"idfa", ""},
                                       {"idfv", ""},
                                       {"gaid", ""},
                                       {"registrationToken", ""}};
        // Any 2xx counts as created. A player the server refused is left out, so no score is
        // posted for it.
        if (client.Post("/v0/players", body.dump()) / 100 == 2)
        {
            // Only the client's first player joins a team, which is why the list is tested before
            // the push below.
            if (players.empty() && !teams.empty())
            {
                nlohmann::ordered_json join = {{"userId", player.Id},
                                               {"teamId", teams[rng() % teams.size()]}};
                client.Post("/v0/teams/join", join.dump());
            }
            players.push_back(player);
        }
    };
    while (std::chrono::steady_clock::now() < deadline)
    {
        const unsigned roll = rng() % 100;
        // With no player yet, the roll is ignored: the other two branches pick from the list and
        // need at least one entry.
        if (players.empty() || roll < 20)
        {
            createPlayer();
        }
        else if (roll < 60)
        {
            // One checksum moment per player and second: take a player that has not posted this second.
            const std::int64_t now = NowSeconds();
            Player* player = &players[rng() % players.size()];
            // Uses >= so that a wall clock set back does not repeat a moment either. Creating a
            // player may move the vector's elements and leave `player` dangling, so the loop goes
            // on at once without using it.
            if (player->LastTimestamp >= now)
            {
                createPlayer();
                continue;
            }
            // Set before the post, so a moment is used up even when the score is refused or the
            // answer is lost.
            player->LastTimestamp = now;
            // Within what the smallest levels can yield, so that every score is accepted.
            const long score = 1 + static_cast<long>(rng() % 50);
            // The level falls between 2 and 201, and the checksum is made from the same `now` that
            // was just noted for the player.
            nlohmann::ordered_json body = {{"userId", player->Id},
                                           {"country", player->Country},
                                           {"score", score},
                                           {"level", 2 + static_cast<int>(rng() % 200)},
                                           {"checksum", checksum.Make(now)}};
            // Only a 201 raises the expected total, so a refused score is not looked for at the
            // end.
            if (client.Post("/v0/scores", body.dump()) == 201)
            {
                tally.Expected[player->Id] += score;
                ++tally.ScoresAccepted;
            }
        }
        else
        {
            const Player& player = players[rng() % players.size()];
            switch (rng() % 3)
            {
            case 0:
                client.Get("/v0/scores/World/monthly/player/" + player.Id);
                break;
            case 1:
                client.Get("/v0/scores/" + player.Country + "/monthly/player/" + player.Id);
                break;
            default:
                // The empty test also protects the modulo, as dividing by a team count of zero is
                // undefined.
                client.Get("/v0/scores/monthly/teams/" +
                           (teams.empty() ? std::string() : teams[rng() % teams.size()]));
                break;
            }
        }
    }
}

// Keeps `count` connections open to the server on 127.0.0.1 that send a request one byte a second,
// reconnecting when the server drops one, until `deadline`.
void RunSlowClients(int count, int port, std::chrono::steady_clock::time_point deadline, long& reconnects)
{
    // The text has no blank line, so the request's headers never end and the server is kept
    // waiting. It is 453 bytes long, enough for 453 seconds; after that the modulo below starts it
    // again.
    const std::string request =
        "GET /v0/levels/rank/1?version=1 HTTP/1.1\r\nX-Padding: " + std::string(400, 'p');
    // Socket is -1 while the connection is closed, and Sent counts the bytes sent on the current
    // one.
    struct Slow
    {
        int Socket = -1;
        std::size_t Sent = 0;
    };
    auto open = [port]
    {
        // Close-on-exec keeps these sockets out of any program this process starts.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        {
            ::close(fd);
            return -1;
        }
        return fd;
    };
    // With a count of 0 the list is empty and the thread merely sleeps until the deadline.
    std::vector<Slow> slow(static_cast<std::size_t>(count));
    while (std::chrono::steady_clock::now() < deadline)
    {
        for (auto& connection : slow)
        {
            if (connection.Socket < 0)
            {
                connection.Socket = open();
                connection.Sent = 0;
            }
            // A failed connect is not counted as a reconnect; the entry is tried again in the next
            // round.
            if (connection.Socket < 0)
            {
                continue;
            }
            const char byte = request[connection.Sent % request.size()];
            // MSG_NOSIGNAL turns a dropped connection into an error instead of SIGPIPE, and
            // MSG_DONTWAIT keeps one stuck connection from holding up the rest. TCP may accept a
            // byte after the peer has closed, so a drop can show a round late.
            if (::send(connection.Socket, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1)
            {
                ::close(connection.Socket);
                connection.Socket = -1;
                ++reconnects;
                continue;
            }
            ++connection.Sent;
        }
        // One pause per round serves all connections, giving each about a byte a second.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    for (auto& connection : slow)
    {
        if (connection.Socket >= 0)
        {
            ::close(connection.Socket);
        }
    }
}

double Percentile(std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        return 0.0;
    const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

// Counts players, not points: a player is missing when the stored total differs from the expected
// one in either direction, or when it cannot be read. It uses its own HTTP client, so these reads
// stay out of the latencies.
long CountMissing(int port, const std::map<std::string, long>& expected)
{
    httplib::Client http("127.0.0.1", port);
    http.set_default_headers({{"Authorization", "Bearer " + g_token}});
    long missing = 0;
    for (const auto& [id, score] : expected)
    {
        auto result = http.Get(("/v0/players/" + id).c_str());
        // The order matters, as the body is parsed only after a 200. A missing "score" becomes -1,
        // which no expected total equals because accepted scores start at 1.
        if (!result || result->status != 200 ||
            nlohmann::json::parse(result->body).value("score", -1L) != score)
        {
            ++missing;
        }
    }
    return missing;
}
} // namespace

// Starts the servers or takes the targets, makes teams, runs the load, reads the totals back and
// prints the report. Exit code 2 means bad arguments or missing environment variables, 1 a failed
// run, 0 a run without loss.
int main(int argc, char** argv)
{
    Options options;
    Engine::CommandLine cli(
        "usage: tumble-server-loadtest [--clients N] [--seconds S] [--sync full|normal] "
        "[--slow N] [--server PATH]\n"
        "                             [--db FILE|URL] [--processes N] [--targets URL,URL,...]",
        22);
    // Counts outside their range are brought into it.
    auto count = [](int& out, int min, int max, const char* name)
    {
        // The returned parser writes into the option through a reference, so `options` has to live
        // until Parse is done. An empty text means success.
        return [&out, min, max, name](const std::string& v) -> std::string
        {
            // "900" for --clients becomes 500, while "12x" is refused. A number too large for int
            // is refused as well, not clamped.
            int value = 0;
            const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
            if (v.empty() || error != std::errc() || end != v.data() + v.size())
                return std::string(name) + " wants a whole number";
            out = std::clamp(value, min, max);
            return "";
        };
    };
    cli.Value("--clients", "N", "simulated players, 1 to 500 (default 50)",
              count(options.Clients, 1, 500, "--clients"));
    cli.Value("--seconds", "S", "how long they play, 1 to 600 (default 30)",
              count(options.Seconds, 1, 600, "--seconds"));
    cli.Value("--slow", "N", "connections sending a byte a second meanwhile, 0 to 400 (default 0)",
              count(options.Slow, 0, 400, "--slow"));
    cli.Value("--sync", "full|normal", "the server's --sync (default full)",
              [&options](const std::string& v)
              {
                  options.Sync = v;
                  return std::string();
              });
    cli.Value("--server", "PATH", "the tumble-server to start",
              [&options](const std::string& v)
              {
                  options.Binary = v;
                  return std::string();
              });
    cli.Value("--db", "FILE|URL", "the database the started servers share (default: a fresh SQLite file)",
              [&options](const std::string& v)
              {
                  options.Database = v;
                  return std::string();
              });
    cli.Value("--processes", "N", "servers started on that database, 1 to 8 (default 1)",
              count(options.Processes, 1, 8, "--processes"));
    // The bool result can be ignored: `problem` is filled exactly when the parse fails, and it is
    // what the parser reports.
    cli.Value("--targets", "URL,...",
              "running servers on 127.0.0.1 to spread the clients over (their token and "
              "key in TUMBLE_SERVER_TOKEN, TUMBLE_SERVER_CHECKSUM_KEY); nothing is started",
              [&options](const std::string& v)
              {
                  std::string problem;
                  TryParseTargets(v, options.Targets, problem);
                  return problem;
              });
    std::string error;
    if (!cli.Parse(argc, argv, error))
    {
        std::fprintf(stderr, "tumble-server-loadtest: %s\n%s", error.c_str(), cli.Usage().c_str());
        return 2;
    }
    if (cli.HelpRequested())
    {
        std::fputs(cli.Usage().c_str(), stdout);
        return 0;
    }

    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tumble-loadtest-XXXXXX";
    if (!mkdtemp(pattern))
    {
        return 1;
    }
    const std::filesystem::path dir = pattern;
    Backend::ServerProcessOptions server;
    server.Binary = options.Binary;
    // Every started server, including the one after the restart, gets this same database, and that
    // is what makes the final check meaningful.
    server.Database = options.Database.empty() ? (dir / "load.db").string() : options.Database;
    server.Token = CT_TOKEN;
    server.ChecksumKey = CT_KEY;
    const bool started = options.Targets.empty();
    if (!started)
    {
        const char* token = std::getenv("TUMBLE_SERVER_TOKEN");
        const char* key = std::getenv("TUMBLE_SERVER_CHECKSUM_KEY");
        if (!token || !key)
        {
            std::fprintf(stderr, "tumble-server-loadtest: --targets needs TUMBLE_SERVER_TOKEN and "
                                 "TUMBLE_SERVER_CHECKSUM_KEY\n");
            return 2;
        }
        g_token = token;
        g_key = key;
    }
    server.SecretsInEnvironment = true;
    // The thread count grows with the clients: 50 clients give 64.
    server.ExtraArguments = {"--quiet", "--sync", options.Sync, "--threads",
                             std::to_string(options.Clients + 14)};

    // Must come after the environment has been read, as --targets may have replaced g_key.
    const Backend::ScoreChecksum checksum(g_key);
    // Sized once and never grown: the client threads hold references to its elements.
    std::vector<Tally> tallies(static_cast<std::size_t>(options.Clients));
    long missing = 0;
    long missingAfterRestart = 0;
    long slowReconnects = 0;
    double elapsed = 0;
    {
        std::vector<std::unique_ptr<Backend::ServerProcess>> processes;
        // Never empty once the loop below is done: there is at least one target, or at least one
        // process is started. The indexing and the modulo further down rely on it.
        std::vector<int> ports = options.Targets;
        for (int i = 0; started && i < options.Processes; ++i)
        {
            processes.push_back(std::make_unique<Backend::ServerProcess>(server));
            ports.push_back(processes.back()->Port());
        }
        // A few teams for the team table, led by players made for them.
        std::vector<std::string> teams;
        {
            // This tally is thrown away, so the setup requests do not show up in the report.
            Tally setup;
            Client client(ports[0], setup);
            for (int t = 0; t < 10; ++t)
            {
                const std::string leader = "leader-" + std::to_string(t);
                client.Post("/v0/players", nlohmann::json({{"userId", leader}, {"name", leader}}).dump());
                // Only teams the server has created enter the list. It may end up short or empty,
                // and RunClient copes with that.
                if (client.Post("/v0/teams", nlohmann::json({{"name", "Load team " + std::to_string(t)},
                                                             {"leaderId", leader}})
                                                 .dump()) == 201)
                {
                    teams.push_back(nlohmann::json::parse(client.LastBody)["id"]);
                }
            }
        }
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + std::chrono::seconds(options.Seconds);
        // std::thread copies its arguments, so std::ref is needed for the count to arrive here; it
        // is read only after the join. All slow connections go to the first server.
        std::thread slowClients(RunSlowClients, options.Slow, ports[0], deadline, std::ref(slowReconnects));
        // Let the slow connections take their workers before the others start.
        std::this_thread::sleep_for(std::chrono::milliseconds(options.Slow > 0 ? 500 : 0));
        std::vector<std::thread> threads;
        for (int i = 0; i < options.Clients; ++i)
        {
            // Clients are dealt out in turn: with three ports, client 4 gets ports[1]. The teams
            // are shared by reference and must not change from here on.
            threads.emplace_back(RunClient, i, ports[static_cast<std::size_t>(i) % ports.size()], deadline,
                                 std::cref(teams), std::cref(checksum),
                                 std::ref(tallies[static_cast<std::size_t>(i)]));
        }
        for (auto& thread : threads)
        {
            thread.join();
        }
        // Taken before the slow thread is joined, whose last pause could add up to a second and
        // lower the request rate.
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        slowClients.join();
        std::map<std::string, long> expected;
        for (const auto& tally : tallies)
        {
            // insert keeps the first value of a repeated key, but none repeats, since every id
            // carries its client's index.
            expected.insert(tally.Expected.begin(), tally.Expected.end());
        }
        // Read back through the last server: on a shared database every process answers the same.
        missing = CountMissing(ports.back(), expected);
        if (started)
        {
            // Stops every server before a new one opens the database, so the second count reads
            // what was stored and not what a process still held in memory. With --targets nothing
            // is restarted and that count stays 0.
            processes.clear();
            auto process = std::make_unique<Backend::ServerProcess>(server);
            missingAfterRestart = CountMissing(process->Port(), expected);
        }
    }

    std::vector<double> latencies;
    std::map<int, long> statuses;
    long transportErrors = 0;
    std::map<std::string, long> transportErrorKinds;
    long scores = 0;
    std::size_t players = 0;
    for (const auto& tally : tallies)
    {
        latencies.insert(latencies.end(), tally.LatenciesMs.begin(), tally.LatenciesMs.end());
        for (const auto& [status, count] : tally.Statuses)
            statuses[status] += count;
        transportErrors += tally.TransportErrors;
        for (const auto& [kind, count] : tally.TransportErrorKinds)
            transportErrorKinds[kind] += count;
        scores += tally.ScoresAccepted;
        // Counts players with at least one accepted score, not all those created.
        players += tally.Expected.size();
    }
    // Percentile and the maximum taken with back() both need ascending order.
    std::sort(latencies.begin(), latencies.end());
    const bool postgres = options.Database.rfind("postgres", 0) == 0;
    std::printf(
        "clients %d over %zu %s, slow connections %d (dropped and reopened %ld times), %.1f s, sync %s\n",
        options.Clients, started ? static_cast<std::size_t>(options.Processes) : options.Targets.size(),
        started ? (postgres ? "server process(es) on PostgreSQL" : "server process(es) on SQLite")
                : "running target(s)",
        options.Slow, slowReconnects, elapsed, options.Sync.c_str());
    std::printf("requests %zu, %.0f requests/s\n", latencies.size(),
                static_cast<double>(latencies.size()) / elapsed);
    std::printf("latency ms: p50 %.2f  p90 %.2f  p99 %.2f  p99.9 %.2f  max %.2f\n",
                Percentile(latencies, 0.5), Percentile(latencies, 0.9), Percentile(latencies, 0.99),
                Percentile(latencies, 0.999), latencies.empty() ? 0.0 : latencies.back());
    std::printf("statuses:");
    for (const auto& [status, count] : statuses)
        std::printf(" %d x%ld", status, count);
    std::printf("; transport errors %ld", transportErrors);
    for (const auto& [kind, count] : transportErrorKinds)
        std::printf(" (%s x%ld)", kind.c_str(), count);
    std::printf("\n");
    std::printf("scores accepted %ld for %zu players; lost scores: %ld, after restart: %ld\n", scores,
                players, missing, missingAfterRestart);
    // With the error code overload a failed cleanup does not throw, so it cannot change the
    // outcome of the run.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    // Error statuses are printed but do not fail the run; lost totals and requests without an
    // answer do.
    const bool ok = missing == 0 && missingAfterRestart == 0 && transportErrors == 0;
    return ok ? 0 : 1;
}
