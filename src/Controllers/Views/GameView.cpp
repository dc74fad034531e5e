#include "Controllers/Views/GameView.hpp"

#include "Appendix/API.hpp"
#include "Appendix/AppStats.hpp"
#include "Appendix/AttributionManager.hpp"
#include "Appendix/BoosterManager.hpp"
#include "Appendix/Debugger.hpp"
#include "Appendix/Feedbacks.hpp"
#include "Appendix/LevelEndBooking.hpp"
#include "Appendix/LevelProvider.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Controllers/Game/GameAnimator.hpp"
#include "Controllers/Game/ItemProp.hpp"
#include "Controllers/Game/PlaygroundManager.hpp"
#include "Controllers/Views/GameAnalytics.hpp"
#include "Controllers/Views/GameLosePopup.hpp"
#include "Controllers/Views/GameWinPopup.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Controllers/Views/PausePopup.hpp"
#include "Controllers/Views/PerkBuyPopup.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Overloaded.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Platform/ScreenSaver.hpp"
#include "Engine/Scene/Camera.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Framework/UI/PopupOptions.hpp"
#include "Framework/UI/SafeAreaRectTransform.hpp"
#include "Framework/UI/UIManager.hpp"
#include "Models/Game/ItemManager.hpp"
#include "Models/Game/JokerExtensions.hpp"
#include "UI/ActionPopup.hpp"
#include "UI/BouncableCounter.hpp"
#include "UI/ComboBar.hpp"
#include "UI/GameTexts.hpp"
#include "UI/GameplayTutorialOverlay.hpp"
#include "UI/ItemCounterPanel.hpp"
#include "UI/JokerButton.hpp"
#include "UI/StorageBar.hpp"
#include "UI/StorageSlot.hpp"
#include "UI/TimeLabel.hpp"
#include "UI/TutorialOverlay.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

