/*
 * Tests the rules of the static Analytics facade with probe engines, and the conversion of
 * analytics values to text and float. The probes of a test write into one shared journal, so the
 * order of calls across engines can be compared as a plain list. A probe gets ready only when the
 * test says so, which lets a test change the consent or reset the facade in between.
 */
#include "Analytics/Analytics.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace
{
using Keel::Analytics::Analytics;
using Keel::Analytics::AnalyticsParameters;
using Keel::Analytics::AnalyticsValue;
using Keel::Analytics::AnalyticsValues;
using Keel::Analytics::Consent;
using Keel::Analytics::IAnalyticsEngine;

// An engine that writes down what reached it, and gets ready when told: the facade's own rules
// (order, consent at readiness, exceptions) do not depend on what a service does with a call.
class ProbeEngine final : public IAnalyticsEngine
{
public:
    // The journal is held by reference and must outlive the engine.
    ProbeEngine(std::string id, std::vector<std::string>& journal) : m_id(std::move(id)), m_journal(journal)
    {
    }

    // Needs an earlier Setup, which stores the callback that is run here.
    void BecomeReady() { m_ready(m_id); }
    bool ThrowOnEvents = false;
    std::optional<Consent> LastConsent;

    std::string EngineID() const override { return m_id; }
    // Neither notes nor keeps the consent it is given, so LastConsent holds only what came through
    // SetAnalyticsConsent, and a journal starts with the calls after the set-up.
    void Setup(Consent, InitializationCallback onInitializationComplete) override
    {
        m_ready = std::move(onInitializationComplete);
    }
    void OnResume() override { Note("resume"); }
    void SetAnalyticsConsent(Consent consent) override
    {
        LastConsent = consent;
        Note("consent " + std::to_string(static_cast<int>(consent)));
    }
    void SetUserProperty(const std::string& name, const std::string& value) override
    {
        Note(name + "=" + value);
    }
    void LogEvent(const std::string& name) override
    {
        // Throws before the note, so a failed call leaves no trace in the journal. The overloads
        // with parameters do not throw.
        if (ThrowOnEvents)
            throw std::runtime_error("engine failure");
        Note(name);
    }
    // Only the name is noted; these tests do not look at parameters.
    void LogEvent(const std::string& name, const std::string&, const AnalyticsValue&) override { Note(name); }
    void LogEvent(const std::string& name, const AnalyticsParameters&) override { Note(name); }
    void LogLevelStart(std::int32_t) override { Note("start"); }
    void LogLevelEnd(std::int32_t, bool) override { Note("end"); }
    void LogLevelStart(const std::string&, const std::string&, const std::string&) override { Note("start"); }
    void LogLevelEnd(bool, const std::string&, const std::string&, const std::string&,
                     std::optional<std::int32_t>) override
    {
        Note("end");
    }
    void LogLevelUp(std::int32_t) override { Note("up"); }
    void LogEarnVirtualCurrency(const std::string&, std::int32_t, const std::string&,
                                const std::string&) override
    {
        Note("earn");
    }
    void LogSpendVirtualCurrency(const std::string&, std::int32_t, const std::string&,
                                 const std::string&) override
    {
        Note("spend");
    }
    void LogTutorialBegin() override { Note("tutorial"); }
    void LogTutorialComplete() override { Note("tutorial done"); }

private:
    void Note(const std::string& what) { m_journal.push_back(m_id + ": " + what); }

    std::string m_id;
    std::vector<std::string>& m_journal;
    InitializationCallback m_ready;
};

// The facade's state is static and would carry over into the next test, so it is reset after each
// one. The destructor's body runs before the members go, so the journal still exists while the
// facade lets go of the engines.
class AnalyticsTest : public ::testing::Test
{
protected:
    ~AnalyticsTest() override { Analytics::Reset(); }
    std::vector<std::string> m_journal;
};

// Neither probe is ever made ready, yet both get the calls: the facade does not hold calls back
// until an engine is ready.
TEST_F(AnalyticsTest, CallsGoToEveryEngineInListOrderAndAnExceptionStopsThem)
{
    auto first = std::make_shared<ProbeEngine>("first", m_journal);
    auto second = std::make_shared<ProbeEngine>("second", m_journal);
    Analytics::Setup(Consent::Agree, {first, second}, nullptr);
    Analytics::LogEvent("cancel_game");
    Analytics::SetUserProperty("locale", "de-DE");
    // The entries are grouped by call, not by engine: each call reaches both engines before the
    // next one starts.
    EXPECT_EQ(m_journal, (std::vector<std::string>{"first: cancel_game", "second: cancel_game",
                                                   "first: locale=de-DE", "second: locale=de-DE"}));
    m_journal.clear();
    first->ThrowOnEvents = true;
    // The exception must come through to the caller; the facade does not swallow it.
    EXPECT_THROW(Analytics::LogEvent("cancel_game"), std::runtime_error);
    EXPECT_TRUE(m_journal.empty()) << "the second engine was called after the first one threw";
}

TEST_F(AnalyticsTest, AnEngineThatGetsReadyLaterGetsTheConsentInForceThen)
{
    auto late = std::make_shared<ProbeEngine>("late", m_journal);
    std::vector<std::string> ready;
    Analytics::Setup(Consent::Agree, {late}, [&](const std::string& id) { ready.push_back(id); });
    // The player refuses while the engine is not ready yet.
    Analytics::SetAnalyticsConsent(Consent::Disagree);
    // The set-up was given Agree, so a consent remembered from then would be the wrong one to hand
    // over.
    late->BecomeReady();
    EXPECT_EQ(late->LastConsent, Consent::Disagree);
    EXPECT_EQ(ready, (std::vector<std::string>{"late"}));
    // Consent first, then the start-up's callback.
    EXPECT_EQ(m_journal.back(), "late: consent 1");

    // An engine of a run reset meanwhile reports to nobody.
    auto orphan = std::make_shared<ProbeEngine>("orphan", m_journal);
    Analytics::Setup(Consent::Agree, {orphan}, [&](const std::string& id) { ready.push_back(id); });
    // The reset comes between set-up and readiness. The list keeps its one entry from the first
    // engine, so a late report would make it two.
    Analytics::Reset();
    orphan->BecomeReady();
    EXPECT_EQ(ready.size(), 1u);
}

// 5000000000 does not fit 32 bits and so tests the 64-bit kind; as 9765625 * 512 it is also exact
// as a float, which lets the values be compared with plain equality. A text gives a number only if
// all of it is one, so "7.5x" and the empty text give none. 1e300 is above the largest float,
// about 3.4e38, and must give no value rather than infinity.
TEST(AnalyticsValuesTest, TextsAndFloatsOfEachKindOfValue)
{
    struct Case
    {
        AnalyticsValue Value;
        const char* Text;
        std::optional<float> Float;
    } cases[] = {
        {std::int32_t{-3}, "-3", -3.0f},
        {std::int64_t{5000000000}, "5000000000", 5.0e9f},
        {0.25f, "0.25", 0.25f},
        {1.5, "1.5", 1.5f},
        {true, "True", 1.0f},
        {false, "False", 0.0f},
        {std::string("7.5"), "7.5", 7.5f},
        {std::string("7.5x"), "7.5x", std::nullopt},
        {std::string(""), "", std::nullopt},
        {1.0e300, "1e+300", std::nullopt},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(AnalyticsValues::ToText(c.Value), c.Text);
        EXPECT_EQ(AnalyticsValues::TryToFloat(c.Value), c.Float) << c.Text;
    }
}

} // namespace
