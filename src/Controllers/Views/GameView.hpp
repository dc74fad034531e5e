#pragma once

// The screen (view id "game") on which one level is played. Opened with a GameParams record, it
// fetches the level, runs one MainGameplayController and presents everything the controller
// reports, one event at a time, in the order it was published:
//
//   UIManager::Instance()->OpenView(GameView::CT_VIEW, Player::GetNextGameParams());
//
// Input goes the other way: picks of the play field become CollectItem, joker buttons UseJoker, the
// countdown routine ConsumeRemainingTimeTick once per second. The view is built by GameViewTemplate.

#include "Appendix/Timeline.hpp"
#include "Controllers/Game/MainGameplayController.hpp"
#include "Controllers/Game/PerkPresenter.hpp"
#include "Controllers/Game/PickingDetector.hpp"
#include "Engine/Animation/AnimationCurve.hpp"
#include "Engine/Core/Event.hpp"
#include "Engine/Core/Routine.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "Framework/UI/BaseView.hpp"
#include "Framework/UI/UIManager.hpp"
#include "Models/Game/GameParams.hpp"
#include "Models/Game/GameplayEvents.hpp"
#include "Models/Game/Level.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Engine
{
class NodeTemplate;
}
namespace Engine::UI
{
class Button;
class RectTransform;
} // namespace Engine::UI

namespace SW::UI
{
class ComboBar;
class ItemCounterPanel;
class JokerButton;
class BouncableCounter;
class GameplayTutorialOverlay;
class StorageBar;
class TimeLabel;
class TutorialOverlay;
} // namespace SW::UI

namespace SW::Controllers::Game
{
class GameAnimator;
class ItemProp;
} // namespace SW::Controllers::Game

namespace SW::Controllers::Views
{

class GameView : public Norva::UI::BaseView, public Controllers::Game::IPerkPresentationHost
{
public:
    using ItemPtr = Models::Game::ItemPtr;
    using ItemProp = Controllers::Game::ItemProp;

    static constexpr const char* CT_VIEW_ID = "game";
    static constexpr Norva::UI::ViewKey<Models::Game::GameParams> CT_VIEW{CT_VIEW_ID};
    static constexpr const char* CT_ERROR_RELOAD_LEVEL = "error_reload_level";
    static constexpr float CT_PICKING_BOTTOM_MARGIN = 10.0f;
    static constexpr float CT_PICKING_TOP_OFFSET = -130.0f;
    // Room under the top strip for the items heaped against the far wall, which show higher up.
    static constexpr float CT_PICKING_TOP_MARGIN = 20.0f;

    // Raised when a game ends, after its booking (tools and the autoplay read the result here).
    static inline Engine::Event<const Models::Game::GameResult&> OnGameEnded;
    // Raised as the event loop begins (false) and ends (true) presenting each event, by record name.
    static inline Engine::Event<std::string_view, bool> OnEventPresented;
    // Raised when a controller has started its game.
    static inline Engine::Event<GameView&> OnGameStarted;

    // --- scene references (set by GameViewTemplate)
    SW::UI::TimeLabel* m_timer = nullptr;
    SW::UI::ComboBar* m_comboBar = nullptr;
    SW::UI::StorageBar* m_storageBar = nullptr;
    Engine::Node* m_loadingOverlay = nullptr;
    Controllers::Game::GameAnimator* m_gameAnimator = nullptr;
    Engine::UI::RectTransform* m_pickingArea = nullptr;
    SW::UI::JokerButton* m_joker_A_Button = nullptr;
    SW::UI::JokerButton* m_joker_B_Button = nullptr;
    SW::UI::JokerButton* m_joker_C_Button = nullptr;
    SW::UI::JokerButton* m_joker_D_Button = nullptr;
    SW::UI::BouncableCounter* m_starCounter = nullptr;
    SW::UI::ItemCounterPanel* m_specialCounters = nullptr;
    Engine::Node* m_freezeSnowVFX = nullptr;
    Engine::Node* m_freezeOverlay = nullptr;
    Engine::UI::Button* m_pauseButton = nullptr;
    // A joker explained over its button; the hand of the first level and of the powerball.
    std::shared_ptr<Engine::NodeTemplate> m_tutorialTemplate;
    std::shared_ptr<Engine::NodeTemplate> m_gameplayTutorialTemplate;
    // Combo duration in seconds by combo factor.
    Engine::AnimationCurve m_comboFactorTimeCurve;

