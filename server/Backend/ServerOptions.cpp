/*
 * Turns the command line and two environment variables into a ServerOptions. TryParse seeds the
 * token and checksum key from the environment, then Declare ties the options to fields through
 * callbacks, and the parse overwrites the fields the arguments name. What must be present or fit
 * together is checked only after that, since a callback sees one value alone. Usage reuses
 * Declare, so help text and parser come from one list.
 */
#include "Backend/ServerOptions.hpp"

#include "Backend/ScoreChecksum.hpp"
#include "Engine/Core/CommandLine.hpp"

#include <charconv>
#include <cstdlib>

namespace Backend
{
namespace
{
// Accepts the whole text or nothing: "80x", "+80" and " 80" fail. A number outside min to max is
// already in out when false comes back, so 70000 for a port leaves 70000 there; callers must give
// up on false.
bool TryInt(const std::string& text, int min, int max, int& out)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && out >= min &&
           out <= max;
}

std::string Environment(const char* name)
{
    // getenv gives null for an unset variable, which must not reach std::string; unset and empty
    // look alike to the required checks in TryParse.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}
} // namespace

namespace
{
// Every option with its check; the required settings are checked after the parse.
Engine::CommandLine Declare(ServerOptions& o)
{
    Engine::CommandLine cli(
        "usage: tumble-server --port P --db FILE|URL --token T --checksum-key HEX [--tls-cert C --tls-key "
        "K]\n"
        "                     [--levels FILE]... [--config FILE] [--bind ADDR] [--threads N] [--sync "
        "full|normal]\n"
        "                     [--quiet] [--demo-world N]",
        24);
    // The callback refers to the field itself, so the options object must outlive the use of the
    // parser. An empty value is stored too and replaces what the environment gave.
    auto text = [](std::string& out)
    {
        return [&out](const std::string& v)
        {
            out = v;
            return std::string();
        };
    };
    cli.Value("--port", "P", "0 picks a free port",
              [&o](const std::string& v)
              { return TryInt(v, 0, 65535, o.Port) ? "" : "--port must be 0 to 65535"; });
    cli.Value("--db", "FILE|URL", "a SQLite file, or a postgresql:// URL", text(o.DatabasePath));
    cli.Value("--token", "T", "the access token clients send", text(o.Token));
    cli.Value("--checksum-key", "HEX", "the score checksum key, 32, 48 or 64 hex digits",
              text(o.ChecksumKey));
    cli.Value("--tls-cert", "C", "serve HTTPS with this certificate (with --tls-key)",
              text(o.TlsCertificate));
    cli.Value("--tls-key", "K", "the certificate's private key", text(o.TlsKey));
    cli.Value("--levels", "FILE", "a level file to serve (may be repeated)",
              [&o](const std::string& v)
              {
                  o.LevelFiles.push_back(v);
                  return std::string();
              });
    cli.Value("--config", "FILE", "the remote configuration to serve (a JSON object)", text(o.ConfigFile));
    cli.Value("--bind", "ADDR", "the address to listen on (default 127.0.0.1)", text(o.Bind));
    cli.Value("--threads", "N", "worker threads, 1 to 1024 (default 64)",
              [&o](const std::string& v)
              { return TryInt(v, 1, 1024, o.Threads) ? "" : "--threads must be 1 to 1024"; });
    cli.Value("--sync", "full|normal", "how hard SQLite syncs its writes (default full)",
              [&o](const std::string& v) -> std::string
              {
                  if (v != "full" && v != "normal")
                      return "--sync must be full or normal";
                  o.FullSync = v == "full";
                  return "";
              });
    cli.Flag("--quiet", "log warnings and errors only", [&o] { o.Quiet = true; });
    cli.Value("--demo-world", "N",
              "first fill an empty database with N generated players (1 to 10000000), their teams and "
              "this month's scores, marked as demo data",
              [&o](const std::string& v)
              {
                  // Parsed into a local first, so DemoWorldPlayers changes only when the count is
                  // in range.
                  int players = 0;
                  if (!TryInt(v, 1, 10000000, players))
                      return std::string("--demo-world must be 1 to 10000000");
                  o.DemoWorldPlayers = players;
                  return std::string();
              });
    cli.Epilog(
        "  --port 0 picks a free port; the first line on stdout is \"listening on ADDR:PORT\".\n"
        "  TUMBLE_SERVER_TOKEN and TUMBLE_SERVER_CHECKSUM_KEY stand in for --token and --checksum-key.\n"
        "  A PostgreSQL password may come from the URL, PGPASSWORD, ~/.pgpass or a service file\n"
        "  (postgresql:///?service=NAME); it is never logged.\n");
    return cli;
}
} // namespace

bool ServerOptions::IsPostgresTarget(const std::string& db)
{
    // rfind from position 0 can match only at the very start, which makes this a case-sensitive
    // prefix test.
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::string ServerOptions::Usage()
{
    ServerOptions ignored;
    return Declare(ignored).Usage();
}

std::optional<ServerOptions> ServerOptions::TryParse(const std::vector<std::string>& args, std::string& error)
{
    ServerOptions options;
    // Has to come before the parse, so that --token and --checksum-key win over the environment.
    options.Token = Environment("TUMBLE_SERVER_TOKEN");
    options.ChecksumKey = Environment("TUMBLE_SERVER_CHECKSUM_KEY");
    Engine::CommandLine cli = Declare(options);
    if (!cli.Parse(args, error))
        return std::nullopt;
    // Returns ahead of the required checks, so --help works without a port or database.
    if (cli.HelpRequested())
    {
        options.Help = true;
        return options;
    }
    // Port starts at -1 because 0 is a valid request for a free port. The chain reports only the
    // first setting that fails.
    if (options.Port < 0)
        error = "--port is required";
    else if (options.DatabasePath.empty())
        error = "--db is required";
    else if (options.Token.empty())
        error = "an access token is required (--token or TUMBLE_SERVER_TOKEN)";
    else if (Engine::Bytes key; !ScoreChecksum::TryParseHexKey(options.ChecksumKey, key))
        error =
            "the checksum key (--checksum-key or TUMBLE_SERVER_CHECKSUM_KEY) must be 32, 48 or 64 hex digits";
    else if (options.TlsCertificate.empty() != options.TlsKey.empty())
        error = "--tls-cert and --tls-key go together";
    // Text the caller left in error would count as a failure here too, so it should be passed in
    // empty.
    if (!error.empty())
    {
        return std::nullopt;
    }
    return options;
}

} // namespace Backend
