/*
 * Checks where remote config values come from: the table of defaults until a service is usable,
 * and the service from then on. The in-process service holds fetched values apart from active ones
 * and keeps the completion callback, so the test decides when a fetch ends and whether it
 * succeeded. The service is set first, then Initialize passes it the defaults and starts a fetch.
 * RemoteConfig keeps its state between calls, so the fixture resets it before and after each test.
 */
#include "Appendix/RemoteConfig.hpp"

#include "Engine/Core/Log.hpp"

#include <gtest/gtest.h>

namespace SW::Appendix
{
namespace
{

// A service of our own that answers what it was given, for the usable path.
class InProcessService : public IRemoteConfigService
{
public:
    // Recorded for the test to inspect; the getters below do not consult it.
    RemoteConfigDefaults defaults;
    std::map<std::string, std::string, std::less<>> fetched;
    // Filled from fetched by Activate, so a value that has arrived stays invisible until then. The
    // transparent comparison lets find take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> active;
    std::function<void(bool)> pending;
    int fetches = 0;

    void SetDefaults(const RemoteConfigDefaults& d) override { defaults = d; }
    void Fetch(std::int64_t, std::function<void(bool)> onComplete) override
    {
        ++fetches;
        // Stored instead of called, which leaves the fetch open until the test completes it. A
        // further fetch replaces the callback.
        pending = std::move(onComplete);
    }
    void Activate() override { active = fetched; }
    std::string GetString(std::string_view key) const override
    {
        if (auto it = active.find(key); it != active.end())
            return it->second;
        return {};
    }
    std::int64_t GetLong(std::string_view key) const override
    {
        const std::string s = GetString(key);
        // A missing key gives an empty text and so zero. Other text must begin with a number,
        // because stoll throws when it finds none.
        return s.empty() ? 0 : std::stoll(s);
    }
    bool GetBoolean(std::string_view key) const override { return GetString(key) == "true"; }
    double GetDouble(std::string_view key) const override
    {
        const std::string s = GetString(key);
        return s.empty() ? 0.0 : std::stod(s);
    }
};

class RemoteConfigTest : public ::testing::Test
{
protected:
    void SetUp() override { RemoteConfig::Reset(); }
    void TearDown() override { RemoteConfig::Reset(); }
};

TEST_F(RemoteConfigTest, DefaultsAnswerBeforeTheServiceIsReady)
{
    EXPECT_FALSE(RemoteConfig::IsServiceAvailable());
    EXPECT_EQ(RemoteConfig::GetInt("misc_apprating_level_threshold"), 15);
    EXPECT_EQ(RemoteConfig::GetString("content_version_id"), "1");
    EXPECT_EQ(RemoteConfig::GetInt("game_tutorial_level_threshold"), 1);
    EXPECT_FALSE(RemoteConfig::GetBoolean("debug_debugger_enable"));
    EXPECT_FALSE(RemoteConfig::GetString("misc_support_email").empty());
    // An integer default can be read as text. Reading it as another number type is refused, as the
    // next test shows.
    EXPECT_EQ(RemoteConfig::GetString("misc_apprating_level_threshold"), "15");
}

TEST_F(RemoteConfigTest, WrongTypedReadsWarnAndAnswerZero)
{
    struct Case
    {
        std::function<bool()> readsZero;
        const char* warning;
    };
    // The type of the default has to match the getter exactly: 15 is stored as an int, so even
    // float and long reads give zero. An unknown key is treated the same way and gets the same
    // warning.
    const Case cases[] = {
        {[] { return RemoteConfig::GetFloat("misc_apprating_level_threshold") == 0.0f; },
         "[RC] misc_apprating_level_threshold is not float."},
        {[] { return RemoteConfig::GetLong("misc_apprating_level_threshold") == 0; },
         "[RC] misc_apprating_level_threshold is not long."},
        {[] { return RemoteConfig::GetDouble("content_version_id") == 0.0; },
         "[RC] content_version_id is not double."},
        {[] { return !RemoteConfig::GetBoolean("content_version_id"); },
         "[RC] content_version_id is not bool."},
        {[] { return RemoteConfig::GetInt("debug_debugger_enable") == 0; },
         "[RC] debug_debugger_enable is not int."},
        {[] { return RemoteConfig::GetInt("no_such_key") == 0; }, "[RC] no_such_key is not int."},
    };
    for (const auto& c : cases)
    {
        // A fresh capture for each case, so the count of one is not mixed with earlier warnings.
        Engine::Log::Capture log;
        EXPECT_TRUE(c.readsZero()) << c.warning;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, c.warning), 1u) << c.warning;
    }
}

TEST_F(RemoteConfigTest, TheDefaultsTableCanBeReplacedOrRemoved)
{
    // The type is spelled out because the stored type decides which getter accepts the entry.
    RemoteConfig::SetDefaultsRemoteConfig(
        RemoteConfigDefaults{{"game_tutorial_level_threshold", std::int32_t{4}}});
    EXPECT_EQ(RemoteConfig::GetInt("game_tutorial_level_threshold"), 4);
    // Without a table no key is known, so numbers read as 0 and texts as empty.
    RemoteConfig::SetDefaultsRemoteConfig(std::nullopt);
    Engine::Log::Capture log;
    EXPECT_EQ(RemoteConfig::GetInt("game_tutorial_level_threshold"), 0);
    EXPECT_EQ(RemoteConfig::GetString("content_version_id"), "");
}

TEST_F(RemoteConfigTest, OnceUsableTheServiceAnswersAndFetchesRaiseTheEvent)
{
    // The test keeps its own pointer to steer the service after handing it over.
    auto service = std::make_shared<InProcessService>();
    RemoteConfig::SetService(service);
    int fetchedEvents = 0;
    auto token = RemoteConfig::OnRemoteConfigFetched().Subscribe([&] { ++fetchedEvents; });
    RemoteConfig::Initialize(true);
    EXPECT_TRUE(RemoteConfig::IsServiceAvailable());
    EXPECT_EQ(service->defaults.size(), RemoteConfig::DefaultsRemoteConfig().size());
    ASSERT_EQ(service->fetches, 1);

    service->fetched = {{"misc_apprating_level_threshold", "25"}, {"debug_debugger_enable", "true"}};
    auto failed = service->pending;
    failed(false);
    EXPECT_EQ(fetchedEvents, 0);
    // The failed fetch activated nothing, and the answer already comes from the service: it is 0
    // here, although the default is 15.
    EXPECT_EQ(RemoteConfig::GetInt("misc_apprating_level_threshold"), 0);

    // Starts a new fetch and with it a new callback. Completing that one with success makes the
    // fetched values active and raises the event.
    RemoteConfig::RefreshRemoteConfig(RemoteConfig::FetchCacheExpiration);
    service->pending(true);
    EXPECT_EQ(fetchedEvents, 1);
    EXPECT_EQ(RemoteConfig::GetInt("misc_apprating_level_threshold"), 25);
    EXPECT_TRUE(RemoteConfig::GetBoolean("debug_debugger_enable"));
    // The service holds text and converts it on request, so the same key can now be read as int
    // and as float.
    EXPECT_EQ(RemoteConfig::GetFloat("misc_apprating_level_threshold"), 25.0f);
}

} // namespace
} // namespace SW::Appendix
