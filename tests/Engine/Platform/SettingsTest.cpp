/*
 * Checks how settings are read from JSON text, from a file and from environment variables, and
 * which source wins when both give a value. The fixture clears the variables around each test,
 * because a value set with setenv would otherwise last for the whole process. Parsing is tested on
 * plain strings, while precedence and failure handling go through Load with real files in a
 * temporary folder. Log captures show which problems are reported as warnings.
 */
#include "Engine/Platform/Settings.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/HttpClientTestSupport.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : CT_VARIABLES)
            ::unsetenv(name);
    }
    // Clearing again afterwards keeps values set by one test from reaching tests outside this
    // fixture.
    void TearDown() override { SetUp(); }
    // A variable that a test here sets must be listed, or its value stays set after that test.
    static constexpr const char* CT_VARIABLES[] = {
        "TUMBLE_API_URL",   "TUMBLE_API_TOKEN",    "TUMBLE_CHECKSUM_KEY",          "TUMBLE_SOCKET_URL",
        "TUMBLE_CA_FILE",   "TUMBLE_HTTP_TIMEOUT", "TUMBLE_HTTP_MAX_ANSWER_BYTES", "TUMBLE_CA_BUNDLE",
        "TUMBLE_REVIEW_URL"};
    TumbleTest::TempDir m_dir;
};

TEST_F(SettingsTest, ReadsEveryKeyOfTheFile)
{
    Engine::Settings s;
    std::string error;
    // The text also holds a key that settings do not know, which must not make the load fail.
    ASSERT_TRUE(Engine::Settings::TryLoadText(R"({
        "api_url": "https://api.example.org//",
        "api_token": ["a", "b", "c", "d", "e"],
        "checksum_key": "00ff",
        "socket_url": "wss://ws.example.org/",
        "ca_file": "/etc/tumble/ca.pem",
        "ca_bundle": "certs/cacert.pem",
        "http_timeout": 2.5,
        "http_max_answer_bytes": 1048576,
        "review_url": "https://tumble.example/review",
        "something_else": 1
    })",
                                              s, &error))
        << error;
    // Both trailing slashes of the base address are dropped, whereas the socket address below
    // keeps its own.
    EXPECT_EQ(s.ApiUrl, "https://api.example.org");
    EXPECT_EQ(s.ApiTokenPieces, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // A key given as a plain string becomes a list of one piece; the token above keeps its five
    // array entries in order.
    EXPECT_EQ(s.ChecksumKeyPieces, std::vector<std::string>{"00ff"});
    EXPECT_EQ(s.SocketUrl, "wss://ws.example.org/");
    EXPECT_EQ(s.CaFile, "/etc/tumble/ca.pem");
    EXPECT_EQ(s.CaBundle, "certs/cacert.pem");
    EXPECT_EQ(s.HttpTimeoutSeconds, 2.5);
    EXPECT_EQ(s.HttpMaxAnswerBytes, 1048576u);
    EXPECT_EQ(s.ReviewUrl, "https://tumble.example/review");
    EXPECT_TRUE(s.IsOnline());
}

