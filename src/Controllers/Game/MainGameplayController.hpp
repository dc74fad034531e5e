#pragma once

#include "Controllers/Game/ItemSet.hpp"
#include "Engine/Core/Event.hpp"
#include "Models/Game/Booster.hpp"
#include "Models/Game/Catchup.hpp"
#include "Models/Game/GameParams.hpp"
#include "Models/Game/GameplayEvents.hpp"
#include "Models/Game/GameplayState.hpp"
#include "Models/Game/GameplayStopReason.hpp"
#include "Models/Game/ItemCategory.hpp"
#include "Models/Game/Joker.hpp"
#include "Models/Game/Level.hpp"
#include "Models/Game/LevelHistory.hpp"
#include "Models/Game/MergeInfo.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace SW::Controllers::Game
{

// The rules of one level while it is played. The view feeds it taps, power-ups, catch-ups and one
// tick per second; every consequence is raised synchronously, in order, on OnGameplayEventEnqueued.
// One controller serves one play of one level.
class MainGameplayController
{
public:
    using Item = Models::Game::Item;
    using ItemPtr = Models::Game::ItemPtr;
    using ItemType = Models::Game::ItemType;
    using IGameplayEvent = Models::Game::IGameplayEvent;

    // History times are seconds since the start.
    static constexpr bool CT_HISTORY_USE_RELATIVE_TIME = true;

    MainGameplayController(Models::Game::GameParams gameParams, Models::Game::Level level);

    Engine::Event<const IGameplayEvent&> OnGameplayEventEnqueued;

    // --- state
    Models::Game::GameplayState State() const { return m_state; }
    bool Playing() const { return m_state == Models::Game::GameplayState::Playing; }
    std::int32_t Stars() const { return m_stars; }
    std::int32_t ComboFactor() const { return m_comboFactor; }
    std::int64_t StartTimestamp() const { return m_startTimestamp; }
    std::int32_t RemainingTime() const { return m_remainingTime; }
    std::int32_t GrantedAdditionnalTime() const { return m_grantedAdditionnalTime; }
    std::int32_t GrantedFreezeTime() const { return m_grantedFreezeTime; }
    const Models::Game::LevelHistory& CurrentHistory() const { return m_history; }
    const Models::Game::Level& Level() const { return m_level; }
    const Models::Game::GameParams& GameParams() const { return m_gameParams; }
    bool IsTutorial() const { return m_level.IsTutorial; }
    // Level time + granted time + freeze time - remaining time.
    std::int32_t CurrentPlayTime() const;
    std::int32_t StorageCapacity() const;
    bool HasStorageBarWarning() const;

    std::vector<ItemPtr> StorageBarItems() const { return m_storageBarItems; }
    std::vector<ItemPtr> PlaygroundItems() const { return m_playground.ToVector(); }
    std::size_t PlaygroundCount() const { return m_playground.Count(); }
    std::size_t StorageBarCount() const { return m_storageBarItems.size(); }
    const std::map<ItemType, std::int32_t>& SpecialItemCounters() const { return m_specialItemCounters; }
    const std::vector<ItemType>& SpecialItems() const { return m_specialItems; }
    const std::vector<Models::Game::Catchup>& Catchups() const { return m_catchups; }
    const std::vector<ItemPtr>& CompletedItems() const { return m_completedItems; }

    // --- play
    void StartGame();
    void ResetGameplay();
    bool CollectItem(const ItemPtr& item);
    bool CanInteractWithItem(const ItemPtr& item) const;
    bool CanUseJoker(Models::Game::Joker joker) const;
    bool UseJoker(Models::Game::Joker joker);
    bool UseBooster(Models::Game::Booster booster);
    void CheckGoals();
    void StopGame(Models::Game::GameplayStopReason reason);
    void CancelGame();
    void PauseGame();
    void ResumeGame(Models::Game::Catchup catchup);

    // --- time
    void ConsumeRemainingTimeTick();
    void GrantAdditionnalTime(std::int32_t seconds);
    void GrantFreezeTime(std::int32_t seconds);
    // True only within the Unix second in which Joker D was last used.
    bool IsFrozenTimer() const;
    bool IsStorageFull() const;
    bool IsTimeElapsed() const;

    std::int32_t GetSpecialItemCounter(ItemType type) const;
    void ResetComboFactor();

    // --- powerballs, fired by collecting one (after it has left the field)
    void UsePowerball_A(const ItemPtr& item);
    void UsePowerball_B(const ItemPtr& item);
    void UsePowerball_C(const ItemPtr& item);

    // --- selection
    static std::vector<ItemType> GetUniqueTypes(const std::vector<ItemPtr>& items,
                                                Models::Game::ItemCategory category);
    // Standard types of the field with their counts, most first; ties keep first appearance.
    std::vector<std::pair<ItemType, std::int32_t>> GetTypesByDescendingCountInPlayground() const;
    // `count` seeded attempts at a whole triple from the field followed by the storage bar.
    std::vector<ItemPtr> FindTuples(std::int32_t count) const;
    // Each standard type of `initialItems`, completed to a multiple of three from the field if it can be.
    std::vector<ItemPtr> FindTuplesWithItems(const std::vector<ItemPtr>& initialItems) const;

private:
    std::int32_t AddToStorageBar(const ItemPtr& item);
    void RemoveFromStorageBar(const ItemPtr& item);
    void ClearStorageBar();
    static void SortItems(std::vector<ItemPtr>& items);
    bool CollectStandardItem(const ItemPtr& item);
    bool CollectSpecialItem(const ItemPtr& item);
    bool CollectPowerballItem(const ItemPtr& item);
    std::vector<Models::Game::MergeInfo> GetAvailableMergesFromStorageBar() const;
    void ApplyMerges(const std::vector<Models::Game::MergeInfo>& merges);
    void MergeIfNeeded();
    void IncreaseComboFactor(std::int32_t count);
    std::int32_t CreditStars(std::int32_t count);
    std::int32_t IncrementSpecialItemCounters(ItemType type);

    bool UseJoker_A();
    bool UseJoker_B();
    bool UseJoker_C();
    bool UseJoker_D();
    void UseBooster_A();
    void UseBooster_B();
    // Takes items out of bar and field into the completed items.
    void Complete(const std::vector<ItemPtr>& items);
    // One combo step per whole triple; answers the stars earned (already credited).
    std::int32_t CreditTriples(std::size_t itemCount);

    bool Listening() const { return OnGameplayEventEnqueued.ListenerCount() > 0; }
    template <typename MakeEvent> void Raise(MakeEvent&& make)
    {
        if (Listening())
            OnGameplayEventEnqueued.Invoke(IGameplayEvent{make()});
    }

    Models::Game::GameParams m_gameParams;
    Models::Game::Level m_level;
    Models::Game::GameplayState m_state = Models::Game::GameplayState::Initiating;
    std::int32_t m_stars = 0;
    std::int32_t m_comboFactor = 1;
    std::int64_t m_startTimestamp = 0;
    std::int32_t m_remainingTime = 0;
    std::int32_t m_grantedAdditionnalTime = 0;
    std::int32_t m_grantedFreezeTime = 0;
    Models::Game::LevelHistory m_history;
    std::vector<ItemType> m_specialItems;
    std::optional<std::int64_t> m_lastFreezeTimestamp;
    std::vector<Models::Game::Catchup> m_catchups;
    std::vector<ItemPtr> m_completedItems;
    // The bar as shown (grouped by type) and the same items in arrival order.
    std::vector<ItemPtr> m_storageBarItems;
    std::vector<ItemPtr> m_storageBarArrival;
    ItemSet m_playground;
    std::map<ItemType, std::int32_t> m_specialItemCounters;
};

} // namespace SW::Controllers::Game