namespace SW::Controllers::Views
{
using namespace Models::Game;
using Appendix::Feedbacks;
using Appendix::Timeline;
using Controllers::Game::MainGameplayController;
using Controllers::Game::PickingDetector;
using Controllers::Game::PlaygroundManager;
using Engine::Log;
using Engine::Sequence;
using Engine::Vector3;
using Norva::Features::Economy::Wallet;
using Norva::Features::Lives::LivesManager;
using Norva::UI::UIManager;

namespace
{
// Parallel to CT_JOKER_UNLOCK_LEVELS and CT_JOKERS: one index means the same joker in the three
// arrays, so they must be reordered together.
constexpr Timeline::Feature CT_JOKER_FEATURES[4] = {Timeline::Feature::Joker_A, Timeline::Feature::Joker_B,
                                                    Timeline::Feature::Joker_C, Timeline::Feature::Joker_D};
// Handed to the buttons along with their availability; Timeline::CanUseFeature is what decides
// whether a joker may be used. The order follows the jokers, not the levels: index 1 (B) holds 7
// and index 2 (C) holds 5.
constexpr int CT_JOKER_UNLOCK_LEVELS[4] = {3, 7, 5, 9};
constexpr Joker CT_JOKERS[4] = {Joker::A, Joker::B, Joker::C, Joker::D};

struct JokerTutorial
{
    Timeline::Event Tutorial;
    Models::Game::Joker Perk;
    const char* TitleKey;
    const char* DescriptionKey;
    std::optional<int> Argument;
};
constexpr JokerTutorial CT_JOKER_TUTORIAL_TEXTS[4] = {
    {Timeline::Event::Tutorial_Joker_A, Joker::A, "tutorial.joker_A.title",
     "tutorial.joker_A.description.format", 3},
    {Timeline::Event::Tutorial_Joker_B, Joker::B, "tutorial.joker_B.title", "tutorial.joker_B.description",
     std::nullopt},
    {Timeline::Event::Tutorial_Joker_C, Joker::C, "tutorial.joker_C.title", "tutorial.joker_C.description",
     std::nullopt},
    {Timeline::Event::Tutorial_Joker_D, Joker::D, "tutorial.joker_D.title",
     "tutorial.joker_D.description.format", 10},
};

// Guards the index into the four-entry joker arrays: 0 to 3 pass, -1 and 4 do not.
bool IsValidJoker(int raw)
{
    return raw >= 0 && raw < 4;
}

// Without a UI manager, or when it knows no view of that id, the answer is false, so callers treat
// such a view as closed.
bool OpenedView(const char* id)
{
    UIManager* ui = UIManager::Instance();
    const Norva::UI::UIView* view = ui != nullptr ? ui->GetView(id) : nullptr;
    return view != nullptr && view->IsOpened();
}

// Opens a view on top of the current ones. Without a UI manager the request is dropped silently.
void OpenAdditive(const std::string& id, std::any parameters = {})
{
    if (UIManager* ui = UIManager::Instance())
        ui->OpenViewAdditive(id, std::move(parameters));
}
} // namespace

GameView::GameView()
{
    m_viewId = CT_VIEW_ID;
    // A combo lasts long at first and shortens as it grows, so that high factors take quick hands.
    m_comboFactorTimeCurve.AddKey(1.0f, 6.0f);
    // The keys pair a combo factor with the duration given to the combo bar: factor 4 gives 4.0,
    // factor 16 gives 2.5. ProcessComboFactorEvent reads the curve for factors above 1.
    m_comboFactorTimeCurve.AddKey(2.0f, 5.0f);
    m_comboFactorTimeCurve.AddKey(4.0f, 4.0f);
    m_comboFactorTimeCurve.AddKey(8.0f, 3.0f);
    m_comboFactorTimeCurve.AddKey(16.0f, 2.5f);
}

// Defined here, where the types m_gameplay and m_perks point to are complete, as destroying the
// owned objects requires.
GameView::~GameView() = default;

// Reads as false while no game is loaded, not as an error.
bool GameView::IsTutorialMode() const
{
    return m_gameplay != nullptr && m_gameplay->IsTutorial();
}

// ---------------------------------------------------------------------------------------------
// Opening, starting and cleaning up

void GameView::Open(std::any parameters)
{
    BaseView::Open(parameters);
    // Comes before the parameters are checked, so that the previous game is gone even when the new
    // request is refused.
    Cleanup();
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing, so one test covers missing and wrong parameters.
    const auto* params = std::any_cast<GameParams>(&parameters);
    if (params == nullptr || params->Gameplay != Gameplay::Main)
    {
        Log::Error("[QT4] Valid game parameters must be provided.");
        if (UIManager* ui = UIManager::Instance())
            ui->OpenView("main");
        return;
    }
    // Gives the bar its slots for the opening animation and for the measurement below. StartGame
    // clears the bar again, which is why ProcessStartEvent repeats this call.
    if (m_storageBar != nullptr)
        m_storageBar->Setup(params->ExtraStorage);
    ResizePickingArea();
    // The game starts from the callback given to the animation. The parameters are copied into it
    // because the local ones end with this method.
    OpenAnimated(
        [this, p = *params]
        {
            // Holds the screen awake until CloseComplete releases it, across replays within the
            // same opening.
            Engine::Platform::ScreenSaver::SetKeepAwake(true);
            StartGame(p);
        });
}

// Fits the picking area between the storage bar and the strip of widgets at the top. It does
// nothing when either the area or the bar is absent.
void GameView::ResizePickingArea()
{
    if (m_pickingArea == nullptr || m_storageBar == nullptr)
        return;
    // The safe area may have changed since its last frame (the first frame of the app, a rotation).
    std::vector<Norva::UI::SafeAreaRectTransform*> safeAreas;
    GetNode()->GetComponentsInChildren(safeAreas, true);
    for (auto* safeArea : safeAreas)
        safeArea->Refresh();
    // Lays the canvases out now, so that the offsets read below belong to the refreshed safe areas
    // and not to an earlier layout.
    Engine::UI::Canvas::ForceUpdateCanvases();
    const auto* barRect = m_storageBar->GetNode()->GetComponent<Engine::UI::RectTransform>();
    if (barRect == nullptr)
        return;
    // The picking area's bottom follows the storage bar's top edge, a little lower; its top stays
    // under the lowest widget of the top strip, so that no part of the box is hidden by the HUD.
    float top = CT_PICKING_TOP_OFFSET;
    for (Engine::Component* widget : std::initializer_list<Engine::Component*>{
             m_comboBar, m_timer, m_starCounter, m_pauseButton, m_specialCounters})
    {
        const auto* rect =
            widget != nullptr ? widget->GetNode()->GetComponent<Engine::UI::RectTransform>() : nullptr;
        // Widgets anchored to the top edge count here, because their OffsetMin.y is measured from
        // that edge and grows more negative downwards. The minimum therefore keeps the lowest one:
        // of bottoms at -120 and -180, the second sets the limit, less the margin. Another anchor
        // would give an offset with a different origin, which cannot be compared.
        if (rect != nullptr && rect->AnchorMin().y >= 1.0f)
            top = std::min(top, rect->OffsetMin().y - CT_PICKING_TOP_MARGIN);
    }
    m_pickingArea->SetOffsetMin({0.0f, barRect->OffsetMax().y - CT_PICKING_BOTTOM_MARGIN});
    m_pickingArea->SetOffsetMax({0.0f, top});
    // Applies the new offsets at once, so that code running straight after this method, such as
    // the box resizing in ProcessStartEvent, does not meet the old layout.
    Engine::UI::Canvas::ForceUpdateCanvases();
}

void GameView::CloseComplete()
{
    // Also advances the generation, so a level still being loaded is ignored when it arrives after
    // the view has closed.
    Cleanup();
    ShowLoading(false);
    Engine::Platform::ScreenSaver::SetKeepAwake(false);
    BaseView::CloseComplete();
}

void GameView::ShowLoading(bool show)
{
    if (m_loadingOverlay != nullptr)
        m_loadingOverlay->SetActive(show);
}

// Begins a game from a clean view. What needs the level itself happens in the callback, which may
// run after the player has left or asked for another game.
void GameView::StartGame(GameParams params)
{
    Cleanup();
    m_gameParams = std::move(params);
    ShowLoading(true);
    // Must be read after Cleanup, which advances it. If this load holds 5 and a retry moves the
    // counter to 6, the late answer to the first load still carries 5 and is dropped.
    const std::uint64_t generation = m_gameGeneration;
    // A weak reference lets the callback find out whether the view's node still exists without
    // keeping it alive.
    std::weak_ptr<Engine::Node> self = GetNode()->WeakFromThis();
    Appendix::LevelProvider::Instance().GetLevel(
        params, true, true,
        [this, self, generation, params](const std::optional<Level>& level,
                                         std::optional<Appendix::LevelProvider::Error> error)
        {
            const auto node = self.lock();
            // The node is tested first: the later conditions read members through this, which is
            // valid only while the node lives.
            if (!node || node->IsDestroyed() || !IsActiveAndEnabled() || generation != m_gameGeneration)
                return;
            if (!level)
            {
                Log::Warning("[QT4] An error occured during start game. Level params cannot be generated for "
                             "this generation.");
                Cleanup();
                // The popup's answer comes back through OnActionPopupActionTriggered, which loads
                // again, or OnActionPopupCloseTriggered, which leaves the view.
                if (error)
                    DisplayErrorPopup();
                return;
            }
            ShowLoading(false);
            // Kept for the usage reports, which need its ID and rank. Cleanup does not clear it,
            // so the reports test for its presence and not for a running game.
            m_level = *level;
            m_gameplay = std::make_unique<MainGameplayController>(params, *level);
            // Subscribed before StartGame so that no event raised during the start is missed.
            m_gameplayToken = m_gameplay->OnGameplayEventEnqueued.Subscribe(
                [this](const IGameplayEvent& event) { OnGameplayEventEnqueued(event); });
            m_gameplay->StartGame();
            LivesManager::StartPledge();
            // Announced once the controller has started, so listeners receive a view whose game
            // exists.
            OnGameStarted(*this);
        });
}

void GameView::Cleanup()
{
    ++m_gameGeneration;
    m_perkBuyHoldsGame = false;
    StopTimer(true);
    StopEventLoop();
    m_eventQueue.clear();
    ToggleFreezeEffect(false);
    if (m_timer != nullptr)
        m_timer->Clear();
    if (m_comboBar != nullptr)
        m_comboBar->Clear();
    if (m_storageBar != nullptr)
        m_storageBar->Clear();
    if (m_starCounter != nullptr)
        m_starCounter->RefreshCount(0, false);
    if (m_specialCounters != nullptr)
        m_specialCounters->Clear();
    SetupJokerButtons();
    if (PlaygroundManager* field = PlaygroundManager::Instance())
    {
        field->StopForGame();
        field->ClearAllItems();
    }
    m_propsByItem.clear();
    m_gameplayTutorialMoves.clear();
    m_focusedItemProp = nullptr;
    ClosePendingGameplayTutorialIfNeeded();
    ClosePendingPowerballTutorialIfNeeded();
    // A joker tutorial left open by a game that ended under it would hold the next game's clock.
    ClosePendingTutorialIfNeeded();
    if (m_gameplay != nullptr)
    {
        m_gameplayToken.Reset();
        m_gameplay.reset();
    }
}

// ---------------------------------------------------------------------------------------------
// Enable / disable

void GameView::OnEnable()
{
    BaseView::OnEnable();
    // Dropping older tokens first keeps a repeated enable from leaving two handlers on one event,
    // which would, for example, collect or resume twice.
    m_tokens.clear();
    m_tokens.push_back(PlaygroundManager::OnPickingDetectorUpdated.Subscribe(
        [this](PickingDetector::State state, ItemProp* prop) { OnPickingDetectorUpdated(state, prop); }));
    m_tokens.push_back(PerkBuyPopup::OnPopupClosed.Subscribe([this] { OnPerkBuyPopupClosed(); }));
    // The action travels as an int and is compared with PausePopup::ActionType again in the
    // handler.
    m_tokens.push_back(PausePopup::OnActionRequested.Subscribe(
        [this](PausePopup::ActionType action) { OnPausePopupActionRequested(static_cast<int>(action)); }));
    m_tokens.push_back(GameLosePopup::OnExitRequested.Subscribe([this](const GameResult& results)
                                                                { OnGameLosePopupExitRequested(results); }));
    m_tokens.push_back(
        GameLosePopup::OnReplayRequested.Subscribe([this](const GameResult& results, const GameParams& params)
                                                   { OnGameLosePopupReplayRequested(results, params); }));
    m_tokens.push_back(GameLosePopup::OnCatchupRequested.Subscribe(
        [this](Catchup catchup) { OnGameLosePopupCatchupRequested(catchup); }));
    m_tokens.push_back(SW::UI::ActionPopup::OnActionTriggered.Subscribe(
        [this](const std::string& viewID, const std::string& actionID)
        { OnActionPopupActionTriggered(viewID, actionID); }));
    m_tokens.push_back(SW::UI::ActionPopup::OnCloseTriggered.Subscribe(
        [this](const std::string& viewID, const std::string& actionID)
        { OnActionPopupCloseTriggered(viewID, actionID); }));
    if (Engine::App* app = Engine::App::Current())
        m_tokens.push_back(app->SubscribeApplicationPause([this](bool pause) { OnApplicationPause(pause); }));
    else
        Engine::Log::Error("[SW]",
                           "no App runs: the game will not pause when the app goes to the background");

    // Button clicks have their own token list, rebuilt on enable like the list above.
    m_buttonTokens.clear();
    // Each click carries the index into CT_JOKERS, not the value of the enum. Jokers without a
    // button are passed over.
    for (int i = 0; i < 4; ++i)
        if (SW::UI::JokerButton* button = JokerButtonOf(CT_JOKERS[i]);
            button != nullptr && button->m_button != nullptr)
            m_buttonTokens.push_back(
                button->m_button->OnClick.Subscribe([this, i] { OnJokerButtonClicked(i); }));
    if (m_pauseButton != nullptr)
        m_buttonTokens.push_back(m_pauseButton->OnClick.Subscribe([this] { OnPauseButtonClicked(); }));
    // Built once, on the first enable that finds both the animator and the field, and kept for
    // later enables. It works on this view, the animator and the field by reference. Until it
    // exists, ProcessPerkEvent takes its plain path.
    if (m_perks == nullptr && m_gameAnimator != nullptr && PlaygroundManager::Instance() != nullptr)
        m_perks = std::make_unique<Controllers::Game::PerkPresenter>(*this, *m_gameAnimator,
                                                                     *PlaygroundManager::Instance());
}

void GameView::OnDisable()
{
    // The popup and field events are static and outlive this view, so a disabled view must let go
    // of them. The game itself is not dropped here; Cleanup does that.
    m_tokens.clear();
    m_buttonTokens.clear();
    BaseView::OnDisable();
}

// ---------------------------------------------------------------------------------------------
// The event queue and its loop

void GameView::OnGameplayEventEnqueued(const IGameplayEvent& event)
{
    // The event is copied into the queue, since the controller may raise several in one call while
    // the presentation of an earlier one is still running.
    m_eventQueue.push_back(event);
    StartEventLoopIfNeeded();
}

void GameView::StartEventLoopIfNeeded()
{
    // A loop waiting on an empty queue still counts as running. A second one would take events
    // from the same queue and break their order.
    if (m_eventRoutine && m_eventRoutine->IsRunning())
        return;
    // The event stays queued while the view is inactive; the next event to arrive tries to start
    // the loop again.
    if (!IsActiveAndEnabled())
        return;
    m_eventLoopRunning = true;
    m_eventRoutine = StartRoutine(HandleEventLoop());
}

void GameView::StopEventLoop()
{
    m_eventLoopRunning = false;
    if (m_eventRoutine)
        m_eventRoutine->Stop();
    m_eventRoutine.reset();
    // A loop stopped in the middle of an event does not reach the line that clears this flag, so
    // it is cleared here.
    m_processing = false;
}

Engine::Routine GameView::HandleEventLoop()
{
    while (m_eventLoopRunning)
    {
        co_await Engine::Until([this] { return !m_eventQueue.empty(); });
        // The event leaves the queue before it is presented. Whatever its handler causes, such as
        // boosters used during the start, lines up behind the events already waiting.
        IGameplayEvent event = std::move(m_eventQueue.front());
        m_eventQueue.pop_front();
        m_processing = true;
        // Taken now because the event is moved into its handler below, while the name is needed
        // once more afterwards.
        const std::string_view name = GetEventName(event);
        // False announces the start of the presentation, true its end.
        OnEventPresented(name, false);
        // The next event waits until this handler returns. A handler that does not await its own
        // animation, like the one for special items, lets the next event overlap it.
        co_await ProcessEvent(std::move(event));
        OnEventPresented(name, true);
        m_processing = false;
    }
}

Engine::Routine GameView::ProcessEvent(IGameplayEvent event)
{
    // Every kind of event has its presentation: a new kind does not compile until it gets one.
    auto presentation = std::visit(
        Engine::Overloaded{
            [this](GameplayStartEvent& e) { return ProcessStartEvent(std::move(e)); },
            [this](GameplayStopEvent& e) { return ProcessStopEvent(std::move(e)); },
            [this](GameplayResumeEvent& e) { return ProcessResumeEvent(std::move(e)); },
            [this](GameplayStandardItemCollectEvent& e)
            { return ProcessStandardItemCollectEvent(std::move(e)); },
            [this](GameplaySpecialItemCollectEvent& e)
            { return ProcessSpecialItemCollectEvent(std::move(e)); },
            [this](GameplayMergeEvent& e) { return ProcessMergeEvent(std::move(e)); },
            [this](GameplayComboFactorEvent& e) { return ProcessComboFactorEvent(e); },
            [this](GameplayJokerEvent& e) { return ProcessPerkEvent(std::move(e)); },
            [this](GameplayBoosterEvent& e) { return ProcessPerkEvent(std::move(e)); },
            [this](GameplayPowerballEvent& e) { return ProcessPerkEvent(std::move(e)); },
        },
        event);
    // The visitor moves the payload into the parameter of the chosen handler, or copies it for the
    // combo event. The handler's coroutine thus owns its event for as long as it waits.
    co_await std::move(presentation);
}

// ---------------------------------------------------------------------------------------------
// Start

Engine::Routine GameView::ProcessStartEvent(GameplayStartEvent event)
{
    if (m_gameplay == nullptr)
        co_return;
    if (m_timer != nullptr)
        m_timer->SetTime(m_gameplay->RemainingTime());
    if (m_starCounter != nullptr)
        m_starCounter->RefreshCount(m_gameplay->Stars(), false);
    if (m_comboBar != nullptr)
        m_comboBar->SetComboFactor(m_gameplay->ComboFactor());
    if (m_storageBar != nullptr)
        m_storageBar->Setup(m_gameParams.ExtraStorage);
    SetupJokerButtons();
    RefreshJokerButtons();
    PlaygroundManager* field = PlaygroundManager::Instance();
    ResizePickingArea();
    if (field != nullptr)
        field->ResizeBoxContainer();

    // Shared with the pour's callback, which may run after this routine has moved on.
    auto hiddenPowerball = std::make_shared<ItemProp*>(nullptr);
    const auto& items = event.PlaygroundItems;
    const std::uint64_t generation = m_gameGeneration;
    const auto spawnStart = std::chrono::steady_clock::now();
    const double pouredBefore = field != nullptr ? field->PourMilliseconds() : 0.0;
    auto poured = [field, pouredBefore]
    { return field != nullptr ? field->PourMilliseconds() - pouredBefore : 0.0; };
    // Testers may start a tutorial level as an ordinary one.
    if (!event.TutorialMode || Appendix::Debugger::ShouldSkipTutorialLevels())
    {
        const bool tutorialA = Timeline::MustTriggerEvent(Timeline::Event::Tutorial_Powerball_A);
        const bool tutorialB = Timeline::MustTriggerEvent(Timeline::Event::Tutorial_Powerball_B);
        std::optional<ItemType> hiddenType;
        if (tutorialA || tutorialB)
            hiddenType = tutorialA ? ItemType::Powerball_A : ItemType::Powerball_B;
        // Every seed and place is drawn now, in item order, as if all were spawned at once; the
        // props themselves are poured in over the next frames.
        std::vector<PlaygroundManager::PourEntry> pour;
        pour.reserve(items.size());
        for (std::size_t i = 0; i < items.size() && field != nullptr; ++i)
        {
            const ItemPtr& item = items[i];
            ItemManager::ClassPtr itemClass;
            if (!ItemManager::Instance().TryGetClass(item->Type, itemClass) || !itemClass)
            {
                Log::Error(Engine::Format("[QT4] Item prop unexisting for type: {0}", ToString(item->Type)));
                continue;
            }
            if (!field->CanCreateProp(*itemClass))
                continue;
            const std::int32_t seed = Engine::Random::Range(0, std::numeric_limits<std::int32_t>::max());
            const auto index = static_cast<std::int32_t>(i);
            // The spawn draw wraps like the 32-bit sum it is.
            const auto spawnSeed = static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) +
                                                             static_cast<std::uint32_t>(index));
            pour.push_back({itemClass, item, field->GetRandomSpawnPosition(spawnSeed), seed, index});
        }
        if (field != nullptr)
        {
            field->Pour(std::move(pour),
                        [this, generation, hiddenType, hiddenPowerball](const ItemPtr& item, ItemProp* prop)
                        {
                            if (generation != m_gameGeneration)
                                return;
                            RecordProp(item, prop);
                            // The first powerball of the due tutorial's kind waits, hidden, for the drop
                            // below.
                            if (hiddenType && *hiddenPowerball == nullptr && item->Type == *hiddenType)
                            {
                                prop->GetNode()->SetActive(false);
                                *hiddenPowerball = prop;
                            }
                        });
        }
    }
    else if (field != nullptr)
    {
        const auto [columns, rows] = field->GetTutorialGridSize(static_cast<int>(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            const ItemPtr& item = items[i];
            ItemManager::ClassPtr itemClass;
            if (!ItemManager::Instance().TryGetClass(item->Type, itemClass) || !itemClass)
            {
                Log::Error(Engine::Format("[QT4] Item prop unexisting for type: {0}", ToString(item->Type)));
                continue;
            }
            ItemProp* prop = field->CreateProp(*itemClass);
            if (prop == nullptr)
                continue;
            prop->Setup(item);
            const int col = static_cast<int>(i) % columns;
            const int row = static_cast<int>(i) / columns;
            prop->SpawnAsTutorial(field->GetTutorialGridSpawnPosition(col, row, columns, rows, 1.0f), true,
                                  0.05f * static_cast<float>(i));
            RecordProp(item, prop);
        }
        if (IsTutorialMode())
            DisplayGameplayTutorial(items);
    }
    // This frame's own share, without the first props poured in during it (the pour counts those).
    const double startMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - spawnStart).count() -
        poured();

    // The level's clock starts from the start event: the pour runs inside the second below.
    co_await Engine::Seconds(1.0f);
    if (field != nullptr)
        co_await Engine::Until([field] { return !field->IsPouring(); });
    if (generation != m_gameGeneration || m_gameplay == nullptr)
        co_return;
    m_lastSpawnMilliseconds = startMilliseconds + poured();
    if (*hiddenPowerball != nullptr && field != nullptr)
    {
        ItemProp* powerball = *hiddenPowerball;
        powerball->GetNode()->SetActive(true);
        powerball->SpawnAsTutorial(field->GetTutorialGridSpawnPosition(0, 0, 1, 1, 2.0f), true, 0.0f,
                                   Vector3{-130.0f, 60.0f, 110.0f});
        const ItemType type = powerball->Item()->Type;
        if (DisplayPowerballTutorial(powerball))
            Timeline::MarkTriggeredEvent(type == ItemType::Powerball_B
                                             ? Timeline::Event::Tutorial_Powerball_B
                                             : Timeline::Event::Tutorial_Powerball_A);
        else
            powerball->ToggleKinematics(false); // unexplained, it joins the pile
    }

    // The boxing glove's tutorial needs an item in the bar: one is stored at once. Only a standard
    // item goes to the bar, so the draw is among those.
    if (GetNextTriggeringEvent() == Timeline::Event::Tutorial_Joker_B)
    {
        std::vector<ItemPtr> storable;
        for (const ItemPtr& item : m_gameplay->PlaygroundItems())
        {
            ItemProp* prop = nullptr;
            if (ItemManager::GetCategory(item->Type) == ItemCategory::Standard && TryGetProp(item, prop) &&
                m_gameplay->CanInteractWithItem(item))
                storable.push_back(item);
        }
        if (!storable.empty())
        {
            const int index = Engine::Random::Range(0, static_cast<int>(storable.size()));
            m_gameplay->CollectItem(storable[static_cast<std::size_t>(index)]);
            co_await Engine::Seconds(0.5f);
            if (generation != m_gameGeneration || m_gameplay == nullptr)
                co_return;
        }
    }

    TrackGameStart();

    for (Booster booster : m_gameParams.Boosters)
    {
        m_gameplay->UseBooster(booster);
        co_await Engine::Seconds(0.5f);
        if (generation != m_gameGeneration || m_gameplay == nullptr)
            co_return;
    }

    if (field != nullptr)
        field->StartForGame();
    StartTimer();
    (void)TriggerTutorialsIfNeeded();
    co_await Engine::NextFrame();
}

