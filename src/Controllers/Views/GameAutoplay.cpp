/*
 * Plays the game through scripted pointer taps: each Update looks at what is on screen and makes
 * at most one tap. Popups and reward overlays come first, then a running game, then the home
 * screen. Events from GameView create and drop the bot that picks items, and turn each finished
 * game into a LevelReport. Beside this, the books record the balances at the start and the
 * wallet's later movements, which Audit compares with the current state. Every tap ends in Tap,
 * which also sets the earliest time of the next one.
 */
#include "Controllers/Views/GameAutoplay.hpp"

#include "Controllers/Game/ItemProp.hpp"
#include "Controllers/Game/PickingDetector.hpp"
#include "Controllers/Game/PlaygroundManager.hpp"
#include "Controllers/Views/AppRatingPopup.hpp"
#include "Controllers/Views/BoosterPopup.hpp"
#include "Controllers/Views/CoinChallengePopup.hpp"
#include "Controllers/Views/DailyGiftPopup.hpp"
#include "Controllers/Views/GameLosePopup.hpp"
#include "Controllers/Views/GameView.hpp"
#include "Controllers/Views/GameWinPopup.hpp"
#include "Controllers/Views/HomeView.hpp"
#include "Controllers/Views/LevelChestPopup.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Controllers/Views/OutOfLifePopup.hpp"
#include "Controllers/Views/PausePopup.hpp"
#include "Controllers/Views/PerkBuyPopup.hpp"
#include "Controllers/Views/PrivacyPopup.hpp"
#include "Controllers/Views/StarChestPopup.hpp"
#include "Controllers/Views/WeeklyChallengeIntroPopup.hpp"
#include "Controllers/Views/WeeklyChallengePopup.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/EventSystem.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Features/Chests/LevelChestLedger.hpp"
#include "Features/Chests/StarChestLedger.hpp"
#include "Features/DailyGift/DailyGiftLedger.hpp"
#include "Features/Economy/CurrencyExtensions.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"
#include "Framework/UI/UIManager.hpp"
#include "Models/Game/JokerExtensions.hpp"
#include "Models/Game/WalletCurrency.hpp"
#include "UI/ActionPopup.hpp"
#include "UI/DailyGiftButton.hpp"
#include "UI/GameplayTutorialOverlay.hpp"
#include "UI/JokerButton.hpp"
#include "UI/MissionBadge.hpp"
#include "UI/NavigationBar.hpp"
#include "UI/NavigationBarButton.hpp"
#include "UI/Rewards/RewardOverlay.hpp"
#include "UI/Rewards/WeeklyRewardOverlay.hpp"
#include "UI/TutorialOverlay.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace SW::Controllers::Views
{
using namespace Models::Game;
using Controllers::Game::ItemProp;
using Controllers::Game::PlaygroundManager;
using Norva::Features::Economy::Wallet;
using Norva::UI::UIManager;

namespace
{
// Gives the view only while it is open and not on its way out, so a closing popup counts as gone
// and is not tapped again. Null also stands for a missing view manager, an unknown id or a view of
// another type.
template <typename T> T* OpenedView(const char* id)
{
    UIManager* ui = UIManager::Instance();
    Norva::UI::UIView* view = ui != nullptr ? ui->GetView(id) : nullptr;
    if (view == nullptr || !view->IsOpened() || view->IsClosing())
        return nullptr;
    return dynamic_cast<T*>(view);
}

const char* ResultWord(GameplayStopReason reason)
{
    switch (reason)
    {
    case GameplayStopReason::LevelSuccess:
        return "won";
    case GameplayStopReason::LevelFailure_Timeup:
        return "lost (time up)";
    case GameplayStopReason::LevelFailure_FullStorage:
        return "lost (bar full)";
    case GameplayStopReason::UserCancellation:
        return "given up";
    }
    return "stopped";
}
} // namespace

std::string GameAutoplay::Describe(const LevelReport& report)
{
    // Catch-ups and jokers are named only when there were some. Rank 3, won, 1 star, 51.6 seconds,
    // 2 catch-ups and no jokers reads "Level 3: won, 1 star, 52 s, 2 catch-ups".
    std::ostringstream out;
    out << "Level " << report.Rank << ": " << ResultWord(report.Reason) << ", " << report.Stars
        << (report.Stars == 1 ? " star, " : " stars, ") << static_cast<long>(std::lround(report.Seconds))
        << " s";
    if (report.Catchups > 0)
        out << ", " << report.Catchups << (report.Catchups == 1 ? " catch-up" : " catch-ups");
    if (report.Jokers > 0)
        out << ", " << report.Jokers << (report.Jokers == 1 ? " joker" : " jokers");
    return out.str();
}

std::string GameAutoplay::Summarize(const std::vector<LevelReport>& reports)
{
    // Whatever was not won counts as lost, a level given up included. Seconds are rounded after
    // adding, so two levels of 10.4 s give 21 s here although each one's own line says 10 s.
    int won = 0;
    long stars = 0;
    double seconds = 0;
    for (const LevelReport& r : reports)
    {
        won += r.Reason == GameplayStopReason::LevelSuccess ? 1 : 0;
        stars += r.Stars;
        seconds += r.Seconds;
    }
    std::ostringstream out;
    out << "Autoplay: " << reports.size() << (reports.size() == 1 ? " level, " : " levels, ") << won
        << " won, " << (static_cast<int>(reports.size()) - won) << " lost, " << stars << " stars, "
        << static_cast<long>(std::lround(seconds)) << " s";
    return out.str();
}

double GameAutoplay::IdleSeconds() const
{
    // The mark is moved by enabling, by a game's start and end, and by each tap. Waiting for
    // something does not move it, so the value grows while the bot has nothing to tap.
    return Engine::Time::UnscaledTime() - m_lastProgressTime;
}

void GameAutoplay::OnEnable()
{
    m_lastProgressTime = Engine::Time::UnscaledTime();
    m_tokens.clear();
    m_tokens.push_back(GameView::OnGameStarted.Subscribe(
        [this](GameView& view)
        {
            if (view.Gameplay() == nullptr)
                return;
            m_bot = std::make_unique<Controllers::Game::GameplayBot>(
                *view.Gameplay(), view.Gameplay()->PlaygroundItems(), m_strategy);
            // A level's length is measured in game time, whereas the pace of taps and the idle
            // time use unscaled time. The two counters below start over with each game, since
            // m_maxCatchups and m_maxJokers are limits per game.
            m_gameStartTime = Engine::Time::GameTime();
            m_gameCatchups = 0;
            m_gameJokers = 0;
            m_lastProgressTime = Engine::Time::UnscaledTime();
        }));
    m_tokens.push_back(GameView::OnGameEnded.Subscribe(
        [this](const GameResult& results)
        {
            LevelReport report;
            report.Rank = results.Params.Rank;
            report.Reason = results.Reason;
            report.Stars = results.Outcome.Stars;
            report.Seconds = Engine::Time::GameTime() - m_gameStartTime;
            // Catch-ups come from the game's own result, jokers from the bot's count of its taps.
            report.Catchups = static_cast<std::int32_t>(results.Outcome.Catchups.size());
            report.Jokers = m_gameJokers;
            // The report is stored before OnLevelPlayed is raised, so a listener that asks IsDone
            // or Reports already finds this level included.
            m_reports.push_back(report);
            // Without a bot ActInGame does nothing, so the board is left alone until the next game
            // starts.
            m_bot.reset();
            m_lastProgressTime = Engine::Time::UnscaledTime();
            OnLevelPlayed(report);
        }));
}

// Takes the starting balances and ledger positions, then listens for what moves the wallet.
// Setting Open keeps Update from calling this again, which would wipe the counts gathered so far.
void GameAutoplay::OpenBooks()
{
    using Norva::Features::Economy::Currency;
    using Norva::Features::Economy::CurrencyExtensions;
    using namespace Norva::Features::Metagameplay;
    m_books = {};
    m_books.Open = true;
    // Lives come and go with their own clock; these only move by credits and debits.
    for (Currency currency : {Currency::Coins, Currency::Jokers_A, Currency::Jokers_B, Currency::Jokers_C,
                              Currency::Jokers_D, Currency::Boosters_A, Currency::Boosters_B})
        m_books.Start[CurrencyExtensions::ID(currency)] = Wallet::GetBalance(currency);
    // The ledgers hold running positions, so Audit works with the difference: a rank of 4 here and
    // 6 later means two chests claimed during the run.
    m_books.LevelChests = LevelChestLedger::GetCurrentState().Rank;
    m_books.StarChests = StarChestLedger::GetCurrentState().Rank;
    m_books.DailyDays = DailyGiftLedger::GetCurrentState().ClaimedDays;
    m_books.WeeklySteps = WeeklyChallengeLedger::GetCurrentState().Rank;
    m_bookTokens.clear();
    m_bookTokens.push_back(Wallet::OnAnalyticsCurrencyCredited.Subscribe(
        [this](const std::string& id, std::int32_t amount, const std::string&, const std::string&)
        {
            // A currency that is not in Start is added up and counted too, but Audit compares only
            // the ids in Start. The number of credits it prints can therefore include movements it
            // did not check.
            m_books.Credited[id] += amount;
            ++m_books.Credits;
        }));
    m_bookTokens.push_back(Wallet::OnAnalyticsCurrencyDebited.Subscribe(
        [this](const std::string& id, std::int32_t amount, const std::string&, const std::string&)
        {
            m_books.Debited[id] += amount;
            ++m_books.Debits;
        }));
}

// Checks each tracked balance against start plus credits minus debits, then the ledgers' progress
// against the labels collected from reward overlays. It changes no state and may be called in the
// middle of a run, but each call logs its differences again.
std::string GameAutoplay::Audit() const
{
    using Norva::Features::Economy::Currency;
    using Norva::Features::Economy::CurrencyExtensions;
    using namespace Norva::Features::Metagameplay;
    if (!m_books.Open)
        return "Audit: the game's scene never ran";
    std::vector<std::string> faults;
    for (const auto& [id, start] : m_books.Start)
    {
        // The books are keyed by id while the wallet is asked by Currency, so the id is looked up
        // again. This list must match the one in OpenBooks: a currency missing here would be taken
        // as a balance of 0 and reported as a difference.
        std::optional<Currency> currency;
        for (Currency c : {Currency::Coins, Currency::Jokers_A, Currency::Jokers_B, Currency::Jokers_C,
                           Currency::Jokers_D, Currency::Boosters_A, Currency::Boosters_B})
            if (CurrencyExtensions::ID(c) == id)
                currency = c;
        const auto credited = m_books.Credited.count(id) ? m_books.Credited.at(id) : 0;
        const auto debited = m_books.Debited.count(id) ? m_books.Debited.at(id) : 0;
        // With 100 at the start, 50 credited and 30 debited the wallet should hold 120; a balance
        // of 110 is reported.
        const std::int64_t expected = start + credited - debited;
        const std::int64_t held = currency ? Wallet::GetBalance(*currency) : 0;
        if (held != expected)
            faults.push_back(
                Engine::Format("the wallet holds {0} {1}, its books say {2}", held, id, expected));
    }
    const auto collected = [this](std::string_view prefix)
    {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "begins with" test. A label that has the prefix further in is not counted.
        return static_cast<std::int32_t>(std::count_if(m_collected.begin(), m_collected.end(),
                                                       [prefix](const std::string& label)
                                                       { return label.rfind(prefix, 0) == 0; }));
    };
    const std::int32_t levelChests = LevelChestLedger::GetCurrentState().Rank - m_books.LevelChests;
    const std::int32_t starChests = StarChestLedger::GetCurrentState().Rank - m_books.StarChests;
    // Unlike the chest ranks, this is expected to go below zero at times: 5 claimed days at the
    // start and 1 now gives -4, and the check on it is then skipped.
    const std::int32_t dailyDays = DailyGiftLedger::GetCurrentState().ClaimedDays - m_books.DailyDays;
    if (levelChests != collected("levelchest"))
        faults.push_back(
            Engine::Format("{0} level chests claimed, {1} collected", levelChests, collected("levelchest")));
    if (starChests != collected("starchest"))
        faults.push_back(
            Engine::Format("{0} star chests claimed, {1} collected", starChests, collected("starchest")));
    // A broken streak starts the count over; otherwise each claimed day was collected.
    if (dailyDays >= 0 && dailyDays != collected("daily_D"))
        faults.push_back(
            Engine::Format("{0} daily gifts claimed, {1} collected", dailyDays, collected("daily_D")));
    for (const std::string& fault : faults)
        Engine::Log::Warning(Engine::LogTag::SW, "autoplay: " + fault);
    // Coin steps and weekly steps are only printed, not compared with anything, so they never
    // cause a warning.
    std::ostringstream out;
    out << "Audit: " << (faults.empty() ? "the wallet matches its " : "the books differ, see the warnings; ")
        << m_books.Credits << " credits and " << m_books.Debits << " debits; collected " << levelChests
        << " level chests, " << starChests << " star chests, " << collected("daily_D") << " daily gifts, "
        << collected("coinchallenge") << " coin steps; "
        << WeeklyChallengeLedger::GetCurrentState().Rank - m_books.WeeklySteps << " weekly steps paid";
    return out.str();
}

void GameAutoplay::OnDisable()
{
    // The book tokens, the books and the reports stay, so wallet movements are still recorded
    // while the bot is off. Switched on again in mid-game, it has no bot for that game and waits
    // for the next start.
    m_tokens.clear();
    m_bot.reset();
}

void GameAutoplay::Update()
{
    // The presence of the view manager is the sign that the game's scene runs. This comes before
    // any action in that scene, so that the first reward the bot claims is already in the books.
    if (!m_books.Open && UIManager::Instance() != nullptr)
        OpenBooks();
    // A new tap waits until the scripted press and release of the last one has played out. Once
    // the wanted number of levels is reached the bot stops at once, so the last level's closing
    // popup stays on screen.
    if (IsDone() || !Engine::Input::ScriptFinished())
        return;
    const double now = Engine::Time::UnscaledTime();
    // With the default interval of 0.25, a tap made at 10.0 s allows the next from 10.25 s on.
    if (now < m_nextActionTime)
        return;
    // True means that something lies over the screen, even if it was not tapped this time, so the
    // view below must not be played.
    if (ActOnPopups())
        return;
    if (GameView* view = OpenedView<GameView>(GameView::CT_VIEW_ID))
        ActInGame(*view);
    else if (MainView* main = OpenedView<MainView>(MainView::CT_VIEW_ID))
        (void)ActAtHome(*main);
}

// OpenedView tells that a view is there, this tells that it can be tapped. Callers that find the
// first without the second wait, and still claim the frame so that nothing below is touched.
bool GameAutoplay::IsReady(const char* viewId)
{
    UIManager* ui = UIManager::Instance();
    Norva::UI::UIView* view = ui != nullptr ? ui->GetView(viewId) : nullptr;
    // A popup takes input once it has faded in.
    return view != nullptr && view->IsOpened() && !view->IsClosing() && view->Group() != nullptr &&
           view->Group()->Interactable;
}

// Deals with the first popup found, in a fixed order with rewards at the front. True is returned
// while one is open, tapped or not; false lets Update go on to the game or the home screen.
bool GameAutoplay::ActOnPopups()
{
    // The start-up scene has no view manager; its consent popup is answered as a player would.
    if (UIManager::Instance() == nullptr)
    {
        auto* privacy = Engine::SceneManager::FindObjectOfType<PrivacyPopup>();
        if (privacy == nullptr || !privacy->IsOpened() || privacy->IsClosing())
            return false;
        if (privacy->Group() != nullptr && privacy->Group()->Interactable)
            TapButton(privacy->m_acceptButton);
        return true;
    }
    if (ActOnRewards() || ActOnMetagamePopups())
        return true;
    if (OpenedView<GameWinPopup>(GameWinPopup::CT_VIEW_ID) != nullptr)
    {
        if (IsReady(GameWinPopup::CT_VIEW_ID))
            TapButton(OpenedView<GameWinPopup>(GameWinPopup::CT_VIEW_ID)->m_actionButton);
        return true;
    }
    if (auto* lose = OpenedView<GameLosePopup>(GameLosePopup::CT_VIEW_ID))
    {
        if (!IsReady(GameLosePopup::CT_VIEW_ID))
            return true;
        // A player buys a catch-up or two while the coins last, then gives the level up.
        const bool buy = lose->CurrentState() != GameLosePopup::State::GameOver &&
                         m_gameCatchups < m_maxCatchups &&
                         Wallet::HasEnough(lose->Price(), WalletCurrency::Coins);
        // With the default limit of 2, the third failure in one game is answered with the close
        // button even if the coins would do. The GameOver state offers the bot nothing to buy, so
        // it closes that as well.
        if (buy)
        {
            ++m_gameCatchups;
            TapButton(lose->m_actionButton);
        }
        else
        {
            TapButton(lose->m_closeButton);
        }
        return true;
    }
    if (auto* perk = OpenedView<PerkBuyPopup>(PerkBuyPopup::CT_VIEW_ID))
    {
        // The bot never buys perks; it closes the offer, and the game below can go on.
        if (IsReady(PerkBuyPopup::CT_VIEW_ID))
            TapButton(perk->m_closeButton);
        return true;
    }
    if (auto* pause = OpenedView<PausePopup>(PausePopup::CT_VIEW_ID))
    {
        if (IsReady(PausePopup::CT_VIEW_ID))
            TapButton(pause->m_resumeButton);
        return true;
    }
    if (auto* boosters = OpenedView<BoosterPopup>(BoosterPopup::CT_VIEW_ID))
    {
        // A player reads what the popup shows a moment after it opened, and taps what it points at.
        if (!IsReady(BoosterPopup::CT_VIEW_ID) || boosters->AreEventsScheduled())
            return true;
        // A pending tutorial takes precedence over the play button: until it is shown and has a
        // target the bot waits, then it taps that target.
        if (SW::UI::TutorialOverlay* tutorial = boosters->PendingTutorial())
        {
            if (tutorial->IsShown() && tutorial->Target() != nullptr)
                TapRect(tutorial->Target());
            return true;
        }
        TapButton(boosters->m_playButton);
        return true;
    }
    if (auto* message = OpenedView<SW::UI::ActionPopup>("p_generic"))
    {
        // The button is found by its node's name, so renaming "ActionButton" in the layout would
        // leave the bot waiting at this popup.
        if (IsReady("p_generic"))
            if (Engine::Node* action = message->GetNode()->FindDeep("ActionButton"))
                TapButton(action->GetComponent<Engine::UI::Button>());
        return true;
    }
    if (auto* rating = OpenedView<AppRatingPopup>(AppRatingPopup::CT_VIEW_ID))
    {
        // The bot has no opinion: it closes the prompt, which answers "none".
        if (IsReady(AppRatingPopup::CT_VIEW_ID))
            TapButton(rating->m_closeButton);
        return true;
    }
    if (auto* outOfLives = OpenedView<OutOfLifePopup>(OutOfLifePopup::CT_VIEW_ID))
    {
        // Coins buy the lives back; without them a player closes the popup and waits at home.
        if (IsReady(OutOfLifePopup::CT_VIEW_ID))
            TapButton(Wallet::HasEnough(outOfLives->m_refillPrice, WalletCurrency::Coins)
                          ? outOfLives->m_refillButton
                          : outOfLives->m_closeButton);
        return true;
    }
    return false;
}

// Returns true as long as an overlay exists, including the times it cannot be tapped, which keeps
// the bot from acting on what lies below it.
bool GameAutoplay::ActOnRewards()
{
    // A weekly step's reward plays by itself; a reward overlay waits for its taps.
    if (Engine::SceneManager::FindObjectOfType<SW::UI::Rewards::WeeklyRewardOverlay>() != nullptr)
        return true;
    auto* overlay = Engine::SceneManager::FindObjectOfType<SW::UI::Rewards::RewardOverlay>();
    if (overlay == nullptr)
        return false;
    if (overlay->IsClickable())
    {
        // The label is noted only in this state, while other clickable states just get the tap.
        // Audit compares these labels with the ledgers, so noting one in a further state would
        // count the same reward twice.
        if (overlay->State() == 1)
        {
            m_collected.push_back(overlay->ItemID());
            OnRewardCollected(overlay->ItemID());
        }
        TapButton(overlay->m_tapArea);
    }
    return true;
}

bool GameAutoplay::ActOnMetagamePopups()
{
    if (auto* gift = OpenedView<DailyGiftPopup>(DailyGiftPopup::CT_VIEW_ID))
    {
        // The day that is due, else the popup is closed.
        if (IsReady(DailyGiftPopup::CT_VIEW_ID))
        {
            SW::UI::DailyGiftButton* day = gift->ClaimableButton();
            TapButton(day != nullptr ? day->m_button : gift->m_closeButton);
        }
        return true;
    }
    // The information popups are read and closed.
    for (const char* id :
         {LevelChestPopup::CT_VIEW_ID, StarChestPopup::CT_VIEW_ID, CoinChallengePopup::CT_VIEW_ID,
          WeeklyChallengeIntroPopup::CT_VIEW_ID, WeeklyChallengePopup::CT_VIEW_ID})
    {
        // The popups are fetched by their common base, since all that is needed at first is
        // whether one is open; the casts below then find the button that closes it.
        auto* popup = OpenedView<Norva::UI::BasePopupView>(id);
        if (popup == nullptr)
            continue;
        if (!IsReady(id))
            return true;
        // An id added to the list above needs a cast here too. Without one the button stays null,
        // nothing is tapped and the bot waits at that popup.
        Engine::UI::Button* close = nullptr;
        if (auto* progress = dynamic_cast<ProgressPopup*>(popup))
            close = progress->m_okButton;
        else if (auto* intro = dynamic_cast<WeeklyChallengeIntroPopup*>(popup))
            close = intro->m_okButton;
        else if (auto* weekly = dynamic_cast<WeeklyChallengePopup*>(popup))
            close = weekly->m_closeButton;
        TapButton(close);
        return true;
    }
    return false;
}

// Moves to the home panel if needed, claims what is offered, then starts a level, one tap per
// call. False means it has to wait.
bool GameAutoplay::ActAtHome(MainView& main)
{
    if (!IsReady(MainView::CT_VIEW_ID) || !main.IsInteractable())
        return false;
    auto* home = dynamic_cast<HomeView*>(main.Panel(NavPanel::Home));
    if (main.OpenedPanel() != NavPanel::Home || home == nullptr)
    {
        // The buttons are indexed by the panel's enum value, so the navigation bar must keep its
        // buttons in the order of NavPanel.
        if (main.m_navbar != nullptr && !main.m_navbar->m_buttons.empty())
            TapButton(main.m_navbar->m_buttons[static_cast<std::size_t>(NavPanel::Home)]->m_button);
        return true;
    }
    // While the last level's results are being applied, the badges and the play button are left
    // alone.
    if (home->IsApplyingResults() || home->Group() == nullptr || !home->Group()->Interactable)
        return false;
    // What the home screen offers is claimed before the next level.
    for (SW::UI::MissionBadge* badge : {home->m_dailyGiftBadge, home->m_starChestBadge,
                                        home->m_levelChestBadge, home->m_coinChallengeBadge})
        if (badge != nullptr && badge->GetNode()->ActiveInHierarchy() && badge->IsClaim())
        {
            // One badge is tapped per call, in the order of the list. The popup or reward it opens
            // is handled by later updates before the next badge gets its turn.
            TapButton(badge->m_button);
            return true;
        }
    // Out of lives, the bot makes no tap and checks again on the next update, so IdleSeconds grows
    // during the wait.
    if (!Norva::Features::Lives::LivesManager::HasLives())
        return false;
    TapButton(home->m_playButtonTap);
    return true;
}

// Tries, in this order, a tutorial's target, the item under a guiding hand, a joker and an
// ordinary item. The joker tutorial has to come before the timer check, because the clock is held
// while it is shown and the check would end the call.
bool GameAutoplay::ActInGame(GameView& view)
{
    Controllers::Game::MainGameplayController* game = view.Gameplay();
    if (game == nullptr || !game->Playing() || m_bot == nullptr)
        return false;
    // A joker's tutorial holds the clock until its joker is tapped, as it asks.
    if (SW::UI::TutorialOverlay* tutorial = view.PendingTutorial())
    {
        if (!tutorial->IsShown() || tutorial->Target() == nullptr)
            return false;
        // The target need not be a joker's button; any other target is tapped without being
        // counted. A joker used here counts towards m_maxJokers: with a limit of 3, two are left
        // for TryUseJoker.
        const auto* button = tutorial->Target()->GetNode()->GetComponent<SW::UI::JokerButton>();
        const auto currency =
            button != nullptr ? JokerExtensions::GetCurrency(button->m_joker) : std::nullopt;
        if (currency && Wallet::HasEnough(1, *currency))
            ++m_gameJokers;
        TapRect(tutorial->Target());
        return true;
    }
    // Between the start routine and the stop, with nothing left to present, as a player waits for
    // the last move to land.
    if (!view.IsTimerRunning() || view.IsTimerPaused() || !view.IsEventQueueIdle())
        return false;
    // A hand on the board shows what to tap (the first level, a new powerball).
    for (SW::UI::GameplayTutorialOverlay* guide : {view.PowerballTutorial(), view.GameplayTutorial()})
        if (guide != nullptr && TryTapHand(view, *guide))
            return true;
    if (TryUseJoker(view))
        return true;
    return TryTapItem(view);
}

bool GameAutoplay::TryTapHand(GameView& view, const SW::UI::GameplayTutorialOverlay& guide)
{
    PlaygroundManager* field = PlaygroundManager::Instance();
    if (!guide.IsShown() || guide.IsHandMoving() || guide.m_handGroup == nullptr || field == nullptr ||
        field->Detector() == nullptr)
        return false;
    // The hand belongs to the interface, so its position is used as a screen point directly,
    // unlike a prop's, which has to go through WorldToScreen.
    const Engine::Vector3 hand = guide.m_handGroup->GetNode()->Position();
    const Engine::Vector2 point{hand.x, hand.y};
    if (point.x < 0 || point.y < 0 || point.x >= Engine::Screen::Width() ||
        point.y >= Engine::Screen::Height())
        return false;
    // An interface element at this point would take the tap instead of the board. Returning false
    // lets the caller try its other choices.
    if (Engine::UI::EventSystem::Current() != nullptr &&
        Engine::UI::EventSystem::Current()->Raycast(point) != nullptr)
        return false;
    ItemProp* prop = field->Detector()->Pick(point);
    if (prop == nullptr || !view.Gameplay()->CanInteractWithItem(prop->Item()))
        return false;
    Tap(point);
    return true;
}

bool GameAutoplay::TryUseJoker(GameView& view)
{
    Controllers::Game::MainGameplayController& game = *view.Gameplay();
    if (m_gameJokers >= m_maxJokers)
        return false;
    // A joker is ready when its button exists and is unlocked, the wallet holds at least one, and
    // the game accepts it now. One without a currency is never ready.
    auto ready = [&](Joker joker)
    {
        SW::UI::JokerButton* button = view.JokerButtonOf(joker);
        const auto currency = JokerExtensions::GetCurrency(joker);
        return button != nullptr && !button->IsLocked() && currency && Wallet::HasEnough(1, *currency) &&
               game.CanUseJoker(joker);
    };
    // A and then B are meant for a crowded bar, D for the last 15 seconds. D also waits until no
    // freezing time is left, so two are not spent on the same seconds. If none applies the method
    // returns, so choice is always set before it is read.
    const bool crowded = game.HasStorageBarWarning();
    Joker choice;
    if (crowded && ready(Joker::A))
        choice = Joker::A;
    else if (crowded && ready(Joker::B))
        choice = Joker::B;
    else if (game.RemainingTime() <= 15 && view.TimerFreezingTime() == 0 && ready(Joker::D))
        choice = Joker::D;
    else
        return false;
    ++m_gameJokers;
    TapButton(view.JokerButtonOf(choice)->m_button);
    return true;
}

// Looks for a screen point at which a tap would really pick this item. The out parameter is
// written only on success, and false covers a missing or inactive prop as well as one that is
// fully hidden.
bool GameAutoplay::TryPickablePoint(GameView& view, const ItemPtr& item, Engine::Vector2& out) const
{
    PlaygroundManager* field = PlaygroundManager::Instance();
    ItemProp* prop = nullptr;
    if (field == nullptr || field->Detector() == nullptr || !view.TryGetProp(item, prop) ||
        !prop->GetNode()->ActiveInHierarchy())
        return false;
    const Engine::Vector2 centre = field->WorldToScreen(prop->GetNode()->Position());
    // The prop's middle first, then a ring around it: a corner may show where the middle is covered.
    static const Engine::Vector2 offsets[] = {{0, 0},   {10, 0},   {-10, 0},  {0, 10},   {0, -10},
                                              {18, 18}, {-18, 18}, {18, -18}, {-18, -18}};
    // For a middle at (100, 200) the order is (100, 200), (110, 200), (90, 200) and so on, up to
    // the corners 18 away on both axes. A point off the screen is skipped rather than ending the
    // search, so a prop at the edge can still be hit on its inner side.
    for (const Engine::Vector2& offset : offsets)
    {
        const Engine::Vector2 point{centre.x + offset.x, centre.y + offset.y};
        if (point.x < 0 || point.y < 0 || point.x >= Engine::Screen::Width() ||
            point.y >= Engine::Screen::Height())
            continue;
        if (Engine::UI::EventSystem::Current() != nullptr &&
            Engine::UI::EventSystem::Current()->Raycast(point) != nullptr)
            continue;
        // Comparing with the prop itself rules out points where another item lies in front and
        // would be picked instead.
        if (field->Detector()->Pick(point) == prop)
        {
            out = point;
            return true;
        }
    }
    return false;
}

bool GameAutoplay::TryTapItem(GameView& view)
{
    Controllers::Game::MainGameplayController& game = *view.Gameplay();
    // The bot exists here because ActInGame has checked it. It chooses from the state of the game
    // and not from what is visible, which is why the search below may settle on another item.
    const ItemPtr choice = m_bot->NextTap();
    if (!choice)
        return false;
    // The greedy choice names a type; any visible item of it will do. Failing that, the bar's types
    // and then the field's, as a player looks for what can be reached.
    std::vector<ItemType> types{choice->Type};
    // Types are kept once each, in order of preference. With X chosen, X and Y in the bar, and Y
    // and Z on the field, the list is X, Y, Z.
    for (const ItemPtr& stored : game.StorageBarItems())
        if (std::find(types.begin(), types.end(), stored->Type) == types.end())
            types.push_back(stored->Type);
    for (const auto& [type, count] : game.GetTypesByDescendingCountInPlayground())
        if (std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(type);
    const std::vector<ItemPtr> field = game.PlaygroundItems();
    Engine::Vector2 point;
    if (TryPickablePoint(view, choice, point))
    {
        Tap(point);
        return true;
    }
    // Random keeps only the chosen type, since the rest of the list would steer it towards the
    // bar's types as Greedy does.
    if (m_strategy == Controllers::Game::GameplayBot::Strategy::Random)
        types.resize(1);
    // The type is the outer loop, so any reachable item of an earlier type wins over all items of
    // a later one.
    for (ItemType type : types)
        for (const ItemPtr& item : field)
            if (item->Type == type && game.CanInteractWithItem(item) && TryPickablePoint(view, item, point))
            {
                Tap(point);
                return true;
            }
    // Specials and powerballs are always worth a tap when nothing else shows.
    for (const ItemPtr& item : field)
        if (game.CanInteractWithItem(item) && TryPickablePoint(view, item, point))
        {
            Tap(point);
            return true;
        }
    // Nothing was tapped, so the next action time has not moved and the search is repeated on the
    // next update, when falling items may have uncovered something.
    return false;
}

// A missing button is quietly passed over: no tap is counted and the idle time keeps running.
void GameAutoplay::TapButton(Engine::UI::Button* button)
{
    if (button != nullptr)
        TapRect(button->GetNode()->GetComponent<Engine::UI::RectTransform>());
}

void GameAutoplay::TapRect(const Engine::UI::RectTransform* rect)
{
    // The middle of the control is tapped, so the point follows its current place and size on
    // screen.
    if (rect != nullptr)
        Tap(rect->ScreenRect().Center());
}

void GameAutoplay::Tap(Engine::Vector2 screen)
{
    // The tap is handed to the scripted input and not to the control, so whatever lies on top at
    // that point receives it. Update holds back until the script has finished.
    Engine::Input::Scripted().Tap(screen, 1);
    ++m_taps;
    m_nextActionTime = Engine::Time::UnscaledTime() + m_actionInterval;
    m_lastProgressTime = Engine::Time::UnscaledTime();
}

} // namespace SW::Controllers::Views
