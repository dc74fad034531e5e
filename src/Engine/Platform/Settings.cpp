/*
 * Builds the program's settings from layers and holds the set in force for the process. Load
 * starts from the defaults, lays a JSON file over them when one is named or found in the data
 * folder, then lays the environment variables over that, so the environment has the last word. A
 * file that cannot be read or has a wrong value is dropped as a whole with a warning, and loading
 * goes on. Load only returns its result: SetCurrent puts a set in force, under a mutex, and
 * ScopedSettings does so for the length of a scope.
 */
#include "Engine/Platform/Settings.hpp"

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Json.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/DataFolder.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>

namespace Engine
{
namespace
{
std::mutex g_mutex;
Settings g_current;

// A missing key and a null both count as success and leave `out` as it was, so a file needs to
// name only what it changes. Only a value of another type fails, and `out` is untouched then too.
bool ReadText(const Json& object, const char* key, std::string& out, std::string* error)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_string())
    {
        if (error)
            *error = Format("\"{0}\" must be a text", key);
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Takes a plain text as a single piece, or an array whose texts become the pieces in order. An
// empty array passes the check and empties `out`, unlike a missing key or null, which keeps what
// was there.
bool ReadPieces(const Json& object, const char* key, std::vector<std::string>& out, std::string* error)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if (it->is_string())
    {
        out = {it->get<std::string>()};
        return true;
    }
    const bool pieces = it->is_array() && it->size() <= Settings::CT_MAX_PIECES &&
                        std::all_of(it->begin(), it->end(), [](const Json& p) { return p.is_string(); });
    if (!pieces)
    {
        if (error)
            *error = Format("\"{0}\" must be a text or an array of at most {1} texts", key,
                            Settings::CT_MAX_PIECES);
        return false;
    }
    out.clear();
    for (const auto& piece : *it)
        out.push_back(piece.get<std::string>());
    return true;
}

// A variable set to an empty text still counts as set, so it can blank out a value from the file;
// only an unset one gives nothing.
std::optional<std::string> Env(const char* name)
{
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

// Removes every slash at the end, not just one: "host/v1//" becomes "host/v1", and a text of
// slashes alone becomes empty.
std::string StripTrailingSlashes(std::string url)
{
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}
} // namespace

bool Settings::TryLoadText(std::string_view text, Settings& out, std::string* error)
{
    Json json;
    std::string parseError;
    if (!JsonUtil::TryParseBounded(text, json, &parseError))
    {
        if (error)
            *error = "not JSON: " + parseError;
        return false;
    }
    if (!json.is_object())
    {
        if (error)
            *error = "not a JSON object";
        return false;
    }
    // Work on a copy, so that a bad value late in the file cannot leave `out` half changed.
    // Starting from `out` rather than from defaults keeps the values of keys the text lacks.
    Settings read = out;
    // The chain stops at the first failure, so `error` names the first bad key in this order.
    if (!ReadText(json, "api_url", read.ApiUrl, error) ||
        !ReadPieces(json, "api_token", read.ApiTokenPieces, error) ||
        !ReadPieces(json, "checksum_key", read.ChecksumKeyPieces, error) ||
        !ReadText(json, "socket_url", read.SocketUrl, error) ||
        !ReadText(json, "ca_file", read.CaFile, error) ||
        !ReadText(json, "ca_bundle", read.CaBundle, error) ||
        !ReadText(json, "review_url", read.ReviewUrl, error) ||
        !ReadText(json, "attribution_app_token", read.AttributionAppToken, error) ||
        !ReadText(json, "attribution_level_complete_token", read.AttributionLevelCompleteToken, error))
    {
        return false;
    }
    if (auto it = json.find("http_timeout"); it != json.end() && !it->is_null())
    {
        if (!it->is_number() || it->get<double>() <= 0.0)
        {
            if (error)
                *error = "\"http_timeout\" must be a positive number of seconds";
            return false;
        }
        read.HttpTimeoutSeconds = it->get<double>();
    }
    // The upper bound matters where size_t has 32 bits: 4294967296 would turn into 0 in the cast
    // below.
    if (auto it = json.find("http_max_answer_bytes"); it != json.end() && !it->is_null())
    {
        // Unsigned integers only: 0, negatives and fractions are refused, not rounded.
        if (!it->is_number_unsigned() || it->get<std::uint64_t>() == 0 ||
            it->get<std::uint64_t>() > std::numeric_limits<std::size_t>::max())
        {
            if (error)
                *error = "\"http_max_answer_bytes\" must be a positive whole number of bytes";
            return false;
        }
        read.HttpMaxAnswerBytes = static_cast<std::size_t>(it->get<std::uint64_t>());
    }
    read.ApiUrl = StripTrailingSlashes(read.ApiUrl);
    out = std::move(read);
    return true;
}

bool Settings::TryLoadFile(const std::filesystem::path& file, Settings& out, std::string* error)
{
    auto text = Assets::ReadFile(file);
    if (!text)
    {
        if (error)
            *error = "cannot be read";
        return false;
    }
    return TryLoadText(*text, out, error);
}

// Lays the variables that are set over `settings`. A token or key given this way replaces the
// whole list of pieces with one piece. A number that does not parse is warned about and leaves the
// earlier value standing.
void Settings::ApplyEnvironment(Settings& settings)
{
    if (auto v = Env("TUMBLE_API_URL"))
        settings.ApiUrl = StripTrailingSlashes(*v);
    if (auto v = Env("TUMBLE_API_TOKEN"))
        settings.ApiTokenPieces = {*v};
    if (auto v = Env("TUMBLE_CHECKSUM_KEY"))
        settings.ChecksumKeyPieces = {*v};
    if (auto v = Env("TUMBLE_SOCKET_URL"))
        settings.SocketUrl = *v;
    if (auto v = Env("TUMBLE_CA_FILE"))
        settings.CaFile = *v;
    if (auto v = Env("TUMBLE_CA_BUNDLE"))
        settings.CaBundle = *v;
    if (auto v = Env("TUMBLE_REVIEW_URL"))
        settings.ReviewUrl = *v;
    if (auto v = Env("TUMBLE_ATTRIBUTION_APP_TOKEN"))
        settings.AttributionAppToken = *v;
    if (auto v = Env("TUMBLE_ATTRIBUTION_LEVEL_COMPLETE_TOKEN"))
        settings.AttributionLevelCompleteToken = *v;
    if (auto v = Env("TUMBLE_HTTP_TIMEOUT"))
    {
        char* end = nullptr;
        const double seconds = std::strtod(v->c_str(), &end);
        // The whole text must be used up: "5s" stops at the "s" and is refused, and an empty text
        // moves `end` nowhere.
        if (end != v->c_str() && *end == '\0' && seconds > 0.0)
            settings.HttpTimeoutSeconds = seconds;
        else
            Log::Warning("[Settings] TUMBLE_HTTP_TIMEOUT is not a positive number; ignored.");
    }
    if (auto v = Env("TUMBLE_HTTP_MAX_ANSWER_BYTES"))
    {
        std::size_t bytes = 0;
        const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), bytes);
        // from_chars takes no sign or leading space and reports overflow through `ec`; the check
        // on `end` refuses a tail, as in "12k".
        if (ec == std::errc() && end == v->data() + v->size() && bytes > 0)
            settings.HttpMaxAnswerBytes = bytes;
        else
            Log::Warning("[Settings] TUMBLE_HTTP_MAX_ANSWER_BYTES is not a positive whole number; ignored.");
    }
}