void GameView::RecordProp(const ItemPtr& item, ItemProp* prop)
{
    // The weak node stands beside the plain pointer so that TryGetProp can check that the prop
    // still lives. Recording the same item again replaces its earlier prop.
    m_propsByItem[item] = PropRef{prop, prop->GetNode()->WeakFromThis()};
}

// ---------------------------------------------------------------------------------------------
// Resume

Engine::Routine GameView::ProcessResumeEvent(GameplayResumeEvent event)
{
    PlaygroundManager* field = PlaygroundManager::Instance();
    // For a game that had been stopped: the stop event ended the timer coroutine and the field, so
    // both must be started again.
    auto restart = [this, field]
    {
        StartTimer();
        if (field != nullptr)
            field->StartForGame();
    };
    if (event.Catchup == Catchup::None)
    {
        // After a mere pause the timer coroutine is still there, held by this flag, so releasing
        // it is enough.
        m_timerPause = false;
    }
    else if (event.Catchup == Catchup::TimeUp && std::holds_alternative<CatchupInfo_TimeUp>(event.Infos))
    {
        co_await Sequence::Create();
        restart();
    }
    else if (event.Catchup == Catchup::FullStorage &&
             std::holds_alternative<CatchupInfo_FullStorage>(event.Infos))
    {
        const auto& info = std::get<CatchupInfo_FullStorage>(event.Infos);
        Sequence sequence = Sequence::Create();
        for (const ItemPtr& item : info.DiscardedItems)
        {
            ItemProp* prop = nullptr;
            // Brings the discarded items back from the bar to random places in the box, together
            // with the regrouping of those that stay.
            if (TryGetProp(item, prop) && field != nullptr)
                sequence.Join(prop->Tween_MoveToPlayground(field->GetRandomSpawnPosition(), 0.1f));
        }
        if (m_gameplay != nullptr)
            sequence.Join(Tween_RefreshStorageBar(m_gameplay->StorageBarItems(), 0.1f));
        const std::uint64_t generation = m_gameGeneration;
        co_await sequence;
        // The game may have been replaced during the flight, and the boosters below must not reach
        // another one.
        if (generation != m_gameGeneration || m_gameplay == nullptr)
            co_return;
        // The boosters come after the flight, when the returned items are back in the box. An
        // amount of 2 makes two separate uses, and 0 makes none.
        for (int i = 0; i < info.Booster_A_Amount; ++i)
            m_gameplay->UseBooster(Booster::A);
        restart();
    }
    else
    {
        restart();
    }
    RefreshJokerButtons();
}

