#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

// The build's settings: the backend address and its secrets, kept out of the source.
//
// They come from a JSON file, `settings.json` in the data folder or the path given by
// `--settings FILE`, and then from the environment, which wins over the file:
//
//   key in settings.json | environment          | meaning
//   ---------------------|----------------------|--------------------------------------------------
//   "api_url"            | TUMBLE_API_URL       | backend base URL, no trailing slash; empty = offline
//   "api_token"          | TUMBLE_API_TOKEN     | access token: a text, or an array of up to 5 pieces
//   "checksum_key"       | TUMBLE_CHECKSUM_KEY  | hex key of the score checksum: a text or up to 5 pieces
//   "socket_url"         | TUMBLE_SOCKET_URL    | websocket address (ws:// or wss://)
//   "ca_file"            | TUMBLE_CA_FILE       | extra PEM CA bundle trusted for a private server
//   "ca_bundle"          | TUMBLE_CA_BUNDLE     | PEM bundle trusted in place of the system's CA folder
//   "http_timeout"       | TUMBLE_HTTP_TIMEOUT  | seconds per request (default 30)
//   "http_max_answer_bytes" | TUMBLE_HTTP_MAX_ANSWER_BYTES | largest answer kept per request, in bytes
//                        |                      | (default 4194304, 4 MiB); a larger one fails the request
//   "review_url"         | TUMBLE_REVIEW_URL    | the game's review page (http or https), opened to rate
//                        |                      | the game where the system has no review sheet; empty:
//                        |                      | rating is unavailable
//   "attribution_app_token" | TUMBLE_ATTRIBUTION_APP_TOKEN | the app's token with the attribution service;
//                        |                      | empty: attribution stays off
//   "attribution_level_complete_token" | TUMBLE_ATTRIBUTION_LEVEL_COMPLETE_TOKEN | the token of its
//                        |                      | level-complete event; empty: that event is not sent
//
// Unknown keys are ignored. A missing file means no settings (the game plays offline); a file that
// cannot be read or parsed is reported as a warning and ignored as a whole. Never log these values.
//
//   Engine::Settings::SetCurrent(Engine::Settings::Load(argc, argv));
//   if (Engine::Settings::Current().IsOnline()) ...
class Settings
{
public:
    static constexpr std::string_view CT_FILE_NAME = "settings.json";
    static constexpr std::size_t CT_MAX_PIECES = 5;

    std::string ApiUrl;
    std::vector<std::string> ApiTokenPieces;
    std::vector<std::string> ChecksumKeyPieces;
    std::string SocketUrl;
    std::string CaFile;
    std::string CaBundle;
    std::string ReviewUrl;
    std::optional<double> HttpTimeoutSeconds;
    std::optional<std::size_t> HttpMaxAnswerBytes;
    std::string AttributionAppToken;
    std::string AttributionLevelCompleteToken;

    bool IsOnline() const { return !ApiUrl.empty(); }

    // Reads one settings file into `out` (keys present in the file replace those in `out`). False with
    // `error` set when the file cannot be read, is not a JSON object or a known key has a bad value.
    [[nodiscard]] static bool TryLoadFile(const std::filesystem::path& file, Settings& out,
                                          std::string* error = nullptr);
    // Reads settings JSON text the same way.
    [[nodiscard]] static bool TryLoadText(std::string_view text, Settings& out, std::string* error = nullptr);
    // Overrides with the TUMBLE_* variables that are set.
    static void ApplyEnvironment(Settings& settings);

    // `--settings FILE` (or `--settings=FILE`) when given, else settings.json in the data folder;
    // then the environment. Problems are logged as warnings and never stop the game.
    static Settings Load(int argc, const char* const* argv);
    static Settings Load(const std::optional<std::filesystem::path>& file);
    // The path given by --settings, if any.
    static std::optional<std::filesystem::path> SettingsPathFromArguments(int argc, const char* const* argv);

    // The settings the game runs with (empty until set: offline).
    static const Settings& Current();
    static void SetCurrent(Settings settings);
};

// Swaps the current settings for a scope (tests, tools).
class ScopedSettings
{
public:
    explicit ScopedSettings(Settings settings);
    ~ScopedSettings();
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

private:
    Settings m_previous;
};

} // namespace Engine
