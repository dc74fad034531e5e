/*
 * Checks which events the game's reports become once they have passed through the Analytics layer.
 * The fixture registers one recording engine, which turns the calls it listens for into lines of
 * text, and the test compares the whole list at once, so an absent, extra or reordered event
 * fails. Setup has to run before the first report. Analytics is reached through static calls, so
 * the fixture resets it when the test ends.
 */
#include "Controllers/Views/GameAnalytics.hpp"

#include "Analytics/Analytics.hpp"
#include "Appendix/Player.hpp"
#include "Controllers/Game/PerkPresenter.hpp"
#include "Engine/Platform/PreferenceStore.hpp"

#include <gtest/gtest.h>

namespace
{
using Keel::Analytics::Analytics;
using Keel::Analytics::AnalyticsParameters;
using Keel::Analytics::AnalyticsValue;
using Keel::Analytics::AnalyticsValues;
using SW::Controllers::Views::GameAnalytics;

// Writes down the calls that reach the engines, as text.
class CallLog final : public Keel::Analytics::IAnalyticsEngine
{
public:
    // One line per recorded call, in order of arrival. The hooks with empty bodies add nothing, so
    // the comparison says nothing about them.
    std::vector<std::string> Calls;

    std::string EngineID() const override { return "log"; }
    void Setup(Keel::Analytics::Consent, InitializationCallback) override {}
    void OnResume() override {}
    void SetAnalyticsConsent(Keel::Analytics::Consent) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void LogEvent(const std::string& name) override { Calls.push_back(name); }
    void LogEvent(const std::string& name, const std::string& parameter, const AnalyticsValue& value) override
    {
        Calls.push_back(name + " " + parameter + "=" + AnalyticsValues::ToText(value));
    }
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override
    {
        // The number after the colon is the variant index, so a value that arrives with the right
        // text but the wrong type still fails: 5000000000 must read big=5000000000:1, as an int64.
        std::string call = name;
        for (const auto& [key, value] : parameters)
            call += " " + key + "=" + AnalyticsValues::ToText(value) + ":" + std::to_string(value.index());
        Calls.push_back(call);
    }
    void LogLevelStart(std::int32_t) override {}
    void LogLevelEnd(std::int32_t, bool) override {}
    void LogLevelStart(const std::string& world, const std::string& level,
                       const std::string& sublevel) override
    {
        Calls.push_back("start " + world + "/" + level + "/" + sublevel);
    }
    void LogLevelEnd(bool success, const std::string& world, const std::string& level,
                     const std::string& sublevel, std::optional<std::int32_t> score) override
    {
        // An absent score is written as "-", which keeps it apart from a real score of 0, as in
        // "lost 1/12/ 0".
        Calls.push_back(std::string(success ? "won " : "lost ") + world + "/" + level + "/" + sublevel + " " +
                        (score ? std::to_string(*score) : "-"));
    }
    void LogLevelUp(std::int32_t) override {}
    void LogEarnVirtualCurrency(const std::string&, std::int32_t, const std::string&,
                                const std::string&) override
    {
    }
    void LogSpendVirtualCurrency(const std::string&, std::int32_t, const std::string&,
                                 const std::string&) override
    {
    }
    void LogTutorialBegin() override {}
    void LogTutorialComplete() override {}
};

class GameAnalyticsTest : public ::testing::Test
{
protected:
    // The member initialisers have run by now, so m_log already exists when it is handed over and
    // the preference store is already in place.
    GameAnalyticsTest() { Analytics::Setup(Keel::Analytics::Consent::Agree, {m_log}, nullptr); }
    ~GameAnalyticsTest() override { Analytics::Reset(); }

    Engine::ScopedPreferenceStore m_store;
    std::shared_ptr<CallLog> m_log = std::make_shared<CallLog>();
};

// Variant indices: 0 int32, 1 int64, 2 float, 3 double, 4 bool, 5 text.
TEST_F(GameAnalyticsTest, TheLevelScreensReportsReachTheEnginesAsTheirEvents)
{
    // No sublevel is given, so the recorded text ends in a bare slash: "start 1/12/".
    GameAnalytics::LogLevelStart("1", "12");
    GameAnalytics::LogLevelEnd(false, "1", "12", 0);
    GameAnalytics::LogEvent(SW::Controllers::Game::PerkPresenter::MakeBoosterUseReport(
        SW::Models::Game::Booster::A, "v1-0012", 12, "1", true));
    SW::Controllers::Game::PerkUseReport report;
    report.Name = "cancel_game";
    report.Parameters = {{"gameplay", "Main"}, {"big", 5000000000LL}, {"ratio", 0.5}, {"list", {1, 2}}};
    GameAnalytics::LogEvent(report);
    // LogAppRating is given no rank, yet its event must carry rank=2, so the player is moved on
    // one level first. This step adds no line of its own to the expected list.
    SW::Appendix::Player::ReachNextLevel();
    GameAnalytics::LogAppRating(SW::Appendix::Rating::Like);
    EXPECT_EQ(m_log->Calls,
              (std::vector<std::string>{
                  "start 1/12/",
                  "lost 1/12/ 0",
                  "use_booster_a gameplay=Main:5 infinite=True:4 levelId=v1-0012:5 rank=12:0 version=1:5",
                  "cancel_game big=5000000000:1 gameplay=Main:5 list=[1,2]:5 ratio=0.5:3",
                  "app_rating_like rank=2:0 version=1:5",
              }));
}

} // namespace