// ---------------------------------------------------------------------------------------------
// Items

Engine::Routine GameView::ProcessStandardItemCollectEvent(GameplayStandardItemCollectEvent event)
{
    RefreshJokerButtons();
    Sequence sequence = Sequence::Create();
    sequence.Join(Tween_RefreshStorageBar(event.StorageBarItems, 0.1f, {event.CollectedItem}));
    ItemProp* prop = nullptr;
    Vector3 slot;
    if (TryGetProp(event.CollectedItem, prop) && TryGetSlotPosition(event.SlotIndex, slot))
    {
        // The interface is drawn over the camera's view, so the bar faces the way the camera looks.
        PlaygroundManager* field = PlaygroundManager::Instance();
        const Vector3 forward = field != nullptr && field->GetCamera() != nullptr
                                    ? field->GetCamera()->GetNode()->Forward()
                                    : Vector3{0, 0, 1};
        sequence.Join(prop->Tween_MoveToStorage(slot, forward * -1.0f, 0.1f));
        sequence.AppendCallback([slot] { Feedbacks::CollectItem(false, slot); });
    }
    co_await sequence;
    if (IsTutorialMode())
        NextMoveGameplayTutorial(event.CollectedItem);
}

Engine::Routine GameView::ProcessSpecialItemCollectEvent(GameplaySpecialItemCollectEvent event)
{
    RefreshJokerButtons();
    ItemProp* prop = nullptr;
    if (m_specialCounters != nullptr && TryGetProp(event.CollectedItem, prop))
    {
        PlaygroundManager* field = PlaygroundManager::Instance();
        // The panel's position is in screen coordinates; it has to be turned into a world position
        // before a prop can fly to it.
        const Engine::Vector3 screen = m_specialCounters->GetNode()->Position();
        const Vector3 target = field != nullptr ? field->ScreenToWorld({screen.x, screen.y}) : screen;
        Sequence sequence = Sequence::Create();
        sequence.Join(prop->Tween_MoveToPos(target, true, 0.2f));
        // Copied into locals because the sequence outlives this coroutine, and with it the event:
        // the callbacks run after the handler has returned.
        SW::UI::ItemCounterPanel* counters = m_specialCounters;
        const ItemType type = event.CollectedItem->Type;
        const std::int32_t total = event.TotalCount;
        sequence.AppendCallback(
            [counters, target, type, total]
            {
                Feedbacks::CollectItem(true, target);
                counters->SetCount(total, type);
            });
        // The item shrinks to nothing after it has been counted, and is deleted when it can no
        // longer be seen.
        sequence.Append(Engine::Tweens::Scale(prop->GetNode(), 0.0f, 0.2f));
        sequence.AppendCallback([this, prop] { DeleteItem(prop); });
        // Nobody awaits this sequence, so it is tied to the view's node instead.
        sequence.SetLink(GetNode());
    }
    // Waits one frame and not the whole flight, so that collecting special items does not hold up
    // the events behind them.
    co_await Engine::NextFrame();
}

Engine::Routine GameView::ProcessMergeEvent(GameplayMergeEvent event)
{
    RefreshJokerButtons();
    co_await AnimateMerges(event.Merges, event.StoredItems);
}

Sequence GameView::AnimateMerges(const std::vector<MergeInfo>& merges,
                                 const std::vector<ItemPtr>& storedItems)
{
    // The merges play side by side, then the stars are counted, then the remaining items close the
    // gaps in the bar.
    Sequence sequence = Sequence::Create();
    for (const MergeInfo& merge : merges)
        sequence.Join(Tween_AnimateMerge(merge, 0.1f));
    // The event may carry no merges; the counter is still refreshed then, but without the star
    // feedback.
    const bool any = !merges.empty();
    sequence.AppendCallback(
        [this, any]
        {
            if (any)
                Feedbacks::CollectStars();
            UpdateStarCounter(true);
        });
    // Uses the items stored in the event. The controller may already be further ahead than what is
    // being shown.
    sequence.Append(Tween_RefreshStorageBar(storedItems, 0.1f));
    return sequence;
}

Sequence GameView::Tween_AnimateMerge(const MergeInfo& merge, float duration)
{
    Sequence sequence = Sequence::Create();
    std::vector<ItemProp*> props;
    for (const ItemPtr& item : merge.Items)
    {
        ItemProp* prop = nullptr;
        if (TryGetProp(item, prop))
            props.push_back(prop);
    }
    // Items whose props are gone are left out. With none remaining, the early return also avoids
    // the division by zero in the average below.
    if (props.empty())
    {
        sequence.AppendCallback([] { Log::Warning("[SW] Sequence must not be empty."); });
        return sequence;
    }
    Vector3 middle;
    for (ItemProp* prop : props)
        middle = middle + prop->GetNode()->Position();
    // The meeting point is the average of the positions: props at x = 1, 2 and 6 meet at x = 3.
    middle = middle * (1.0f / static_cast<float>(props.size()));
    for (ItemProp* prop : props)
        sequence.Join(prop->Tween_Merge(middle, duration));
    // Copied because the callback runs later, when the merge it refers to may no longer exist.
    const std::int32_t stars = merge.Stars;
    sequence.AppendCallback(
        [this, props, middle, stars]
        {
            Feedbacks::MergeItems(middle, stars);
            // The props are removed after the effect, once the tween has brought them together.
            for (ItemProp* prop : props)
                DeleteItem(prop);
        });
    return sequence;
}

Sequence GameView::Tween_RefreshStorageBar(float duration)
{
    // Uses the controller's current items, unlike the overload below, which takes the list it is
    // given.
    return m_gameplay != nullptr ? Tween_RefreshStorageBar(m_gameplay->StorageBarItems(), duration)
                                 : Sequence::Create();
}