    GameView();
    ~GameView() override;

    // --- view framework
    void Open(std::any parameters) override;
    void CloseComplete() override;

    // --- game
    void StartGame(Models::Game::GameParams params);
    void Cleanup();
    void OnGameplayEventEnqueued(const Models::Game::IGameplayEvent& event);
    void OnJokerButtonClicked(int rawJoker);
    void UseJoker(Models::Game::Joker joker);
    void SetupJokerButtons();
    void HandleGameOverTracking(const Models::Game::GameResult& results);

    // --- tutorials
    // The joker tutorials in the order they are offered at a level start.
    static constexpr Appendix::Timeline::Event CT_JOKER_TUTORIALS[4] = {
        Appendix::Timeline::Event::Tutorial_Joker_A, Appendix::Timeline::Event::Tutorial_Joker_B,
        Appendix::Timeline::Event::Tutorial_Joker_C, Appendix::Timeline::Event::Tutorial_Joker_D};
    // Opens the joker tutorial of `event` over its button; false for another event, a joker that
    // cannot be used now, or a tutorial already open.
    bool DisplayTutorial(Appendix::Timeline::Event event);
    // Without an event: the first due joker tutorial that can be shown, if any; with one: that one.
    bool TriggerTutorialsIfNeeded(std::optional<Appendix::Timeline::Event> event = std::nullopt);
    std::optional<Appendix::Timeline::Event> GetNextTriggeringEvent() const;
    void ClosePendingTutorialIfNeeded();
    // The first level's guide: the hand on the first of `items` sorted by type.
    void DisplayGameplayTutorial(const std::vector<ItemPtr>& items);
    void NextMoveGameplayTutorial(const ItemPtr& collectedItem);
    void ClosePendingGameplayTutorialIfNeeded();
    // The powerball held in front of the camera with its explanation; false for another item.
    bool DisplayPowerballTutorial(ItemProp* prop);
    void ClosePendingPowerballTutorialIfNeeded();
    // Where an item shows, as an anchored position from the middle of the view (false without a prop).
    [[nodiscard]] bool TryGetItemPositionInScreenspace(const ItemPtr& item, Engine::Vector2& out) const;
    Engine::Vector2 GetItemPropPositionInScreenspace(const ItemProp& prop) const;

    // --- timer
    void StartTimer();
    void StopTimer(bool reset);
    void ToggleTimerPause(bool pause) { m_timerPause = pause; }
    void ToggleFreezeEffect(bool enable);
    void ToggleFreezePause(bool pause);
    void PauseGame();
    void ResumeGame(Models::Game::Catchup catchup);
    void OnPauseButtonClicked();
    // The app went to the background (true) or came back (false).
    void OnApplicationPause(bool pause);

