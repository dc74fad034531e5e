#include "Analytics/GameAnalyticsEngine.hpp"

#include "Analytics/Analytics.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Json.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/HttpClientTestSupport.hpp"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
using Keel::Analytics::Analytics;
using Keel::Analytics::AnalyticsJournal;
using Keel::Analytics::Consent;
using Keel::Analytics::GameAnalyticsEngine;
using Keel::Analytics::IAnalyticsEngine;

std::vector<Engine::Json> ReadLines(const std::filesystem::path& file)
{
    std::vector<Engine::Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(Engine::Json::parse(line));
    return lines;
}

// The members of a line that belong to the event (the moment, session, user and build put aside).
Engine::Json EventOf(Engine::Json line)
{
    for (const char* common : {"ts", "session", "user", "build"})
        line.erase(common);
    return line;
}

class GameAnalyticsEngineTest : public ::testing::Test
{
protected:
    GameAnalyticsEngineTest() { GameAnalyticsEngine::SetCustomUserId("player-7"); }
    ~GameAnalyticsEngineTest() override
    {
        Analytics::Reset();
        GameAnalyticsEngine::SetCustomUserId("");
    }
    std::vector<Engine::Json> Lines() const { return ReadLines(m_dir / "game_analytics.jsonl"); }

    TumbleTest::TempDir m_dir;
    Engine::ScopedClock m_clock{1700000000.5};
};