Sequence GameView::Tween_RefreshStorageBar(const std::vector<ItemPtr>& items, float duration,
                                           const std::vector<ItemPtr>& itemsToSkip)
{
    Sequence sequence = Sequence::Create();
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        // A skipped item still keeps its slot, because the index runs on: with a, b, c and b
        // skipped, a goes to slot 0 and c to slot 2.
        if (std::find(itemsToSkip.begin(), itemsToSkip.end(), items[i]) != itemsToSkip.end())
            continue;
        ItemProp* prop = nullptr;
        Vector3 slot;
        if (!TryGetProp(items[i], prop) || !TryGetSlotPosition(static_cast<int>(i), slot))
            continue;
        sequence.Join(prop->Tween_MoveToPos(slot, true, duration));
    }
    sequence.AppendCallback(
        [this]
        {
            // The warning is read when the tween ends, not when it is built. The game may be gone
            // by then, hence the test.
            if (m_storageBar != nullptr && m_gameplay != nullptr)
                m_storageBar->ToggleWarning(m_gameplay->HasStorageBarWarning(), true, 0.1f);
        });
    return sequence;
}

bool GameView::TryGetSlotPosition(int index, Vector3& out) const
{
    // Set to zero even on failure. The return value tells a missing slot from a real position at
    // the origin, which SlotWorldPosition alone cannot do.
    out = {};
    if (m_storageBar == nullptr)
        return false;
    const auto slots = m_storageBar->ActiveSlots();
    if (index < 0 || index >= static_cast<int>(slots.size()))
        return false;
    out = SlotWorldPosition(index);
    return true;
}

Vector3 GameView::SlotWorldPosition(int index) const
{
    const auto slots =
        m_storageBar != nullptr ? m_storageBar->ActiveSlots() : std::vector<SW::UI::StorageSlot*>{};
    if (index < 0 || index >= static_cast<int>(slots.size()))
        return {};
    const Vector3 screen = slots[index]->GetNode()->Position();
    PlaygroundManager* field = PlaygroundManager::Instance();
    // Without a camera nothing can be projected, so the screen position is returned as it is.
    if (field == nullptr || field->GetCamera() == nullptr)
        return screen;
    // A stored item sits over its slot, as far from the camera as makes it fill the slot, and one
    // unit nearer than the bar so that it is never hidden by its neighbours.
    const auto* rect = slots[index]->GetNode()->GetComponent<Engine::UI::RectTransform>();
    const float slotPixels = rect != nullptr ? rect->ScreenRect().width : 100.0f;
    const Engine::Vector2 centre{screen.x, screen.y};
    // Two points one slot width apart are projected at distance 1. Their gap is the world width a
    // slot covers there, and in a perspective view that width grows in proportion to the distance.
    const Vector3 a = field->ScreenToWorld(centre, 1.0f);
    const Vector3 b = field->ScreenToWorld({centre.x + std::max(1.0f, slotPixels), centre.y}, 1.0f);
    // The lower limit keeps the division below away from zero when both points coincide.
    const float worldPerUnitDistance = std::max(1e-4f, (b - a).Magnitude());
    constexpr float CT_STORED_ITEM_SIZE = 0.7f;
    // A slot covering 0.05 units at distance 1 gives 0.7 / 0.05 = 14, so the item is placed at 13.
    // With 0.01 the result of 70 is cut to 60, and the item is placed at 59. The lower bound of 2
    // keeps the final distance at 1 or more.
    const float distance = std::clamp(CT_STORED_ITEM_SIZE / worldPerUnitDistance, 2.0f, 60.0f);
    return field->ScreenToWorld(centre, distance - 1.0f);
}

bool GameView::TryGetProp(const ItemPtr& item, ItemProp*& out) const
{
    // Cleared first, so that callers find null after any failed lookup.
    out = nullptr;
    if (!item)
        return false;
    const auto it = m_propsByItem.find(item);
    if (it == m_propsByItem.end())
        return false;
    // The plain pointer is followed only after the weak node has shown that its owner still
    // exists. The entry itself may outlive the prop.
    const auto node = it->second.Node.lock();
    if (!node || node->IsDestroyed() || it->second.Prop->IsDestroyed())
        return false;
    out = it->second.Prop;
    return true;
}

void GameView::DeleteItem(ItemProp* prop)
{
    if (prop == nullptr)
        return;
    // Otherwise the next Unfocus would follow a pointer to a deleted prop.
    if (m_focusedItemProp == prop)
        m_focusedItemProp = nullptr;
    // The map is keyed by item, so the prop has to be searched for. The loop ends right after the
    // erase, which invalidates the iterator.
    for (auto it = m_propsByItem.begin(); it != m_propsByItem.end(); ++it)
        if (it->second.Prop == prop)
        {
            m_propsByItem.erase(it);
            break;
        }
    // Removing the entry first means that a lookup can no longer find the prop once its
    // destruction begins.
    if (!prop->GetNode()->IsDestroyed())
        Engine::Node::Destroy(prop->GetNode());
}

// ---------------------------------------------------------------------------------------------
// Perks and combos

Engine::Routine GameView::ProcessPerkEvent(IGameplayEvent event)
{
    if (m_perks == nullptr)
    {
        Log::Error(Engine::LogTag::SW,
                   "the game view has no animator or play field: a perk plays without its show");
        // Without the presentation the rules still hold: the freeze must reach the countdown.
        RefreshJokerButtons();
        if (auto* joker = std::get_if<GameplayJokerEvent>(&event))
            if (auto* info = std::get_if<JokerInfo_D>(&joker->Infos))
                FreezeTimer(info->FreezeTime);
        co_await Tween_RefreshStorageBar(0.1f);
        co_return;
    }
    // ProcessEvent sends jokers, boosters and powerballs here. The matching payload is moved into
    // the presenter and its show is awaited, so the event loop waits with it.
    if (auto* joker = std::get_if<GameplayJokerEvent>(&event))
        co_await m_perks->ProcessJokerEvent(std::move(*joker));
    else if (auto* booster = std::get_if<GameplayBoosterEvent>(&event))
        co_await m_perks->ProcessBoosterEvent(std::move(*booster));
    else if (auto* powerball = std::get_if<GameplayPowerballEvent>(&event))
        co_await m_perks->ProcessPowerballEvent(std::move(*powerball));
}

Engine::Routine GameView::ProcessComboFactorEvent(GameplayComboFactorEvent event)
{
    RefreshJokerButtons();
    if (m_comboBar != nullptr)
    {
        // Stays empty for a factor of 1 or less, where there is no combo to run out.
        std::optional<float> duration;
        if (event.ComboFactor > 1)
            duration = m_comboFactorTimeCurve.Evaluate(static_cast<float>(event.ComboFactor));
        // The bar receives the callback that ends the combo in the controller, so the rule follows
        // the time shown on screen. The game may already be gone when it is called.
        m_comboBar->SetComboFactor(event.ComboFactor, duration,
                                   [this]
                                   {
                                       if (m_gameplay != nullptr)
                                           m_gameplay->ResetComboFactor();
                                   });
    }
    co_await Engine::NextFrame();
}

void GameView::TrackPerkUse(Joker joker)
{
    // The usage statistic is counted in any case; the analytics report needs the level's ID and
    // rank and is left out when no level has been loaded. The overloads for boosters and
    // powerballs follow the same rule.
    Appendix::AppStats::TrackPerkUsage(joker);
    if (m_level)
        GameAnalytics::LogEvent(Controllers::Game::PerkPresenter::MakeJokerUseReport(
            joker, m_level->ID, m_level->Rank, Appendix::Player::GetContentVersion()));
}

void GameView::TrackPerkUse(Booster booster)
{
    Appendix::AppStats::TrackPerkUsage(booster);
    if (m_level)
        GameAnalytics::LogEvent(Controllers::Game::PerkPresenter::MakeBoosterUseReport(
            booster, m_level->ID, m_level->Rank, Appendix::Player::GetContentVersion(),
            Appendix::BoosterManager::IsInfiniteMode(booster)));
}

void GameView::TrackPerkUse(Powerball powerball)
{
    Appendix::AppStats::TrackPerkUsage(powerball);
    if (m_level)
        GameAnalytics::LogEvent(Controllers::Game::PerkPresenter::MakePowerballUseReport(
            powerball, m_level->ID, m_level->Rank, Appendix::Player::GetContentVersion()));
}

void GameView::UpdateStarCounter(bool bounce)
{
    if (m_starCounter != nullptr && m_gameplay != nullptr)
        m_starCounter->RefreshCount(m_gameplay->Stars(), bounce);
}

Engine::Node* GameView::StarCounter() const
{
    // Null when the view has no star counter, so callers must test it.
    return m_starCounter != nullptr ? m_starCounter->GetNode() : nullptr;
}

std::vector<ItemPtr> GameView::PlaygroundItems() const
{
    return m_gameplay != nullptr ? m_gameplay->PlaygroundItems() : std::vector<ItemPtr>{};
}

