#pragma once

#include "Analytics/AnalyticsJournal.hpp"
#include "Analytics/IAnalyticsEngine.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Keel::Analytics
{

// The design, progression and resource events of the game, as one JSON line each in a journal
// turning over by size ("game_analytics.jsonl" in the folder it is given). Ready at once; writes
// nothing while the consent is Disagree.
//
// A line: {"ts": unix seconds, "session": id of this run, "user": the custom user id, "build": the app
// version, "category": "design" | "progression" | "resource", then the event's own members:
//   design       "event" and, when given, "value" (a float)
//   progression  "status" ("start", "complete" or "fail"), "parts" (one to three texts), "score"
//   resource     "flow" ("source" or "sink"), "currency", "amount", "itemType", "itemId"}
class GameAnalyticsEngine final : public IAnalyticsEngine
{
public:
    static constexpr std::string_view CT_ENGINE_ID = "game_analytics";
    static constexpr std::string_view CT_JOURNAL_NAME = "game_analytics";

    explicit GameAnalyticsEngine(const std::filesystem::path& folder,
                                 AnalyticsJournal::Limits limits = AnalyticsJournal::Limits{});

    // The service's custom user id, set before the engine is built (start-up).
    static void SetCustomUserId(std::string userId);
    static std::string CustomUserId();

    bool IsSubmissionEnabled() const { return m_submissionEnabled; }
    const AnalyticsJournal& Journal() const { return m_journal; }

    std::string EngineID() const override { return std::string(CT_ENGINE_ID); }
    void Setup(Consent consent, InitializationCallback onInitializationComplete) override;
    void OnResume() override {}
    void SetAnalyticsConsent(Consent consent) override;
    void SetUserProperty(const std::string&, const std::string&) override {}
    void LogEvent(const std::string& eventName) override;
    void LogEvent(const std::string& eventName, const std::string& parameterName,
                  const AnalyticsValue& value) override;
    void LogEvent(const std::string&, const AnalyticsParameters&) override {}
    void LogLevelStart(std::int32_t level) override;
    void LogLevelEnd(std::int32_t level, bool success) override;
    void LogLevelStart(const std::string& world, const std::string& level,
                       const std::string& sublevel) override;
    void LogLevelEnd(bool success, const std::string& world, const std::string& level,
                     const std::string& sublevel, std::optional<std::int32_t> score) override;
    void LogLevelUp(std::int32_t level) override;
    void LogEarnVirtualCurrency(const std::string& virtualCurrencyName, std::int32_t amount,
                                const std::string& itemType, const std::string& itemId) override;
    void LogSpendVirtualCurrency(const std::string& virtualCurrencyName, std::int32_t amount,
                                 const std::string& itemType, const std::string& itemId) override;
    void LogTutorialBegin() override;
    void LogTutorialComplete() override;

private:
    void Design(const std::string& eventName, std::optional<float> value);
    void Progression(std::string_view status, const std::vector<std::string>& parts,
                     std::optional<std::int32_t> score);
    void Resource(std::string_view flow, const std::string& currency, std::int32_t amount,
                  const std::string& itemType, const std::string& itemId);

    AnalyticsJournal m_journal;
    std::string m_session;
    bool m_submissionEnabled = true;
};

} // namespace Keel::Analytics