    // --- state, for the shell, the autoplay and tests
    Controllers::Game::MainGameplayController* Gameplay() const { return m_gameplay.get(); }
    const std::optional<Models::Game::Level>& CurrentLevel() const { return m_level; }
    const Models::Game::GameParams& CurrentGameParams() const { return m_gameParams; }
    bool IsTimerPaused() const { return m_timerPause; }
    int TimerFreezingTime() const { return m_timerFreezingTime; }
    bool IsTimerRunning() const { return m_timerRoutine.IsRunning(); }
    bool IsEventLoopRunning() const { return m_eventRoutine && m_eventRoutine->IsRunning(); }
    std::size_t PendingEventCount() const { return m_eventQueue.size(); }
    // No event is waiting and the loop is idle (between presentations).
    bool IsEventQueueIdle() const { return m_eventQueue.empty() && !m_processing; }
    bool IsTutorialMode() const;
    // The open tutorials (null when none).
    SW::UI::TutorialOverlay* PendingTutorial() const { return m_pendingTutorial.Get(); }
    SW::UI::GameplayTutorialOverlay* GameplayTutorial() const { return m_gameplayTutorialOverlay.Get(); }
    SW::UI::GameplayTutorialOverlay* PowerballTutorial() const { return m_powerballTutorialOverlay.Get(); }
    const std::vector<ItemPtr>& GameplayTutorialMoves() const { return m_gameplayTutorialMoves; }
    SW::UI::JokerButton* JokerButtonOf(Models::Game::Joker joker) const;
    std::size_t PropCount() const { return m_propsByItem.size(); }
    // CPU milliseconds the last start event took to create and throw every prop, over the frames of
    // its pour (known once the start's first second has passed).
    double LastSpawnMilliseconds() const { return m_lastSpawnMilliseconds; }
    // Where a standard item goes in the bar: a point over the slot in front of the camera.
    Engine::Vector3 SlotWorldPosition(int index) const;

    // --- presentation host
    void RefreshJokerButtons() override;
    void TrackPerkUse(Models::Game::Joker joker) override;
    void TrackPerkUse(Models::Game::Booster booster) override;
    void TrackPerkUse(Models::Game::Powerball powerball) override;
    void ClosePowerballTutorial() override { ClosePendingPowerballTutorialIfNeeded(); }
    [[nodiscard]] bool TryGetProp(const ItemPtr& item, ItemProp*& out) const override;
    void DeleteItem(ItemProp* prop) override;
    [[nodiscard]] bool TryGetSlotPosition(int index, Engine::Vector3& out) const override;
    Engine::Sequence Tween_RefreshStorageBar(float duration) override;
    void FreezeTimer(std::int32_t seconds) override;
    void UpdateStarCounter(bool bounce) override;
    Engine::Node* StarCounter() const override;
    std::vector<ItemPtr> PlaygroundItems() const override;
    Engine::Vector3 ViewPosition() const override;
    Engine::Vector3 TimeLabelReceiverPosition() const override;
    Engine::Vector3 StorageBarReceiverPosition() const override;
    Engine::Node* PresentationParent() const override;
    Engine::Component* RoutineOwner() const override { return const_cast<GameView*>(this); }

    Engine::Sequence Tween_RefreshStorageBar(const std::vector<ItemPtr>& items, float duration,
                                             const std::vector<ItemPtr>& itemsToSkip = {});

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // --- event loop
    void StartEventLoopIfNeeded();
    void StopEventLoop();
    Engine::Routine HandleEventLoop();
    Engine::Routine ProcessEvent(Models::Game::IGameplayEvent event);
    Engine::Routine ProcessStartEvent(Models::Game::GameplayStartEvent event);
    Engine::Routine ProcessStopEvent(Models::Game::GameplayStopEvent event);
    Engine::Routine ProcessResumeEvent(Models::Game::GameplayResumeEvent event);
    Engine::Routine ProcessStandardItemCollectEvent(Models::Game::GameplayStandardItemCollectEvent event);
    Engine::Routine ProcessSpecialItemCollectEvent(Models::Game::GameplaySpecialItemCollectEvent event);
    Engine::Routine ProcessMergeEvent(Models::Game::GameplayMergeEvent event);
    Engine::Routine ProcessComboFactorEvent(Models::Game::GameplayComboFactorEvent event);
    Engine::Routine ProcessPerkEvent(Models::Game::IGameplayEvent event);
    Engine::Sequence AnimateMerges(const std::vector<Models::Game::MergeInfo>& merges,
                                   const std::vector<ItemPtr>& storedItems);
    Engine::Sequence Tween_AnimateMerge(const Models::Game::MergeInfo& merge, float duration);

