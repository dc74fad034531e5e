#pragma once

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
    int Threads = 64;
    bool Quiet = false;
    bool FullSync = true;
    // --help was asked for: nothing else was read or checked.
    bool Help = false;

    static std::string Usage();
    // Nothing, with `error` set, when the arguments are wrong or a required setting is missing.
    static std::optional<ServerOptions> TryParse(const std::vector<std::string>& args, std::string& error);
};

} // namespace Backend