Vector3 GameView::ViewPosition() const
{
    // Interface positions are screen coordinates, while the effects move in the world. This method
    // and the two receiver positions below convert them, and return the raw position when there is
    // no field.
    PlaygroundManager* field = PlaygroundManager::Instance();
    const Vector3 centre = GetNode()->Position();
    return field != nullptr ? field->ScreenToWorld({centre.x, centre.y}) : centre;
}

Vector3 GameView::TimeLabelReceiverPosition() const
{
    PlaygroundManager* field = PlaygroundManager::Instance();
    const Vector3 screen = m_timer != nullptr ? m_timer->ParticleReceiverPosition() : Vector3{};
    return field != nullptr ? field->ScreenToWorld({screen.x, screen.y}) : screen;
}

Vector3 GameView::StorageBarReceiverPosition() const
{
    PlaygroundManager* field = PlaygroundManager::Instance();
    const Vector3 screen = m_storageBar != nullptr ? m_storageBar->ParticleReceiverPosition() : Vector3{};
    return field != nullptr ? field->ScreenToWorld({screen.x, screen.y}) : screen;
}

Engine::Node* GameView::PresentationParent() const
{
    PlaygroundManager* field = PlaygroundManager::Instance();
    // Effects are attached beside the item container, in the same part of the scene as the items.
    // The view's own node serves when there is no field or container.
    return field != nullptr && field->ItemContainer() != nullptr ? field->ItemContainer()->Parent()
                                                                 : GetNode();
}

// ---------------------------------------------------------------------------------------------
// Picking

void GameView::OnPickingDetectorUpdated(PickingDetector::State state, ItemProp* prop)
{
    if (m_gameplay == nullptr)
        return;
    switch (state)
    {
    case PickingDetector::State::Down:
        // CanInteractWithItem is asked again at every stage of a touch, because the item may have
        // stopped being available since the last one.
        if (prop != nullptr && m_gameplay->CanInteractWithItem(prop->Item()))
            Focus(prop);
        break;
    case PickingDetector::State::Move:
        // Staying on the focused item changes nothing; without this test each movement would
        // replay the focus and its sound.
        if (prop == m_focusedItemProp)
            break;
        Unfocus();
        if (prop != nullptr && m_gameplay->CanInteractWithItem(prop->Item()))
            Focus(prop);
        break;
    case PickingDetector::State::Up:
        // The focus is released first, whatever follows. The item collected is the one under the
        // finger on release, which may differ from the one first pressed.
        Unfocus();
        if (prop != nullptr && m_gameplay->CanInteractWithItem(prop->Item()))
            Collect(prop);
        break;
    }
}

void GameView::Focus(ItemProp* prop)
{
    // The caller has already checked that the prop is not null and may be touched.
    Feedbacks::PickItem();
    prop->ToggleFocus(true, true, 0.2f);
    m_focusedItemProp = prop;
}

void GameView::Unfocus()
{
    // The prop can have been destroyed while it was focused; the pointer is then just dropped.
    if (m_focusedItemProp != nullptr && !m_focusedItemProp->IsDestroyed())
        m_focusedItemProp->ToggleFocus(false, true, 0.2f);
    m_focusedItemProp = nullptr;
}

void GameView::Collect(ItemProp* prop)
{
    Feedbacks::DropItem();
    // Nothing moves here: the controller decides, and its collect event brings the flight to the
    // bar or the counter. The caller guarantees that a game exists.
    m_gameplay->CollectItem(prop->Item());
}

// ---------------------------------------------------------------------------------------------
// Jokers

SW::UI::JokerButton* GameView::JokerButtonOf(Joker joker) const
{
    // Has no default branch, so that a compiler can warn about a joker added to the enum without a
    // button. The result may be null for a button that was not set.
    switch (joker)
    {
    case Joker::A:
        return m_joker_A_Button;
    case Joker::B:
        return m_joker_B_Button;
    case Joker::C:
        return m_joker_C_Button;
    case Joker::D:
        return m_joker_D_Button;
    }
    return nullptr;
}

void GameView::SetupJokerButtons()
{
    // Tells the buttons what the player's progress allows. Whether a joker can be used at this
    // moment is the task of RefreshJokerButtons.
    for (int i = 0; i < 4; ++i)
        if (SW::UI::JokerButton* button = JokerButtonOf(CT_JOKERS[i]))
            button->ToggleAvailability(Timeline::CanUseFeature(CT_JOKER_FEATURES[i]),
                                       CT_JOKER_UNLOCK_LEVELS[i]);
}

void GameView::RefreshJokerButtons()
{
    for (int i = 0; i < 4; ++i)
    {
        SW::UI::JokerButton* button = JokerButtonOf(CT_JOKERS[i]);
        if (button == nullptr || !button->IsActiveAndEnabled())
            continue;
        button->Refresh();
        // Without a game the buttons are switched off rather than left in their last state.
        button->SetInteractable(m_gameplay != nullptr && m_gameplay->CanUseJoker(CT_JOKERS[i]));
    }
}

void GameView::OnJokerButtonClicked(int rawJoker)
{
    if (!IsValidJoker(rawJoker))
        return;
    const Joker joker = CT_JOKERS[rawJoker];
    if (!Timeline::CanUseFeature(CT_JOKER_FEATURES[rawJoker]) || m_gameplay == nullptr ||
        !m_gameplay->CanUseJoker(joker))
    {
        Feedbacks::ClickUnavailable();
        ClosePendingTutorialIfNeeded();
        return;
    }
    Feedbacks::Click();
    const auto currency = JokerExtensions::GetCurrency(joker);
    if (currency && Wallet::HasEnough(1, *currency))
    {
        if (Wallet::Debit(1, *currency, true, JokerExtensions::GetItemType(joker),
                          JokerExtensions::GetItemID(joker), true))
            UseJoker(joker);
    }
    else
    {
        m_timerPause = true;
        m_gameplay->PauseGame();
        m_perkBuyHoldsGame = true;
        OpenAdditive(PerkBuyPopup::CT_VIEW_ID, joker);
    }
    ClosePendingTutorialIfNeeded();
}

void GameView::UseJoker(Joker joker)
{
    if (m_gameplay == nullptr)
        return;
    m_gameplay->UseJoker(joker);
    RefreshJokerButtons();
}

// ---------------------------------------------------------------------------------------------
// Tutorials

bool GameView::DisplayTutorial(Timeline::Event event)
{
    const JokerTutorial* tutorial = nullptr;
    for (const JokerTutorial& candidate : CT_JOKER_TUTORIAL_TEXTS)
        if (candidate.Tutorial == event)
            tutorial = &candidate;
    if (tutorial == nullptr || m_gameplay == nullptr || !m_gameplay->CanUseJoker(tutorial->Perk))
        return false;
    if (PendingTutorial() != nullptr)
        return false;
    SW::UI::JokerButton* button = JokerButtonOf(tutorial->Perk);
    auto* target = button != nullptr ? button->GetNode()->GetComponent<Engine::UI::RectTransform>() : nullptr;
    if (m_tutorialTemplate == nullptr || target == nullptr)
    {
        Log::Error(Engine::LogTag::SW, "the game view has no tutorial overlay or joker button: the joker "
                                       "tutorial is not shown");
        return false;
    }
    auto* overlay = m_tutorialTemplate->Instantiate<SW::UI::TutorialOverlay>(GetNode());
    if (overlay == nullptr)
    {
        Log::Error(Engine::LogTag::SW, "the tutorial overlay template makes no TutorialOverlay");
        return false;
    }
    const std::string title = SW::UI::GameTexts::Get(tutorial->TitleKey);
    const std::string description =
        tutorial->Argument ? SW::UI::GameTexts::Format(tutorial->DescriptionKey, *tutorial->Argument)
                           : SW::UI::GameTexts::Get(tutorial->DescriptionKey);
    const std::uint64_t generation = m_gameGeneration;
    std::weak_ptr<Engine::Node> self = GetNode()->WeakFromThis();
    auto sameGame = [this, self, generation]
    {
        const auto node = self.lock();
        return node != nullptr && !node->IsDestroyed() && generation == m_gameGeneration;
    };
    overlay->Open(
        title, description, target, true,
        [this, sameGame]
        {
            if (sameGame())
                m_timerPause = true;
        },
        [this, sameGame, event]
        {
            Timeline::MarkTriggeredEvent(event);
            // The purchase popup the joker opened holds the game on its own until it closes.
            if (sameGame() && !m_perkBuyHoldsGame)
                m_timerPause = false;
        });
    m_pendingTutorial = RefOf(overlay);
    return true;
}

bool GameView::TriggerTutorialsIfNeeded(std::optional<Timeline::Event> event)
{
    if (event)
        return Timeline::MustTriggerEvent(*event) && DisplayTutorial(*event);
    for (Timeline::Event candidate : CT_JOKER_TUTORIALS)
        if (Timeline::MustTriggerEvent(candidate) && DisplayTutorial(candidate))
            return true;
    return false;
}