    // --- timer
    Engine::Routine HandleTimerTick();

    // --- picking
    void OnPickingDetectorUpdated(Controllers::Game::PickingDetector::State state, ItemProp* prop);
    void Focus(ItemProp* prop);
    void Unfocus();
    void Collect(ItemProp* prop);

    // --- popups
    void OnPerkBuyPopupClosed();
    void OnPausePopupActionRequested(int action);
    void OnGameLosePopupExitRequested(const Models::Game::GameResult& results);
    void OnGameLosePopupReplayRequested(const Models::Game::GameResult& results,
                                        const Models::Game::GameParams& params);
    void OnGameLosePopupCatchupRequested(Models::Game::Catchup catchup);
    void OnActionPopupActionTriggered(const std::string& viewID, const std::string& actionID);
    void OnActionPopupCloseTriggered(const std::string& viewID, const std::string& actionID);
    void LeaveToMain();
    void DisplayErrorPopup();

    void TrackGameStart();
    void TrackGameEnd(const Models::Game::GameResult& results, const Models::Game::Level& level);
    void RecordProp(const ItemPtr& item, ItemProp* prop);
    void ResizePickingArea();
    void ShowLoading(bool show);

    // An overlay that may have destroyed itself.
    template <typename T> struct OverlayRef
    {
        T* Overlay = nullptr;
        std::weak_ptr<Engine::Node> Node;
        T* Get() const
        {
            const auto node = Node.lock();
            return node != nullptr && !node->IsDestroyed() ? Overlay : nullptr;
        }
    };
    template <typename T> static OverlayRef<T> RefOf(T* overlay)
    {
        return overlay != nullptr ? OverlayRef<T>{overlay, overlay->GetNode()->WeakFromThis()}
                                  : OverlayRef<T>{};
    }

    // --- run-time state
    std::optional<Models::Game::Level> m_level;
    Models::Game::GameParams m_gameParams;
    OverlayRef<SW::UI::TutorialOverlay> m_pendingTutorial;
    std::unique_ptr<Controllers::Game::MainGameplayController> m_gameplay;
    bool m_timerPause = false;
    // The perk purchase popup was opened by a joker and holds this game; only then does its
    // closing resume the game (it also opens over the lose popup, where the game has stopped).
    bool m_perkBuyHoldsGame = false;
    int m_timerFreezingTime = 0;
    Engine::RoutineHandle m_timerRoutine;
    bool m_eventLoopRunning = false;
    std::optional<Engine::RoutineHandle> m_eventRoutine;
    std::deque<Models::Game::IGameplayEvent> m_eventQueue;
    ItemProp* m_focusedItemProp = nullptr;
    struct PropRef
    {
        ItemProp* Prop = nullptr;
        std::weak_ptr<Engine::Node> Node;
    };
    std::map<ItemPtr, PropRef> m_propsByItem;
    OverlayRef<SW::UI::GameplayTutorialOverlay> m_gameplayTutorialOverlay;
    std::vector<ItemPtr> m_gameplayTutorialMoves;
    OverlayRef<SW::UI::GameplayTutorialOverlay> m_powerballTutorialOverlay;

    std::unique_ptr<Controllers::Game::PerkPresenter> m_perks;
    // Bumped by every Cleanup: answers and routines of an older game see they are stale.
    std::uint64_t m_gameGeneration = 0;
    bool m_processing = false;
    double m_lastSpawnMilliseconds = 0.0;
    bool m_freezeOn = false;
    Engine::EventToken m_gameplayToken;
    std::vector<Engine::EventToken> m_tokens;
    std::vector<Engine::EventToken> m_buttonTokens;
};

} // namespace SW::Controllers::Views