TEST_F(GameAnalyticsEngineTest, EachCallIsOneJournalLineOfItsKind)
{
    struct Case
    {
        const char* What;
        std::function<void(IAnalyticsEngine&)> Call;
        const char* Line; // empty: nothing is written
    } cases[] = {
        {"design", [](IAnalyticsEngine& e) { e.LogEvent("cancel_game"); },
         R"({"category":"design","event":"cancel_game"})"},
        {"design with a number", [](IAnalyticsEngine& e) { e.LogEvent("combo", "factor", 3); },
         R"({"category":"design","event":"combo","value":3.0})"},
        {"design with a numeric text",
         [](IAnalyticsEngine& e) { e.LogEvent("combo", "factor", std::string("2.5")); },
         R"({"category":"design","event":"combo","value":2.5})"},
        {"design with a text that is no number",
         [](IAnalyticsEngine& e) { e.LogEvent("combo", "factor", std::string("x2")); }, ""},
        {"parameters are not for this service",
         [](IAnalyticsEngine& e) {
             e.LogEvent("use_joker_a", Keel::Analytics::AnalyticsParameters{{"rank", 3}});
         },
         ""},
        {"level start", [](IAnalyticsEngine& e) { e.LogLevelStart(12); },
         R"({"category":"progression","status":"start","parts":["12"]})"},
        {"level lost", [](IAnalyticsEngine& e) { e.LogLevelEnd(12, false); },
         R"({"category":"progression","status":"fail","parts":["12"]})"},
        {"the non-empty parts", [](IAnalyticsEngine& e) { e.LogLevelStart("1", "", "b"); },
         R"({"category":"progression","status":"start","parts":["1","b"]})"},
        {"won with a score", [](IAnalyticsEngine& e) { e.LogLevelEnd(true, "1", "12", "", 42); },
         R"({"category":"progression","status":"complete","parts":["1","12"],"score":42})"},
        {"no part at all", [](IAnalyticsEngine& e) { e.LogLevelStart("", "", ""); }, ""},
        {"level up", [](IAnalyticsEngine& e) { e.LogLevelUp(13); },
         R"({"category":"design","event":"level_up","value":13.0})"},
        {"earn", [](IAnalyticsEngine& e) { e.LogEarnVirtualCurrency("coins", 50, "reward", "levelchest"); },
         R"({"category":"resource","flow":"source","currency":"coins","amount":50,"itemType":"reward","itemId":"levelchest"})"},
        {"spend", [](IAnalyticsEngine& e) { e.LogSpendVirtualCurrency("coins", 900, "catchup", "A"); },
         R"({"category":"resource","flow":"sink","currency":"coins","amount":900,"itemType":"catchup","itemId":"A"})"},
        {"tutorial", [](IAnalyticsEngine& e) { e.LogTutorialComplete(); },
         R"({"category":"design","event":"tutorial_complete"})"},
        {"user properties are not for this service",
         [](IAnalyticsEngine& e) { e.SetUserProperty("locale", "fr-FR"); }, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        TumbleTest::TempDir dir;
        GameAnalyticsEngine engine(dir.Path());
        c.Call(engine);
        const auto lines = ReadLines(dir / "game_analytics.jsonl");
        if (std::string(c.Line).empty())
        {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(EventOf(lines[0]), Engine::Json::parse(c.Line));
        EXPECT_EQ(lines[0]["user"], "player-7");
        EXPECT_EQ(lines[0]["ts"], 1700000000.5);
    }
}

TEST_F(GameAnalyticsEngineTest, IsReadyAtOnceAndWritesNothingWhileTheConsentIsRefused)
{
    auto engine = std::make_shared<GameAnalyticsEngine>(m_dir.Path());
    std::vector<std::string> ready;
    Analytics::Setup(Consent::Unknown, {engine}, [&](const std::string& id) { ready.push_back(id); });
    EXPECT_EQ(ready, (std::vector<std::string>{"game_analytics"}));
    Analytics::LogLevelStart("1", "1", "");
    Analytics::SetAnalyticsConsent(Consent::Disagree);
    EXPECT_FALSE(engine->IsSubmissionEnabled());
    Analytics::LogLevelEnd(true, "1", "1", "", 10);
    Analytics::LogEarnVirtualCurrency("coins", 5, "reward", "x");
    Analytics::SetAnalyticsConsent(Consent::Agree);
    Analytics::LogLevelStart("1", "2", "");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["parts"], Engine::Json::parse(R"(["1","1"])"));
    EXPECT_EQ(lines[1]["parts"], Engine::Json::parse(R"(["1","2"])"));
    // One run, one session.
    EXPECT_EQ(lines[0]["session"], lines[1]["session"]);
}

TEST_F(GameAnalyticsEngineTest, TheJournalTurnsOverAndKeepsItsLastFiles)
{
    AnalyticsJournal::Limits limits;
    limits.MaxFileBytes = 600;
    limits.KeptFiles = 2;
    GameAnalyticsEngine engine(m_dir.Path(), limits);
    for (int level = 1; level <= 20; ++level)
        engine.LogLevelStart(level);
    const auto& journal = engine.Journal();
    for (std::size_t i = 0; i <= 2; ++i)
    {
        ASSERT_TRUE(std::filesystem::exists(journal.FileAt(i))) << i;
        EXPECT_LE(std::filesystem::file_size(journal.FileAt(i)), limits.MaxFileBytes) << i;
    }
    EXPECT_FALSE(std::filesystem::exists(journal.FileAt(3)));
    // The newest events are in the current file, the ones before in .1, older ones in .2; every
    // line is whole.
    const auto current = ReadLines(journal.FileAt(0));
    const auto previous = ReadLines(journal.FileAt(1));
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(previous.empty());
    EXPECT_EQ(current.back()["parts"][0], "20");
    EXPECT_EQ(std::stoi(previous.back()["parts"][0].get<std::string>()) + 1,
              std::stoi(current.front()["parts"][0].get<std::string>()));
}

TEST_F(GameAnalyticsEngineTest, AJournalItCannotWriteIsReportedOnceAndTheGameGoesOn)
{
    // A file where the folder should be.
    std::ofstream(m_dir / "analytics") << "x";
    Engine::Log::Capture log;
    GameAnalyticsEngine engine(m_dir / "analytics");
    engine.LogLevelStart(1);
    engine.LogLevelStart(2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[Keel.Analytics] the analytics journal cannot open"), 1u);
}

} // namespace