std::optional<Timeline::Event> GameView::GetNextTriggeringEvent() const
{
    for (Timeline::Event candidate : CT_JOKER_TUTORIALS)
        if (Timeline::MustTriggerEvent(candidate))
            return candidate;
    return std::nullopt;
}

void GameView::ClosePendingTutorialIfNeeded()
{
    if (SW::UI::TutorialOverlay* overlay = PendingTutorial())
        overlay->Close();
    m_pendingTutorial = {};
}

void GameView::DisplayGameplayTutorial(const std::vector<ItemPtr>& items)
{
    ClosePendingGameplayTutorialIfNeeded();
    // One type after the other, each in the order the level lists it: three taps make a merge.
    m_gameplayTutorialMoves = items;
    std::stable_sort(m_gameplayTutorialMoves.begin(), m_gameplayTutorialMoves.end(),
                     [](const ItemPtr& a, const ItemPtr& b) { return a->Type < b->Type; });
    Engine::Vector2 position;
    if (m_gameplayTutorialMoves.empty() ||
        !TryGetItemPositionInScreenspace(m_gameplayTutorialMoves.front(), position))
        return;
    if (m_gameplayTutorialTemplate == nullptr)
    {
        Log::Error(Engine::LogTag::SW,
                   "the game view has no gameplay tutorial overlay: the first level is not guided");
        return;
    }
    auto* overlay = m_gameplayTutorialTemplate->Instantiate<SW::UI::GameplayTutorialOverlay>(GetNode());
    if (overlay == nullptr)
    {
        Log::Error(Engine::LogTag::SW, "the gameplay tutorial template makes no GameplayTutorialOverlay");
        return;
    }
    overlay->Open(position, {}, {});
    m_gameplayTutorialOverlay = RefOf(overlay);
}

void GameView::NextMoveGameplayTutorial(const ItemPtr& collectedItem)
{
    std::erase(m_gameplayTutorialMoves, collectedItem);
    SW::UI::GameplayTutorialOverlay* overlay = GameplayTutorial();
    if (overlay == nullptr)
        return;
    Engine::Vector2 position;
    if (!m_gameplayTutorialMoves.empty() &&
        TryGetItemPositionInScreenspace(m_gameplayTutorialMoves.front(), position))
        overlay->NextMove(position);
    else
        ClosePendingGameplayTutorialIfNeeded();
}

void GameView::ClosePendingGameplayTutorialIfNeeded()
{
    if (SW::UI::GameplayTutorialOverlay* overlay = GameplayTutorial())
        overlay->Close();
    m_gameplayTutorialOverlay = {};
}

bool GameView::DisplayPowerballTutorial(ItemProp* prop)
{
    if (prop == nullptr || !prop->Item())
        return false;
    const char* title = nullptr;
    std::string description;
    switch (prop->Item()->Type)
    {
    case ItemType::Powerball_A:
        title = "booster.A.title";
        description = SW::UI::GameTexts::Format("tutorial.booster_A.description.format", 3);
        break;
    case ItemType::Powerball_B:
        title = "booster.B.title";
        description = SW::UI::GameTexts::Format("tutorial.booster_B.description.format", 30);
        break;
    default:
        return false;
    }
    if (m_gameplayTutorialTemplate == nullptr)
    {
        Log::Error(Engine::LogTag::SW,
                   "the game view has no gameplay tutorial overlay: the powerball is not explained");
        return false;
    }
    // It stays where it was dropped, in front of the camera, until it is tapped.
    prop->ToggleKinematics(true);
    const Engine::Vector2 position = GetItemPropPositionInScreenspace(*prop);
    auto* overlay = m_gameplayTutorialTemplate->Instantiate<SW::UI::GameplayTutorialOverlay>(GetNode());
    if (overlay == nullptr)
    {
        Log::Error(Engine::LogTag::SW, "the gameplay tutorial template makes no GameplayTutorialOverlay");
        return false;
    }
    overlay->OpenWithBubble(SW::UI::GameTexts::Get(title), description, position, {}, {});
    m_powerballTutorialOverlay = RefOf(overlay);
    return true;
}

void GameView::ClosePendingPowerballTutorialIfNeeded()
{
    if (SW::UI::GameplayTutorialOverlay* overlay = PowerballTutorial())
        overlay->Close();
    m_powerballTutorialOverlay = {};
}

bool GameView::TryGetItemPositionInScreenspace(const ItemPtr& item, Engine::Vector2& out) const
{
    out = {};
    ItemProp* prop = nullptr;
    if (!TryGetProp(item, prop))
        return false;
    out = GetItemPropPositionInScreenspace(*prop);
    return true;
}

Engine::Vector2 GameView::GetItemPropPositionInScreenspace(const ItemProp& prop) const
{
    PlaygroundManager* field = PlaygroundManager::Instance();
    const auto* rect = GetNode()->GetComponent<Engine::UI::RectTransform>();
    if (field == nullptr || rect == nullptr)
        return {};
    const Engine::Vector2 screen = field->WorldToScreen(prop.GetNode()->Position());
    // ScreenToLocal answers from the pivot; the overlays place from the middle.
    const Engine::Vector2 local = rect->ScreenToLocal(screen);
    const Engine::Vector2 size = rect->Size();
    return {local.x - (0.5f - rect->Pivot().x) * size.x, local.y - (0.5f - rect->Pivot().y) * size.y};
}

// ---------------------------------------------------------------------------------------------
// Timer

void GameView::StartTimer()
{
    // Ends an earlier countdown first; two of them would take two ticks per second.
    StopTimer(true);
    m_timerPause = false;
    if (IsActiveAndEnabled())
        m_timerRoutine = StartRoutine(HandleTimerTick());
}

void GameView::StopTimer(bool reset)
{
    m_timerRoutine.Stop();
    m_timerRoutine = {};
    m_timerPause = false;
    // Frozen seconds not yet used are discarded only on request.
    if (reset)
        m_timerFreezingTime = 0;
    if (m_timer != nullptr)
        m_timer->ToggleClockAnimation(false);
}

void GameView::FreezeTimer(std::int32_t seconds)
{
    // Freezes add up: 10 seconds granted while 4 are left make 14. The effect shows at once, while
    // HandleTimerTick begins to use the seconds after its current tick.
    m_timerFreezingTime += seconds;
    ToggleFreezeEffect(true);
}

void GameView::ToggleFreezeEffect(bool enable)
{
    // Cleanup switches the effect off without knowing whether it was on. This keeps the timer from
    // playing the thaw when there was no freeze.
    const bool wasOn = m_freezeOn;
    m_freezeOn = enable;
    if (m_timer != nullptr && (enable || wasOn))
        m_timer->ToggleFreeze(enable, true, 0.2f);
    if (m_freezeOverlay != nullptr)
        m_freezeOverlay->SetActive(enable);
    if (m_freezeSnowVFX != nullptr)
        m_freezeSnowVFX->SetActive(enable);
    if (enable)
        Feedbacks::IceFreezing();
}

void GameView::ToggleFreezePause(bool pause)
{
    // After the pause the snow comes back only if the freeze is still on.
    if (m_freezeSnowVFX != nullptr)
        m_freezeSnowVFX->SetActive(!pause && m_freezeOn);
    if (m_timer != nullptr)
        m_timer->ToggleVFXPause(pause);
}

Engine::Routine GameView::HandleTimerTick()
{
    if (m_gameplay == nullptr || m_timer == nullptr)
        co_return;
    m_timer->SetTime(m_gameplay->RemainingTime());
    m_timer->ToggleClockAnimation(true);
    while (true)
    {
        if (m_gameplay == nullptr)
            co_return;
        // Checked at the top of each pass, so the end is noticed on the pass after the last tick.
        // The controller then decides the outcome in CheckGoals, and its event carries it back
        // here.
        if (m_gameplay->RemainingTime() <= 0)
        {
            m_timer->SetTime(0);
            StopTimer(true);
            m_gameplay->CheckGoals();
            co_return;
        }
        m_timer->ToggleClockAnimation(!m_timerPause);
        // The pause flag is looked at between the one-second waits, not during them: a pause
        // raised in mid-second holds the following pass.
        co_await Engine::While([this] { return m_timerPause; });
        m_timer->ToggleClockAnimation(true);
        m_timer->SetTime(m_gameplay->RemainingTime());
        co_await Engine::Seconds(1.0f);
        // Cleanup may have removed the controller during the second just waited.
        if (m_gameplay == nullptr)
            co_return;
        m_gameplay->ConsumeRemainingTimeTick();
        bool froze = false;
        // Each pass spends a second of the freeze and no remaining time: with 3 in
        // m_timerFreezingTime, three seconds go by without a tick. Seconds added meanwhile by
        // FreezeTimer lengthen this loop.
        while (m_timerFreezingTime > 0)
        {
            froze = true;
            m_timer->ToggleClockAnimation(false);
            // Remembered so that the effects are resumed only if they were paused here.
            const bool paused = m_timerPause;
            if (paused)
                ToggleFreezePause(true);
            co_await Engine::While([this] { return m_timerPause; });
            if (paused)
                ToggleFreezePause(false);
            co_await Engine::Seconds(1.0f);
            --m_timerFreezingTime;
        }
        if (froze)
        {
            // Switched off once, after the last frozen second, and the buttons are asked again
            // because the end of the freeze may change which jokers can be used.
            ToggleFreezeEffect(false);
            RefreshJokerButtons();
        }
    }
}

