#include "Backend/ServerOptions.hpp"

#include "Backend/ScoreChecksum.hpp"

#include <charconv>
#include <cstdlib>

namespace Backend
{
namespace
{
bool TryInt(const std::string& text, int min, int max, int& out)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}
} // namespace

std::string ServerOptions::Usage()
{
    return "usage: tumble-server --port P --db FILE --token T --checksum-key HEX [--tls-cert C --tls-key K]\n"
           "                     [--levels FILE]... [--bind ADDR] [--threads N] [--sync full|normal] [--quiet]\n"
           "  --port 0 picks a free port; the first line on stdout is \"listening on ADDR:PORT\".\n"
           "  TUMBLE_SERVER_TOKEN and TUMBLE_SERVER_CHECKSUM_KEY stand in for --token and --checksum-key.\n";
}

std::optional<ServerOptions> ServerOptions::TryParse(const std::vector<std::string>& args, std::string& error)
{
    ServerOptions options;
    options.Token = Environment("TUMBLE_SERVER_TOKEN");
    options.ChecksumKey = Environment("TUMBLE_SERVER_CHECKSUM_KEY");
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        if (arg == "--quiet")
        {
            options.Quiet = true;
            continue;
        }
        if (i + 1 >= args.size())
        {
            error = arg + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (arg == "--port")
        {
            if (!TryInt(value, 0, 65535, options.Port))
            {
                error = "--port must be 0 to 65535";
                return std::nullopt;
            }
        }
        else if (arg == "--db")
            options.DatabasePath = value;
        else if (arg == "--token")
            options.Token = value;
        else if (arg == "--checksum-key")
            options.ChecksumKey = value;
        else if (arg == "--tls-cert")
            options.TlsCertificate = value;
        else if (arg == "--tls-key")
            options.TlsKey = value;
        else if (arg == "--levels")
            options.LevelFiles.push_back(value);
        else if (arg == "--bind")
            options.Bind = value;
        else if (arg == "--threads")
        {
            if (!TryInt(value, 1, 1024, options.Threads))
            {
                error = "--threads must be 1 to 1024";
                return std::nullopt;
            }
        }
        else if (arg == "--sync")
        {
            if (value != "full" && value != "normal")
            {
                error = "--sync must be full or normal";
                return std::nullopt;
            }
            options.FullSync = value == "full";
        }
        else
        {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    if (options.Port < 0)
        error = "--port is required";
    else if (options.DatabasePath.empty())
        error = "--db is required";
    else if (options.Token.empty())
        error = "an access token is required (--token or TUMBLE_SERVER_TOKEN)";
    else if (Engine::Bytes key; !ScoreChecksum::TryParseHexKey(options.ChecksumKey, key))
        error = "the checksum key (--checksum-key or TUMBLE_SERVER_CHECKSUM_KEY) must be 32, 48 or 64 hex digits";
    else if (options.TlsCertificate.empty() != options.TlsKey.empty())
        error = "--tls-cert and --tls-key go together";
    if (!error.empty())
    {
        return std::nullopt;
    }
    return options;
}

} // namespace Backend
