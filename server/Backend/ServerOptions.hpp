#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Backend
{

// The command line of tumble-server. The token and the checksum key may come from
// TUMBLE_SERVER_TOKEN and TUMBLE_SERVER_CHECKSUM_KEY instead, so they need not show in a process list.
struct ServerOptions
{
    std::string Bind = "127.0.0.1";
    int Port = -1;
    std::string DatabasePath;
    std::string Token;
    std::string ChecksumKey;
    std::string TlsCertificate;
    std::string TlsKey;
    std::vector<std::string> LevelFiles;
    // The remote configuration served at /v0/config; empty: the shipped file.
    std::string ConfigFile;
    int Threads = 64;
    // Players of a generated world put into an empty database before serving; 0 for none.
    std::int64_t DemoWorldPlayers = 0;
    bool Quiet = false;
    bool FullSync = true;
    // --help was asked for: nothing else was read or checked.
    bool Help = false;

    // Connection handling. `Threads` workers start at once and more start as connections need them,
    // up to CT_MAX_WORKERS, so that a crowd of slow clients cannot hold every worker; past that,
    // connections wait in a bounded queue and the rest are turned away with 503.
    static constexpr int CT_MAX_WORKERS = 512;
    static constexpr int CT_MAX_WAITING_CONNECTIONS = 256;
    // Reading one request, headers and body, must finish within this time.
    static constexpr int CT_REQUEST_READ_SECONDS = 10;
    static constexpr int CT_KEEP_ALIVE_IDLE_SECONDS = 5;
    static constexpr int CT_MAX_REQUESTS_PER_CONNECTION = 100;
    static constexpr int CT_WRITE_TIMEOUT_SECONDS = 10;
    // Raw bytes of one request, headers and chunk framing included; bodies have their own 64 KiB limit.
    static constexpr std::size_t CT_MAX_REQUEST_BYTES = 256 * 1024;

    // PostgreSQL's pool per process, and how long a request waits for one of its connections.
    static constexpr int CT_MAX_DB_CONNECTIONS = 16;
    static constexpr int CT_DB_WAIT_MILLISECONDS = 2000;

    // True for a postgresql:// (or postgres://) URL; anything else is a SQLite file path.
    static bool IsPostgresTarget(const std::string& db);
    static std::string Usage();
    // Nothing, with `error` set, when the arguments are wrong or a required setting is missing.
    static std::optional<ServerOptions> TryParse(const std::vector<std::string>& args, std::string& error);
};

} // namespace Backend
