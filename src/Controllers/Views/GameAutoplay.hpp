#pragma once

// A player made of code: it plays the levels on the real screen, one pointer press and release at
// a time, so that every tap goes through the interface and the play field's picking. It does what
// the tutorials show (taps the control they point at, or the item under their hand). It picks
// items as the greedy bot does (specials first, then the bar's biggest type, then the field's most
// plentiful one), finds where that item's prop shows on screen, and taps there; it takes a joker
// or a paid catch-up when a player would, and taps its way through the end-of-level popups.
//
//   auto* bot = root->AddComponent<GameAutoplay>();
//   bot->m_levels = 3;                       // stop after three finished levels
//   bot->OnLevelPlayed.Subscribe(...);       // one report per level
//   ... run frames until bot->IsDone()

#include "Controllers/Game/GameplayBot.hpp"
#include "Engine/Core/Event.hpp"
#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Models/Game/GameResult.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine::UI
{
class Button;
class RectTransform;
} // namespace Engine::UI
namespace SW::UI
{
class GameplayTutorialOverlay;
}

namespace SW::Controllers::Views
{

class GameView;
class MainView;

class GameAutoplay : public Engine::Component
{
public:
    struct LevelReport
    {
        std::int32_t Rank = 0;
        Models::Game::GameplayStopReason Reason = Models::Game::GameplayStopReason::UserCancellation;
        std::int32_t Stars = 0;
        double Seconds = 0.0;
        std::int32_t Catchups = 0;
        std::int32_t Jokers = 0;
    };

    // Finished levels to play before IsDone (0: no limit).
    int m_levels = 0;
    // Seconds between two actions of the bot (a quick but human pace).
    float m_actionInterval = 0.25f;
    // Jokers it takes in one game at most.
    int m_maxJokers = 3;
    // Paid catch-ups it takes in one game at most.
    int m_maxCatchups = 2;
    // Greedy plays to win; Random taps anything (it fills the bar, for looking at a lost level).
    Controllers::Game::GameplayBot::Strategy m_strategy = Controllers::Game::GameplayBot::Strategy::Greedy;

    Engine::Event<const LevelReport&> OnLevelPlayed;
    // A reward the bot collected through its overlay, by the label it is credited under.
    Engine::Event<const std::string&> OnRewardCollected;

    bool IsDone() const { return m_levels > 0 && static_cast<int>(m_reports.size()) >= m_levels; }
    const std::vector<LevelReport>& Reports() const { return m_reports; }
    int Taps() const { return m_taps; }
    const std::vector<std::string>& CollectedRewards() const { return m_collected; }
    // Seconds since the bot last changed anything (a stuck run shows here).
    double IdleSeconds() const;

    // The run's books: whether the wallet holds what the credits and debits since the bot started
    // say, and whether the chests and the daily gift moved on by what it collected. One line;
    // each difference is also logged as a warning.
    std::string Audit() const;

    // One line per level: "Level 3: won, 14 stars, 52 s"; and the run's summary.
    static std::string Describe(const LevelReport& report);
    static std::string Summarize(const std::vector<LevelReport>& reports);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool ActOnPopups();
    bool ActOnRewards();
    bool ActOnMetagamePopups();
    bool ActInGame(GameView& view);
    bool ActAtHome(MainView& main);
    [[nodiscard]] bool TryUseJoker(GameView& view);
    [[nodiscard]] bool TryTapItem(GameView& view);
    [[nodiscard]] bool TryPickablePoint(GameView& view, const Models::Game::ItemPtr& item,
                                        Engine::Vector2& out) const;
    [[nodiscard]] bool TryTapHand(GameView& view, const SW::UI::GameplayTutorialOverlay& guide);
    void TapButton(Engine::UI::Button* button);
    void TapRect(const Engine::UI::RectTransform* rect);
    void Tap(Engine::Vector2 screen);
    static bool IsReady(const char* viewId);

    std::unique_ptr<Controllers::Game::GameplayBot> m_bot;
    std::vector<LevelReport> m_reports;
    double m_gameStartTime = 0.0;
    double m_nextActionTime = 0.0;
    double m_lastProgressTime = 0.0;
    int m_taps = 0;
    std::vector<std::string> m_collected;
    // The books, opened once the game's scene runs (the first balances are in place then).
    struct Books
    {
        bool Open = false;
        std::map<std::string, std::int64_t> Start, Credited, Debited; // by currency id
        int Credits = 0, Debits = 0;
        std::int32_t LevelChests = 0, StarChests = 0, DailyDays = 0, WeeklySteps = 0;
    };
    Books m_books;
    std::vector<Engine::EventToken> m_bookTokens; // kept while the bot is switched off and on
    void OpenBooks();
    int m_gameCatchups = 0;
    int m_gameJokers = 0;
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