void GameView::PauseGame()
{
    // The countdown is held at once. Its release takes the longer way through the controller's
    // resume event, so that it falls in line with the other events.
    m_timerPause = true;
    if (m_gameplay != nullptr)
        m_gameplay->PauseGame();
}

void GameView::ResumeGame(Catchup catchup)
{
    if (m_gameplay != nullptr)
        m_gameplay->ResumeGame(catchup);
}

void GameView::OnPauseButtonClicked()
{
    Feedbacks::Click();
    PauseGame();
    OpenAdditive(PausePopup::CT_VIEW_ID);
}

void GameView::OnApplicationPause(bool pause)
{
    // Only the way into the background matters. On the return the player finds the pause popup and
    // resumes from there.
    if (!pause || !IsOpened())
        return;
    // These popups appear when the game is already held or over, so a pause popup on top of them
    // would have nothing to hold.
    if (OpenedView("p_perkbuy") || OpenedView("p_gamewin") || OpenedView("p_gamelose"))
        return;
    PauseGame();
    OpenAdditive(PausePopup::CT_VIEW_ID);
}

void GameView::OnPausePopupActionRequested(int action)
{
    if (m_gameplay == nullptr)
        return;
    // Anything but Exit continues the game. Cancelling comes back as a stop event with
    // UserCancellation, which does the leaving.
    if (action == static_cast<int>(PausePopup::ActionType::Exit))
        m_gameplay->CancelGame();
    else
        m_gameplay->ResumeGame(Catchup::None);
}

void GameView::OnPerkBuyPopupClosed()
{
    // Reads and clears the mark in one step, so one hold leads to one resume at most. A popup
    // closed without a hold by this view changes nothing.
    const bool held = std::exchange(m_perkBuyHoldsGame, false);
    if (held && m_gameplay != nullptr && m_gameplay->Playing())
        m_gameplay->ResumeGame(Catchup::None);
}

// ---------------------------------------------------------------------------------------------
// End of level

Engine::Routine GameView::ProcessStopEvent(GameplayStopEvent event)
{
    if (PlaygroundManager* field = PlaygroundManager::Instance())
        field->StopForGame();
    StopTimer(false);
    ClosePendingGameplayTutorialIfNeeded();
    ClosePendingPowerballTutorialIfNeeded();
    ClosePendingTutorialIfNeeded();
    const std::uint64_t generation = m_gameGeneration;
    const GameResult& results = event.Results;
    switch (event.Reason)
    {
    case GameplayStopReason::LevelFailure_Timeup:
    case GameplayStopReason::LevelFailure_FullStorage:
        Feedbacks::GameOver(false);
        OpenAdditive(GameLosePopup::CT_VIEW_ID, results);
        co_await Engine::NextFrame();
        break;
    case GameplayStopReason::LevelSuccess:
    {
        std::vector<ItemProp*> leftovers;
        if (m_gameplay != nullptr)
            for (const ItemPtr& item : m_gameplay->PlaygroundItems())
            {
                ItemProp* prop = nullptr;
                if (static_cast<std::int32_t>(item->Type) >= 10000 && TryGetProp(item, prop))
                    leftovers.push_back(prop);
            }
        if (!leftovers.empty())
        {
            Sequence sequence = Sequence::Create();
            for (std::size_t i = 0; i < leftovers.size(); ++i)
            {
                ItemProp* prop = leftovers[i];
                sequence.InsertCallback(0.1f * static_cast<float>(i),
                                        [this, prop]
                                        {
                                            Feedbacks::ExplodeItem(prop->GetNode()->Position());
                                            DeleteItem(prop);
                                        });
            }
            co_await sequence;
        }
        co_await Engine::RealtimeSeconds(1.0f);
        if (generation != m_gameGeneration)
            co_return;
        Appendix::Player::ReachNextLevel();
        Appendix::Player::EarnStars(results.Outcome.Stars);
        Appendix::API::Instance().PostScore(results.Params.Locale, Appendix::Player::GetUserID(),
                                            results.Outcome.Stars, Appendix::Player::CurrentReachedLevel(),
                                            nullptr, nullptr);
        HandleGameOverTracking(results);
        Feedbacks::GameOver(true);
        OpenAdditive(GameWinPopup::CT_VIEW_ID, results);
        co_await Engine::NextFrame();
        break;
    }
    case GameplayStopReason::UserCancellation:
    {
        const GameResult copy = results;
        Cleanup();
        HandleGameOverTracking(copy);
        LeaveToMain();
        co_await Engine::NextFrame();
        break;
    }
    }
}

void GameView::HandleGameOverTracking(const GameResult& results)
{
    // The common end of a game that is won, cancelled, left or replayed after a loss. Listeners of
    // OnGameEnded are told last, after the booking and the analytics.
    Appendix::LevelEndBooking::HandleGameOverTracking(results);
    TrackGameEnd(results, results.Level);
    OnGameEnded(results);
}

void GameView::TrackGameStart()
{
    if (m_level)
        GameAnalytics::LogLevelStart(Appendix::Player::GetContentVersion(),
                                     std::to_string(m_gameParams.Rank));
}

void GameView::TrackGameEnd(const GameResult& results, const Level& level)
{
    const std::string version = Appendix::Player::GetContentVersion();
    if (results.Reason != GameplayStopReason::UserCancellation)
    {
        const bool success = results.Reason == GameplayStopReason::LevelSuccess;
        GameAnalytics::LogLevelEnd(success, version, std::to_string(results.Params.Rank),
                                   results.Outcome.Stars);
        if (success)
            Appendix::AttributionManager::TrackEvent_Level_Complete(
                ToString(results.Params.Gameplay), std::to_string(results.Params.Rank), version);
        Appendix::API::Instance().Analytics_TrackEvent_EndLevel(results, nullptr, nullptr);
        return;
    }
    Controllers::Game::PerkUseReport report;
    report.Name = "cancel_game";
    report.Parameters["gameplay"] = ToString(results.Params.Gameplay);
    report.Parameters["levelId"] = level.ID;
    report.Parameters["rank"] = level.Rank;
    report.Parameters["version"] = version;
    GameAnalytics::LogEvent(report);
}

void GameView::OnGameLosePopupExitRequested(const GameResult& results)
{
    if (!IsActiveAndEnabled())
        return;
    HandleGameOverTracking(results);
    // Home plays what the level still earned (coins of the challenge, weekly items) into its badges.
    const GameResult copy = results;
    CloseAnimated(
        [copy]
        {
            if (UIManager* ui = UIManager::Instance())
                ui->OpenView(MainView::CT_VIEW_WITH_RESULT, copy);
        });
}

void GameView::OnGameLosePopupReplayRequested(const GameResult& results, const GameParams& params)
{
    if (!IsActiveAndEnabled())
        return;
    // The lost game is booked now that the player has given up on catching up, and before
    // StartGame clears it away.
    HandleGameOverTracking(results);
    StartGame(params);
}

void GameView::OnGameLosePopupCatchupRequested(Catchup catchup)
{
    // The controller answers with a resume event, and ProcessResumeEvent then shows what the
    // catch-up brings.
    if (m_gameplay != nullptr)
        m_gameplay->ResumeGame(catchup);
}

void GameView::OnActionPopupActionTriggered(const std::string&, const std::string& actionID)
{
    // Other views may use action popups too; the action id picks out the answer to the loading
    // error. The retry uses the stored parameters.
    if (IsActiveAndEnabled() && actionID == CT_ERROR_RELOAD_LEVEL)
        StartGame(m_gameParams);
}

void GameView::OnActionPopupCloseTriggered(const std::string&, const std::string& actionID)
{
    if (!IsActiveAndEnabled() || actionID != CT_ERROR_RELOAD_LEVEL)
        return;
    // Drops what is left of the failed start before the closing animation begins.
    Cleanup();
    LeaveToMain();
}

void GameView::DisplayErrorPopup()
{
    // The id given here comes back in both popup events, which is how the two handlers above
    // recognise this popup.
    OpenAdditive("p_generic",
                 Norva::UI::PopupOptions(CT_ERROR_RELOAD_LEVEL, SW::UI::GameTexts::Get("error.title"),
                                         SW::UI::GameTexts::Get("error.notice.level.loading"),
                                         SW::UI::GameTexts::Get("btn.retry"), true, true));
}

void GameView::LeaveToMain()
{
    // The main view is opened from the closing callback, which captures nothing and so does not
    // depend on this view still existing.
    CloseAnimated(
        []
        {
            if (UIManager* ui = UIManager::Instance())
                ui->OpenView("main");
        });
}

} // namespace SW::Controllers::Views
