/*
 * Turns the game's analytics calls into single JSON lines in a local journal. The public Log
 * methods only pick names and arguments; the work funnels into Design, Progression and Resource.
 * These three check the consent flag, start from the shared members that Line fills in, add their
 * own and append the dumped text. The session id is made once per engine, while the user id is
 * process-wide state read anew for each line. The result of the append is ignored, so logging does
 * not report a failed write to the caller.
 */
#include "Analytics/GameAnalyticsEngine.hpp"

#include "Engine/Core/AppVersion.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Guid.hpp"
#include "Engine/Core/Json.hpp"

namespace Keel::Analytics
{
namespace
{
// A function-local static exists from its first use, so the id can be set before an engine is
// built. The reference serves both reading and writing; a later change affects only lines written
// after it.
std::string& UserId()
{
    static std::string userId;
    return userId;
}

// Drops blank parts and closes the gap: {"w1", "", "3"} becomes {"w1", "3"}, so a position does
// not say which level part it came from. All blank gives an empty list, which Progression turns
// away.
std::vector<std::string> NonEmpty(std::initializer_list<std::string> parts)
{
    std::vector<std::string> out;
    for (const auto& part : parts)
    {
        if (!part.empty())
            out.push_back(part);
    }
    return out;
}
} // namespace

GameAnalyticsEngine::GameAnalyticsEngine(const std::filesystem::path& folder, AnalyticsJournal::Limits limits)
    : m_journal(folder, std::string(CT_JOURNAL_NAME), limits), m_session(Engine::Guid::NewGuid())
{
}

void GameAnalyticsEngine::SetCustomUserId(std::string userId)
{
    UserId() = std::move(userId);
}

std::string GameAnalyticsEngine::CustomUserId()
{
    return UserId();
}

void GameAnalyticsEngine::Setup(Consent consent, InitializationCallback onInitializationComplete)
{
    // Stored before the callback runs, so events logged from inside the callback already follow
    // this consent.
    m_submissionEnabled = IsCollectionAllowed(consent);
    if (onInitializationComplete)
        onInitializationComplete(EngineID());
}

void GameAnalyticsEngine::SetAnalyticsConsent(Consent consent)
{
    m_submissionEnabled = IsCollectionAllowed(consent);
}

void GameAnalyticsEngine::LogEvent(const std::string& eventName)
{
    Design(eventName, std::nullopt);
}

// The parameter's name is not written. A value that cannot become a number drops the whole event
// instead of logging it without a value.
void GameAnalyticsEngine::LogEvent(const std::string& eventName, const std::string&,
                                   const AnalyticsValue& value)
{
    // The service takes a design event's value as a number only.
    if (const auto number = AnalyticsValues::TryToFloat(value))
        Design(eventName, number);
}

void GameAnalyticsEngine::LogLevelStart(std::int32_t level)
{
    Progression("start", {std::to_string(level)}, std::nullopt);
}

void GameAnalyticsEngine::LogLevelEnd(std::int32_t level, bool success)
{
    Progression(success ? "complete" : "fail", {std::to_string(level)}, std::nullopt);
}

void GameAnalyticsEngine::LogLevelStart(const std::string& world, const std::string& level,
                                        const std::string& sublevel)
{
    Progression("start", NonEmpty({world, level, sublevel}), std::nullopt);
}

void GameAnalyticsEngine::LogLevelEnd(bool success, const std::string& world, const std::string& level,
                                      const std::string& sublevel, std::optional<std::int32_t> score)
{
    Progression(success ? "complete" : "fail", NonEmpty({world, level, sublevel}), score);
}

void GameAnalyticsEngine::LogLevelUp(std::int32_t level)
{
    // A float holds whole numbers exactly up to 16777216; levels beyond that may be rounded.
    Design("level_up", static_cast<float>(level));
}

void GameAnalyticsEngine::LogEarnVirtualCurrency(const std::string& virtualCurrencyName, std::int32_t amount,
                                                 const std::string& itemType, const std::string& itemId)
{
    Resource("source", virtualCurrencyName, amount, itemType, itemId);
}

void GameAnalyticsEngine::LogSpendVirtualCurrency(const std::string& virtualCurrencyName, std::int32_t amount,
                                                  const std::string& itemType, const std::string& itemId)
{
    Resource("sink", virtualCurrencyName, amount, itemType, itemId);
}

void GameAnalyticsEngine::LogTutorialBegin()
{
    Design("tutorial_begin", std::nullopt);
}

void GameAnalyticsEngine::LogTutorialComplete()
{
    Design("tutorial_complete", std::nullopt);
}

namespace
{
// The ordered JSON keeps members as inserted, so these shared ones come first in each line and the
// event's own follow.
Engine::OrderedJson Line(const std::string& session, std::string_view category)
{
    Engine::OrderedJson line;
    line["ts"] = Engine::Clock::NowUnixPrecise();
    line["session"] = session;
    line["user"] = UserId();
    line["build"] = Engine::AppVersion::Text();
    line["category"] = category;
    return line;
}

// Texts from elsewhere (item ids, currency names) may hold invalid UTF-8; the line is kept anyway.
std::string Dump(const Engine::OrderedJson& line)
{
    // An indent of -1 keeps the text on one line, and line breaks inside strings are escaped, so
    // one event stays one journal line.
    return line.dump(-1, ' ', false, Engine::OrderedJson::error_handler_t::replace);
}
} // namespace

void GameAnalyticsEngine::Design(const std::string& eventName, std::optional<float> value)
{
    if (!m_submissionEnabled)
        return;
    auto line = Line(m_session, "design");
    line["event"] = eventName;
    if (value)
        line["value"] = *value;
    (void)m_journal.Append(Dump(line));
}

void GameAnalyticsEngine::Progression(std::string_view status, const std::vector<std::string>& parts,
                                      std::optional<std::int32_t> score)
{
    // With no parts there is no level to name, so the event is dropped even when a score was
    // given.
    if (!m_submissionEnabled || parts.empty())
        return;
    auto line = Line(m_session, "progression");
    line["status"] = status;
    line["parts"] = parts;
    // Written only when given, so a missing score stays distinct from a score of 0.
    if (score)
        line["score"] = *score;
    (void)m_journal.Append(Dump(line));
}

void GameAnalyticsEngine::Resource(std::string_view flow, const std::string& currency, std::int32_t amount,
                                   const std::string& itemType, const std::string& itemId)
{
    if (!m_submissionEnabled)
        return;
    auto line = Line(m_session, "resource");
    line["flow"] = flow;
    line["currency"] = currency;
    line["amount"] = amount;
    line["itemType"] = itemType;
    line["itemId"] = itemId;
    (void)m_journal.Append(Dump(line));
}

} // namespace Keel::Analytics