TEST_F(SettingsTest, RefusesBadFilesAsAWholeWithAReason)
{
    // Each pair is a text and a part of the error it must give. Six token pieces are refused
    // although five were accepted above. The deep case puts a valid address before 100000
    // brackets, so it also shows that nothing read earlier is stored.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"api_url\": ", "not JSON"},
        {"[]", "not a JSON object"},
        {R"({"api_url": 5})", "api_url"},
        {R"({"api_token": ["1","2","3","4","5","6"]})", "api_token"},
        {R"({"checksum_key": [1]})", "checksum_key"},
        {R"({"http_timeout": -1})", "http_timeout"},
        {R"({"http_max_answer_bytes": 0})", "http_max_answer_bytes"},
        {R"({"http_max_answer_bytes": -5})", "http_max_answer_bytes"},
        {R"({"http_max_answer_bytes": 1.5})", "http_max_answer_bytes"},
        {R"({"http_max_answer_bytes": "4MB"})", "http_max_answer_bytes"},
        {R"({"api_url": "http://deep", "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than 64 levels"},
        {R"({"ca_bundle": ["a.pem"]})", "ca_bundle"},
        {R"({"review_url": true})", "review_url"},
    };
    for (const auto& [text, reason] : cases)
    {
        Engine::Settings s;
        // A marker value: a failed load must leave the caller's settings as they were, even where
        // the text holds a usable api_url.
        s.ApiUrl = "kept";
        std::string error;
        EXPECT_FALSE(Engine::Settings::TryLoadText(text, s, &error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_EQ(s.ApiUrl, "kept");
    }
}

TEST_F(SettingsTest, TheEnvironmentWinsOverTheFileGivenOnTheCommandLine)
{
    const auto file = m_dir / "custom.json";
    TumbleTest::WriteFile(file,
                          R"({"api_url": "http://file", "api_token": "from-file", "socket_url": "ws://file",
                  "review_url": "https://file/review"})");
    ::setenv("TUMBLE_API_TOKEN", "from-env", 1);
    ::setenv("TUMBLE_REVIEW_URL", "https://env/review", 1);
    ::setenv("TUMBLE_HTTP_TIMEOUT", "0.5", 1);
    // Needs a name of its own, since argv keeps a pointer into this string.
    const std::string path = file.string();
    const char* argv[] = {"tumble", "--headless", "--settings", path.c_str()};
    const auto s = Engine::Settings::Load(4, argv);
    // No variable was set for this key or for the socket address, so the file's values remain; the
    // other three come from the environment.
    EXPECT_EQ(s.ApiUrl, "http://file");
    EXPECT_EQ(s.ApiTokenPieces, std::vector<std::string>{"from-env"});
    EXPECT_EQ(s.SocketUrl, "ws://file");
    EXPECT_EQ(s.HttpTimeoutSeconds, 0.5);
    EXPECT_EQ(s.ReviewUrl, "https://env/review");

    // The form with an equals sign must give the same path as the two separate arguments above.
    const std::string inline_ = "--settings=" + path;
    const char* argv2[] = {"tumble", inline_.c_str()};
    EXPECT_EQ(Engine::Settings::SettingsPathFromArguments(2, argv2), file);
}

TEST_F(SettingsTest, TheAnswerLimitVariableTakesOnlyPositiveWholeNumbers)
{
    struct Case
    {
        const char* Value;
        // Empty means that the limit stays unset after a refused value.
        std::optional<std::size_t> Limit;
    };
    // "12abc" shows that leading digits are not enough, and the row of nines is too large for a
    // 64-bit size. A variable that is set but empty is refused too.
    const std::vector<Case> cases = {
        {"2097152", 2097152u},
        {"0", std::nullopt},
        {"-1", std::nullopt},
        {"1.5", std::nullopt},
        {"12abc", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Value);
        // Made anew for each case, so the count below covers only that case's warnings.
        Engine::Log::Capture capture;
        ::setenv("TUMBLE_HTTP_MAX_ANSWER_BYTES", c.Value, 1);
        Engine::Settings s;
        Engine::Settings::ApplyEnvironment(s);
        EXPECT_EQ(s.HttpMaxAnswerBytes, c.Limit);
        EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "TUMBLE_HTTP_MAX_ANSWER_BYTES"),
                  c.Limit ? 0u : 1u);
    }
}

TEST_F(SettingsTest, AMissingOrBrokenFileMeansOfflineWithAWarning)
{
    Engine::Log::Capture capture;
    EXPECT_FALSE(Engine::Settings::Load(m_dir / "absent.json").IsOnline());
    const auto broken = m_dir / "broken.json";
    // The closing brace is missing. Address and token are complete before that point, yet the
    // settings must still come out offline.
    TumbleTest::WriteFile(broken, R"({"api_url": "http://x", "api_token": "secret-value")");
    EXPECT_FALSE(Engine::Settings::Load(broken).IsOnline());
    // One warning for the absent file and one for the broken one.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "[Settings]"), 2u);
    // A parse error may quote the text it failed on, so the token is searched for in every
    // captured message.
    for (const auto& e : capture.Entries())
        EXPECT_EQ(e.Message.find("secret-value"), std::string::npos);
}

} // namespace