// The first match wins. A "--settings" that comes last, with no value after it, is passed over as
// if it were not given.
std::optional<std::filesystem::path> Settings::SettingsPathFromArguments(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        if (arg == "--settings" && i + 1 < argc)
            return std::filesystem::path(argv[i + 1]);
        // 11 is the length of "--settings=". With nothing after the equals sign the path is empty,
        // and Load then reads no file.
        if (arg.starts_with("--settings="))
            return std::filesystem::path(std::string(arg.substr(11)));
    }
    return std::nullopt;
}

Settings Settings::Load(const std::optional<std::filesystem::path>& file)
{
    Settings settings;
    std::filesystem::path path;
    // A file named by the caller is tried even when it does not exist, so that its absence is
    // logged; a missing file in the data folder is normal and passes silently.
    bool required = false;
    if (file)
    {
        path = *file;
        required = true;
    }
    else
    {
        // Without a data folder there is simply no default file: the defaults and the environment
        // still apply.
        try
        {
            path = DataFolder::Resolve() / CT_FILE_NAME;
        }
        catch (const std::exception&)
        {
            path.clear();
        }
    }
    std::error_code ec;
    if (!path.empty() && (required || std::filesystem::exists(path, ec)))
    {
        std::string error;
        if (!TryLoadFile(path, settings, &error))
        {
            Log::Warning(Format("[Settings] {0}: {1}; the file is ignored.", path.string(), error));
            settings = Settings();
        }
    }
    // Runs after the file on every path, so the variables count even when the file was absent or
    // refused.
    ApplyEnvironment(settings);
    return settings;
}

Settings Settings::Load(int argc, const char* const* argv)
{
    return Load(SettingsPathFromArguments(argc, argv));
}

const Settings& Settings::Current()
{
    std::lock_guard lock(g_mutex);
    return g_current;
}

void Settings::SetCurrent(Settings settings)
{
    std::lock_guard lock(g_mutex);
    g_current = std::move(settings);
}

// The previous settings are saved in the initialiser list, before the body replaces them. Nested
// scopes must end in reverse order, or an outer set is restored too early.
ScopedSettings::ScopedSettings(Settings settings) : m_previous(Settings::Current())
{
    Settings::SetCurrent(std::move(settings));
}

ScopedSettings::~ScopedSettings()
{
    Settings::SetCurrent(std::move(m_previous));
}

} // namespace Engine
