/*
 * Runs the rules of one level: items leave the playground for the storage bar, equal ones merge in
 * groups for stars, and the level ends in success, a full bar, a spent clock or a cancellation.
 * StartGame resets and fills the field; from then on CollectItem, UseJoker and UseBooster change
 * the state, raise events that describe the change and let CheckGoals decide whether StopGame is
 * due. Those three and StopGame do nothing unless the state is Playing, which ResumeGame restores.
 * The bar is held in two lists, one grouped by type and one in arrival order, which must hold the
 * same items.
 */
#include "Controllers/Game/MainGameplayController.hpp"

#include "Controllers/Game/LevelGenerator.hpp"
#include "Engine/Core/Log.hpp"
#include "Framework/Tools/Toolkit.hpp"
#include "Models/Game/GameplayDynamics.hpp"
#include "Models/Game/ItemManager.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"

#include <algorithm>
#include <array>

namespace SW::Controllers::Game
{
using namespace SW::Models::Game;
using SW::Tools::Toolkit;

namespace
{
// Dereferences the item unchecked, so callers must pass a non-null pointer.
bool IsStandard(const ItemPtr& item)
{
    return ItemManager::GetCategory(item->Type) == ItemCategory::Standard;
}

std::int64_t Now()
{
    return Toolkit::TimestampNow();
}

// Distinct standard types in order of first appearance, with a dense seen-set.
struct TypeOrder
{
    std::array<bool, ItemTypeExtensions::StandardCount> seen{};
    std::vector<ItemType> order;

    void Add(ItemType type)
    {
        // Types outside the standard range are dropped here, so lists built through Add need no
        // category check of their own and the index stays within the seen array.
        const int index = ItemTypeExtensions::IndexOf(type);
        if (index < 0 || index >= ItemTypeExtensions::StandardCount)
            return;
        if (!seen[static_cast<std::size_t>(index)])
        {
            seen[static_cast<std::size_t>(index)] = true;
            order.push_back(type);
        }
    }
};
} // namespace

MainGameplayController::MainGameplayController(Models::Game::GameParams gameParams, Models::Game::Level level)
    : m_gameParams(std::move(gameParams)), m_level(std::move(level)),
      m_specialItems(LevelGenerator::Instance().GenerateSpecialItems())
{
}

// --- derived state

std::int32_t MainGameplayController::CurrentPlayTime() const
{
    // Granted seconds are in the remaining time as well as in their own total, so they cancel out
    // until they are played. With a 120 second level, 30 added, 10 frozen and 100 left, the result
    // is 120 + 30 + 10 - 100 = 60.
    return m_level.Params.Time + m_grantedAdditionnalTime + m_grantedFreezeTime - m_remainingTime;
}

std::int32_t MainGameplayController::StorageCapacity() const
{
    return m_gameParams.ExtraStorage ? GameplayDynamics::STORAGE_EXTRA_MAX_AMOUNT
                                     : GameplayDynamics::STORAGE_MAX_AMOUNT;
}

bool MainGameplayController::HasStorageBarWarning() const
{
    // Compares the free slots with the threshold. If the capacity were 7 and the threshold 2, the
    // fifth stored item would turn the warning on.
    return StorageCapacity() - static_cast<std::int32_t>(m_storageBarItems.size()) <=
           GameplayDynamics::STORAGE_EMPTY_SLOTS_WARNING_THRESHOLD;
}

bool MainGameplayController::IsStorageFull() const
{
    return static_cast<std::int32_t>(m_storageBarItems.size()) >= StorageCapacity();
}

bool MainGameplayController::IsTimeElapsed() const
{
    // Ticks are subtracted without a floor, so values below zero have to count as elapsed too.
    return m_remainingTime <= 0;
}

bool MainGameplayController::IsFrozenTimer() const
{
    return m_lastFreezeTimestamp && *m_lastFreezeTimestamp >= Now();
}

std::int32_t MainGameplayController::GetSpecialItemCounter(ItemType type) const
{
    // A type that has not been collected has no entry and counts as zero.
    auto it = m_specialItemCounters.find(type);
    return it == m_specialItemCounters.end() ? 0 : it->second;
}

bool MainGameplayController::CanInteractWithItem(const ItemPtr& item) const
{
    return item && m_playground.Contains(item.get());
}

// --- lifecycle

void MainGameplayController::ResetGameplay()
{
    m_remainingTime = 0;
    m_startTimestamp = 0;
    m_grantedAdditionnalTime = 0;
    m_stars = 0;
    m_comboFactor = GameplayDynamics::STARS_COMBO_FACTOR_MIN;
    m_history = LevelHistory();
    // Asks for the special items again, so a restart does not reuse the list taken in the
    // constructor or in an earlier game.
    m_specialItems = LevelGenerator::Instance().GenerateSpecialItems();
    m_lastFreezeTimestamp.reset();
    m_state = GameplayState::Initiating;
    ClearStorageBar();
    m_catchups.clear();
    m_completedItems.clear();
    m_playground.Clear();
    m_specialItemCounters.clear();
}

void MainGameplayController::StartGame()
{
    ResetGameplay();
    // An upper bound: the loops below skip entries of the wrong category, so fewer items may be
    // added.
    m_playground.Reserve(m_level.Params.Tuples.size() * GameplayDynamics::TUPLE_COUNT +
                         m_specialItems.size());
    for (ItemType type : m_level.Params.Tuples)
    {
        // Each tuple entry stands for a whole group of one type, so a single entry puts
        // TUPLE_COUNT items on the field. Entries that are not standard are left out, as special
        // items come from their own list.
        if (ItemManager::GetCategory(type) != ItemCategory::Standard)
            continue;
        for (std::int32_t i = 0; i < GameplayDynamics::TUPLE_COUNT; ++i)
            m_playground.Add(std::make_shared<Item>(type));
    }
    for (ItemType type : m_specialItems)
    {
        const ItemCategory category = ItemManager::GetCategory(type);
        if (category == ItemCategory::Special || category == ItemCategory::Powerball)
            m_playground.Add(std::make_shared<Item>(type));
    }
    m_state = GameplayState::Playing;
    m_remainingTime = m_level.Params.Time;
    m_startTimestamp = Now();
    // Has to follow the new timestamp and the combo reset, since the history takes its starting
    // values from both.
    m_history = LevelHistory(m_startTimestamp, m_comboFactor);
    Raise([&] { return GameplayStartEvent{m_level.Params, m_playground.ToVector(), m_level.IsTutorial}; });
}

// The order of the tests decides the outcome when several apply: a full bar comes first, then the
// clock, then success. Winning takes an empty bar and no standard item on the field; special items
// and powerballs left lying there do not hold it up.
void MainGameplayController::CheckGoals()
{
    if (IsStorageFull())
    {
        StopGame(GameplayStopReason::LevelFailure_FullStorage);
        return;
    }
    if (IsTimeElapsed())
    {
        StopGame(GameplayStopReason::LevelFailure_Timeup);
        return;
    }
    if (m_storageBarItems.empty())
    {
        bool standardLeft = false;
        m_playground.ForEach(
            [&](const ItemPtr& item)
            {
                // Returning false ends the walk, so it stops at the first standard item and the
                // flag keeps that answer.
                standardLeft = IsStandard(item);
                return !standardLeft;
            });
        if (!standardLeft)
            StopGame(GameplayStopReason::LevelSuccess);
    }
}

// Leaving unless the state is Playing means that a second call for the same ending raises no
// further stop event.
void MainGameplayController::StopGame(GameplayStopReason reason)
{
    if (!Playing())
        return;
    m_state = GameplayState::Stopped;
    // The play time must be written before the history is copied into the result, or the result
    // would carry an outdated one.
    m_history.RefreshPlayTime(CurrentPlayTime());
    GameOutcome outcome{m_stars, m_specialItemCounters, m_catchups};
    GameResult result{m_gameParams, m_level, m_specialItems, reason, std::move(outcome), m_history};
    Raise([&] { return GameplayStopEvent{reason, std::move(result)}; });
}

void MainGameplayController::CancelGame()
{
    StopGame(GameplayStopReason::UserCancellation);
}

// The clock stands still because the view stops ticking; no rule state changes.
void MainGameplayController::PauseGame() {}

// Puts the level back into play and applies the catchup's relief before the event goes out, so
// listeners see the relieved state.
void MainGameplayController::ResumeGame(Catchup catchup)
{
    m_state = GameplayState::Playing;
    switch (catchup)
    {
    case Catchup::None:
        Raise([&] { return GameplayResumeEvent{Catchup::None, std::monostate{}}; });
        break;
    case Catchup::TimeUp:
    {
        // Without the added seconds the clock would still be at zero and the next CheckGoals would
        // stop the level again.
        GrantAdditionnalTime(GameplayDynamics::CATCHUPS_TIMEUP_ADDITIONAL_TIME);
        m_catchups.push_back(Catchup::TimeUp);
        CatchupInfo_TimeUp info{Now(), GameplayDynamics::CATCHUPS_TIMEUP_ADDITIONAL_TIME};
        m_history.TrackCatchup(Catchup::TimeUp, CT_HISTORY_USE_RELATIVE_TIME);
        Raise([&] { return GameplayResumeEvent{Catchup::TimeUp, info}; });
        break;
    }
    case Catchup::FullStorage:
    {
        // Copied before the bar is cleared, because the items have to go back to the playground
        // and are also reported in the event.
        std::vector<ItemPtr> discarded = m_storageBarItems;
        ClearStorageBar();
        for (const auto& item : discarded)
            m_playground.Add(item);
        m_catchups.push_back(Catchup::FullStorage);
        // The current catchup is already in the list when it is counted, so the first one gives
        // tier 1, the second tier 2, and the third and later ones tier 3. The amount is passed on
        // in the event and not applied here.
        const auto tier = std::count(m_catchups.begin(), m_catchups.end(), Catchup::FullStorage);
        const std::int32_t amount = tier <= 1 ? GameplayDynamics::CATCHUPS_FULLSTORAGE_TIER_1_BOOSTER_A_AMOUNT
                                    : tier == 2
                                        ? GameplayDynamics::CATCHUPS_FULLSTORAGE_TIER_2_BOOSTER_A_AMOUNT
                                        : GameplayDynamics::CATCHUPS_FULLSTORAGE_TIER_3_BOOSTER_A_AMOUNT;
        CatchupInfo_FullStorage info{Now(), std::move(discarded), amount};
        m_history.TrackCatchup(Catchup::FullStorage, CT_HISTORY_USE_RELATIVE_TIME);
        Raise([&] { return GameplayResumeEvent{Catchup::FullStorage, std::move(info)}; });
        break;
    }
    }
}

// --- time

void MainGameplayController::ConsumeRemainingTimeTick()
{
    // Only lowers the number; a clock that has run out takes effect at the next CheckGoals.
    --m_remainingTime;
}

// Raises the remaining time and the grant total together, because CurrentPlayTime relies on both
// having grown by the same amount.
void MainGameplayController::GrantAdditionnalTime(std::int32_t seconds)
{
    m_remainingTime += seconds;
    m_grantedAdditionnalTime += seconds;
}

// Leaves the remaining time alone: frozen seconds are kept in a separate total that
// CurrentPlayTime adds as time played.
void MainGameplayController::GrantFreezeTime(std::int32_t seconds)
{
    m_grantedFreezeTime += seconds;
}

// --- collecting

bool MainGameplayController::CollectItem(const ItemPtr& item)
{
    if (!Playing() || !item)
        return false;
    switch (ItemManager::GetCategory(item->Type))
    {
    case ItemCategory::Standard:
        return CollectStandardItem(item);
    case ItemCategory::Special:
        return CollectSpecialItem(item);
    case ItemCategory::Powerball:
        return CollectPowerballItem(item);
    }
    return false;
}

bool MainGameplayController::CollectStandardItem(const ItemPtr& item)
{
    if (IsStorageFull())
        return false;
    // Removal doubles as the membership test, so an item that is collected twice is refused the
    // second time and cannot enter the bar again.
    if (!m_playground.Remove(item.get()))
    {
        Engine::Log::Warning("[SW] Item ID #" + item->ID + " not found on playground.");
        return false;
    }
    const std::int32_t slot = AddToStorageBar(item);
    // Raised before merging, so listeners get the bar with the new item still in it, even if that
    // item is about to complete a group.
    Raise([&] { return GameplayStandardItemCollectEvent{slot, item, m_storageBarItems}; });
    MergeIfNeeded();
    // Must come after the merge: an item that takes the last slot but completes a group frees
    // slots again, and checking earlier would report a full bar.
    CheckGoals();
    return true;
}

bool MainGameplayController::CollectSpecialItem(const ItemPtr& item)
{
    if (!m_playground.Remove(item.get()))
    {
        Engine::Log::Warning("[SW] Special Item ID #" + item->ID + " not found on playground.");
        return false;
    }
    m_completedItems.push_back(item);
    // The counter survives until the next reset and is handed over in the outcome when the game
    // stops.
    const std::int32_t total = IncrementSpecialItemCounters(item->Type);
    Raise([&] { return GameplaySpecialItemCollectEvent{item, total}; });
    CheckGoals();
    return true;
}

bool MainGameplayController::CollectPowerballItem(const ItemPtr& item)
{
    if (!m_playground.Remove(item.get()))
    {
        Engine::Log::Warning("[SW] Powerball ID #" + item->ID + " not found on playground.");
        return false;
    }
    // The ball is already off the field here, so the tuple searches and the goal check that follow
    // no longer meet it.
    switch (item->Type)
    {
    case ItemType::Powerball_A:
        m_completedItems.push_back(item);
        UsePowerball_A(item);
        break;
    case ItemType::Powerball_B:
        m_completedItems.push_back(item);
        UsePowerball_B(item);
        break;
    case ItemType::Powerball_C:
        m_completedItems.push_back(item);
        UsePowerball_C(item);
        break;
    default:
        // A powerball this build does not know: it leaves the field and does nothing.
        return false;
    }
    CheckGoals();
    return true;
}

std::int32_t MainGameplayController::IncrementSpecialItemCounters(ItemType type)
{
    // The map creates a missing entry as zero, so the first item of a type returns 1.
    return ++m_specialItemCounters[type];
}

// --- storage bar

std::int32_t MainGameplayController::AddToStorageBar(const ItemPtr& item)
{
    // The grouped list loses the order of arrival, which UseJoker_B needs, so each item is entered
    // in both lists.
    m_storageBarItems.push_back(item);
    m_storageBarArrival.push_back(item);
    SortItems(m_storageBarItems);
    const auto it = std::find(m_storageBarItems.begin(), m_storageBarItems.end(), item);
    // The slot is looked up after grouping, as the item may have moved. Adding an A to A, B gives
    // A, A, B and slot 1, not 2.
    return static_cast<std::int32_t>(it - m_storageBarItems.begin());
}

void MainGameplayController::RemoveFromStorageBar(const ItemPtr& item)
{
    // Erasing an item that is not in the bar changes nothing, so callers can pass items taken from
    // the field as well.
    std::erase(m_storageBarItems, item);
    std::erase(m_storageBarArrival, item);
}

void MainGameplayController::ClearStorageBar()
{
    m_storageBarItems.clear();
    m_storageBarArrival.clear();
}

// Groups equal types together without otherwise reordering: each later item of the type at i moves
// to i + 1, so types keep the order they first entered in, and items of a type their arrival order.
void MainGameplayController::SortItems(std::vector<ItemPtr>& items)
{
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        for (std::size_t j = i + 1; j < items.size(); ++j)
        {
            if (items[j]->Type == items[i]->Type)
            {
                // The item is taken out at j and put in behind i, so what lay between shifts one
                // place right. Those items were already compared with this type, so j can go on.
                // Raising i keeps the next match behind this one: A, B, A, A becomes A, A, B, A
                // and then A, A, A, B.
                ItemPtr moved = std::move(items[j]);
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(j));
                items.insert(items.begin() + static_cast<std::ptrdiff_t>(i + 1), std::move(moved));
                ++i;
            }
        }
    }
}

// --- merging, combo and stars

std::vector<MergeInfo> MainGameplayController::GetAvailableMergesFromStorageBar() const
{
    std::vector<MergeInfo> merges;
    TypeOrder types;
    for (const auto& item : m_storageBarItems)
        types.Add(item->Type);
    for (ItemType type : types.order)
    {
        std::vector<ItemPtr> group;
        for (const auto& item : m_storageBarItems)
        {
            if (item->Type == type)
                group.push_back(item);
        }
        // A group whose size is not a multiple of TUPLE_COUNT is passed over whole, with no
        // partial merge taken from it.
        if (group.empty() || group.size() % GameplayDynamics::TUPLE_COUNT != 0)
            continue;
        // Each merge is built with the combo factor of this moment, so merges found in the same
        // pass share it.
        for (std::size_t i = 0; i < group.size(); i += GameplayDynamics::TUPLE_COUNT)
            merges.push_back(MergeInfo{{group[i], group[i + 1], group[i + 2]}, m_comboFactor});
    }
    return merges;
}

// Items are removed from the bar and from the field, since UseJoker_A can put together a merge
// from both places.
void MainGameplayController::ApplyMerges(const std::vector<MergeInfo>& merges)
{
    std::int32_t stars = 0;
    for (const auto& merge : merges)
    {
        for (const auto& item : merge.Items)
        {
            RemoveFromStorageBar(item);
            m_playground.Remove(item.get());
            m_completedItems.push_back(item);
        }
        stars += merge.Stars;
    }
    // Stars are credited before the combo grows. Two merges found at factor 3 are both built with
    // 3, and afterwards the factor moves to 5 if the maximum allows it.
    CreditStars(stars);
    if (!merges.empty())
        IncreaseComboFactor(static_cast<std::int32_t>(merges.size()));
}

void MainGameplayController::MergeIfNeeded()
{
    // A merge needs a full group; most collects do not complete one.
    if (m_storageBarItems.size() < static_cast<std::size_t>(GameplayDynamics::TUPLE_COUNT))
        return;
    std::vector<MergeInfo> merges = GetAvailableMergesFromStorageBar();
    if (merges.empty())
        return;
    ApplyMerges(merges);
    Raise([&] { return GameplayMergeEvent{std::move(merges), m_storageBarItems}; });
}

void MainGameplayController::IncreaseComboFactor(std::int32_t count)
{
    // At the maximum the factor stays put, yet the event is still raised with the unchanged value.
    m_comboFactor = std::clamp(m_comboFactor + count, GameplayDynamics::STARS_COMBO_FACTOR_MIN,
                               GameplayDynamics::STARS_COMBO_FACTOR_MAX);
    m_history.TrackHighestComboFactor(m_comboFactor);
    Raise([&] { return GameplayComboFactorEvent{m_comboFactor}; });
}

void MainGameplayController::ResetComboFactor()
{
    // The highest factor recorded in the history is not touched by a reset.
    m_comboFactor = GameplayDynamics::STARS_COMBO_FACTOR_MIN;
    Raise([&] { return GameplayComboFactorEvent{m_comboFactor}; });
}

std::int32_t MainGameplayController::CreditStars(std::int32_t count)
{
    // Zero or negative counts are ignored, so the star total cannot shrink here.
    if (count <= 0)
        return 0;
    m_stars += count;
    return count;
}

// --- jokers

bool MainGameplayController::CanUseJoker(Joker joker) const
{
    // An advance answer without side effects. UseJoker does not call it; the separate joker
    // methods test their own conditions.
    if (!Playing())
        return false;
    switch (joker)
    {
    case Joker::A:
    {
        bool standard = false;
        m_playground.ForEach(
            [&](const ItemPtr& item)
            {
                standard = IsStandard(item);
                return !standard;
            });
        return standard;
    }
    case Joker::B:
        return !m_storageBarItems.empty();
    case Joker::C:
        return !m_playground.Empty();
    case Joker::D:
        return !IsFrozenTimer();
    }
    return false;
}

bool MainGameplayController::UseJoker(Joker joker)
{
    if (!Playing())
        return false;
    bool used = false;
    switch (joker)
    {
    case Joker::A:
        used = UseJoker_A();
        break;
    case Joker::B:
        used = UseJoker_B();
        break;
    case Joker::C:
        used = UseJoker_C();
        break;
    case Joker::D:
        used = UseJoker_D();
        break;
    }
    // A joker that could not act has changed nothing, so the goal check is skipped and the caller
    // learns that it was not spent.
    if (!used)
        return false;
    CheckGoals();
    return true;
}

// Merges one group of the type with the most items on the field, filling up from the bar when the
// field alone has too few. With two on the field and one in the bar, a group of three is complete.
bool MainGameplayController::UseJoker_A()
{
    const auto types = GetTypesByDescendingCountInPlayground();
    if (types.empty())
        return false;
    const ItemType type = types.front().first;
    std::vector<ItemPtr> items;
    m_playground.ForEach(
        [&](const ItemPtr& item)
        {
            if (item->Type == type)
                items.push_back(item);
            return items.size() < static_cast<std::size_t>(GameplayDynamics::TUPLE_COUNT);
        });
    for (const auto& item : m_storageBarItems)
    {
        if (items.size() >= static_cast<std::size_t>(GameplayDynamics::TUPLE_COUNT))
            break;
        if (item->Type == type)
            items.push_back(item);
    }
    // Nothing has been altered up to this point, so giving up here leaves the game as it was.
    if (items.size() < static_cast<std::size_t>(GameplayDynamics::TUPLE_COUNT))
        return false;
    MergeInfo merge{std::move(items), m_comboFactor};
    // Passes a copy, because the same merge is moved into the joker event afterwards. The merge
    // already holds the combo factor from before ApplyMerges raises it.
    ApplyMerges({merge});
    m_history.TrackJoker(Joker::A, CT_HISTORY_USE_RELATIVE_TIME);
    Raise([&] { return GameplayJokerEvent{Joker::A, JokerInfo_A{Now(), std::move(merge)}}; });
    return true;
}

bool MainGameplayController::UseJoker_B()
{
    if (m_storageBarArrival.empty())
        return false;
    // The last arrival still in the bar: merged items are erased from the arrival list too, so
    // this cannot name one that is gone.
    ItemPtr item = m_storageBarArrival.back();
    const auto it = std::find(m_storageBarItems.begin(), m_storageBarItems.end(), item);
    // Worked out before the removal, while the item still has a place in the grouped list.
    const auto slot = static_cast<std::int32_t>(it - m_storageBarItems.begin());
    RemoveFromStorageBar(item);
    m_playground.Add(item);
    m_history.TrackJoker(Joker::B, CT_HISTORY_USE_RELATIVE_TIME);
    Raise([&] { return GameplayJokerEvent{Joker::B, JokerInfo_B{Now(), slot, item}}; });
    return true;
}

bool MainGameplayController::UseJoker_C()
{
    if (m_playground.Empty())
        return false;
    // Changes nothing on the field or in the bar; apart from the history entry, the joker's effect
    // is left to whoever handles the event.
    m_history.TrackJoker(Joker::C, CT_HISTORY_USE_RELATIVE_TIME);
    Raise([&] { return GameplayJokerEvent{Joker::C, JokerInfo_C{Now()}}; });
    return true;
}

bool MainGameplayController::UseJoker_D()
{
    if (IsFrozenTimer())
        return false;
    GrantFreezeTime(GameplayDynamics::JOKER_D_FREEZE_TIME);
    m_lastFreezeTimestamp = Now();
    m_history.TrackJoker(Joker::D, CT_HISTORY_USE_RELATIVE_TIME);
    Raise(
        [&] {
            return GameplayJokerEvent{Joker::D, JokerInfo_D{Now(), GameplayDynamics::JOKER_D_FREEZE_TIME}};
        });
    return true;
}

// --- boosters

bool MainGameplayController::UseBooster(Booster booster)
{
    if (!Playing())
        return false;
    switch (booster)
    {
    case Booster::A:
        UseBooster_A();
        break;
    case Booster::B:
        UseBooster_B();
        break;
    default:
        return false;
    }
    CheckGoals();
    return true;
}

// Clears whole groups like UsePowerball_A, but gives no stars, leaves the combo alone and makes no
// history entry.
void MainGameplayController::UseBooster_A()
{
    std::vector<ItemPtr> items = FindTuples(GameplayDynamics::BOOSTER_A_TUPLES_COUNT);
    Complete(items);
    Raise([&] { return GameplayBoosterEvent{Booster::A, BoosterInfo_A{Now(), std::move(items)}}; });
}

void MainGameplayController::UseBooster_B()
{
    GrantAdditionnalTime(GameplayDynamics::BOOSTER_B_ADDITIONAL_TIME);
    Raise(
        [&]
        {
            return GameplayBoosterEvent{Booster::B,
                                        BoosterInfo_B{Now(), GameplayDynamics::BOOSTER_B_ADDITIONAL_TIME}};
        });
}

// --- powerballs

void MainGameplayController::Complete(const std::vector<ItemPtr>& items)
{
    // Takes the items out of both places because a group may be mixed. The list passed in must not
    // be the storage bar itself, since removal erases from the bar during this loop.
    for (const auto& item : items)
    {
        RemoveFromStorageBar(item);
        m_playground.Remove(item.get());
        m_completedItems.push_back(item);
    }
}

// Raises the combo after each triple, so later triples are worth more, unlike the merges in
// ApplyMerges. Six items at factor 3 make two triples worth 3 + 4 = 7 stars, and the factor ends
// at 5, provided the maximum is not reached.
std::int32_t MainGameplayController::CreditTriples(std::size_t itemCount)
{
    std::int32_t total = 0;
    for (std::size_t i = 0; i < itemCount / GameplayDynamics::TUPLE_COUNT; ++i)
    {
        total += m_comboFactor;
        IncreaseComboFactor(1);
    }
    CreditStars(total);
    return total;
}

void MainGameplayController::UsePowerball_A(const ItemPtr& item)
{
    std::vector<ItemPtr> items = FindTuples(GameplayDynamics::POWERBALL_A_TUPLES_COUNT);
    Complete(items);
    // Uses the item count before the list is moved into the event. With no tuple found it credits
    // nothing and leaves the combo unchanged.
    const std::int32_t stars = CreditTriples(items.size());
    m_history.TrackPowerball(Powerball::A, CT_HISTORY_USE_RELATIVE_TIME);
    Raise(
        [&] {
            return GameplayPowerballEvent{Powerball::A, item,
                                          PowerballInfo_A{Now(), std::move(items), stars}};
        });
}

void MainGameplayController::UsePowerball_B(const ItemPtr& item)
{
    // Feeds the same total as the time-up catchup and UseBooster_B, so the play time stays right
    // whichever of them gave the seconds.
    GrantAdditionnalTime(GameplayDynamics::POWERBALL_B_ADDITIONAL_TIME);
    m_history.TrackPowerball(Powerball::B, CT_HISTORY_USE_RELATIVE_TIME);
    Raise(
        [&]
        {
            return GameplayPowerballEvent{
                Powerball::B, item, PowerballInfo_B{Now(), GameplayDynamics::POWERBALL_B_ADDITIONAL_TIME}};
        });
}

void MainGameplayController::UsePowerball_C(const ItemPtr& item)
{
    // Completes the types that are in the bar with matching items from the field. The result is a
    // separate list, so Complete can empty the bar while walking through it.
    std::vector<ItemPtr> items = FindTuplesWithItems(m_storageBarItems);
    Complete(items);
    const std::int32_t stars = CreditTriples(items.size());
    m_history.TrackPowerball(Powerball::C, CT_HISTORY_USE_RELATIVE_TIME);
    Raise(
        [&] {
            return GameplayPowerballEvent{Powerball::C, item,
                                          PowerballInfo_C{Now(), std::move(items), stars}};
        });
}

// --- selection

std::vector<ItemType> MainGameplayController::GetUniqueTypes(const std::vector<ItemPtr>& items,
                                                             ItemCategory category)
{
    // Searches the result linearly instead of using TypeOrder, which accepts standard types only,
    // whereas this has to work for the category asked for.
    std::vector<ItemType> out;
    for (const auto& item : items)
    {
        if (ItemManager::GetCategory(item->Type) == category &&
            std::find(out.begin(), out.end(), item->Type) == out.end())
            out.push_back(item->Type);
    }
    return out;
}

// Counts what lies on the field and ignores the bar. Types are gathered in order of first
// appearance, which also settles ties later.
std::vector<std::pair<ItemType, std::int32_t>>
MainGameplayController::GetTypesByDescendingCountInPlayground() const
{
    std::array<std::int32_t, ItemTypeExtensions::StandardCount> counts{};
    TypeOrder types;
    m_playground.ForEach(
        [&](const ItemPtr& item)
        {
            if (IsStandard(item))
            {
                const int index = ItemTypeExtensions::IndexOf(item->Type);
                if (index >= 0)
                {
                    ++counts[static_cast<std::size_t>(index)];
                    types.Add(item->Type);
                }
            }
            return true;
        });
    std::vector<std::pair<ItemType, std::int32_t>> out;
    out.reserve(types.order.size());
    for (ItemType type : types.order)
        out.emplace_back(type, counts[static_cast<std::size_t>(ItemTypeExtensions::IndexOf(type))]);
    // A stable sort keeps equal counts in order of appearance: A 3, B 6, C 6 becomes B, C, A, so
    // UseJoker_A picks B.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

// Picks up to count groups without removing them from the game; the caller does that through
// Complete. It works on a copied pool, in which field items stand before bar items and are
// therefore taken first.
std::vector<ItemPtr> MainGameplayController::FindTuples(std::int32_t count) const
{
    std::vector<ItemPtr> pool = m_playground.ToVector();
    pool.insert(pool.end(), m_storageBarItems.begin(), m_storageBarItems.end());

    auto standardTypes = [&pool]
    {
        TypeOrder types;
        for (const auto& item : pool)
            types.Add(item->Type);
        return std::move(types.order);
    };
    std::vector<ItemType> types = standardTypes();
    std::vector<ItemPtr> out;
    if (types.empty())
        return out;
    for (std::int32_t attempt = 0; attempt < count; ++attempt)
    {
        if (types.empty())
            continue;
        // Drawn with the level's seed rather than from a shared sequence, so the choice follows
        // from the level and the types still in the pool.
        const auto index =
            Toolkit::SeedRandomRange(0, static_cast<std::int32_t>(types.size()), m_level.Params.Seed, 0);
        const ItemType type = types[static_cast<std::size_t>(index)];
        std::vector<std::size_t> found;
        for (std::size_t i = 0;
             i < pool.size() && found.size() < static_cast<std::size_t>(GameplayDynamics::TUPLE_COUNT); ++i)
        {
            if (pool[i]->Type == type)
                found.push_back(i);
        }
        // The attempt is used up without a result and the pool stays as it was, so the caller may
        // get fewer groups than requested.
        if (found.size() != static_cast<std::size_t>(GameplayDynamics::TUPLE_COUNT))
        {
            Engine::Log::Error(Engine::Format("[SW] Not valid number of items for this type {0}.",
                                              ItemTypeExtensions::ToString(type)));
            continue;
        }
        for (std::size_t i : found)
            out.push_back(pool[i]);
        // Erased from the highest index down, because each removal shifts what follows. For 2, 5
        // and 7, removing 2 first would make the other two point at the wrong items.
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(*it));
        // Rebuilt after each group, so that a type whose last items were just taken cannot be
        // drawn again.
        types = standardTypes();
    }
    return out;
}

// Extends each standard type among the given items to full groups with items from the field. Given
// A, A, B and groups of three, it looks for one more A and two more B.
std::vector<ItemPtr>
MainGameplayController::FindTuplesWithItems(const std::vector<ItemPtr>& initialItems) const
{
    TypeOrder types;
    for (const auto& item : initialItems)
        types.Add(item->Type);
    std::vector<ItemPtr> out;
    for (ItemType type : types.order)
    {
        std::vector<ItemPtr> group;
        for (const auto& item : initialItems)
        {
            if (item->Type == type)
                group.push_back(item);
        }
        const std::size_t tuple = GameplayDynamics::TUPLE_COUNT;
        if (group.size() % tuple != 0)
        {
            // Runs only when the remainder is not zero, so missing starts at 1 or more. The walk
            // ends as soon as it reaches 0, which keeps this unsigned value from wrapping around.
            std::size_t missing = tuple - group.size() % tuple;
            m_playground.ForEach(
                [&](const ItemPtr& item)
                {
                    // The identity check keeps an item from being added twice if it is both in the
                    // given list and on the field.
                    if (item->Type == type && std::find(group.begin(), group.end(), item) == group.end())
                    {
                        group.push_back(item);
                        --missing;
                    }
                    return missing > 0;
                });
        }
        // If the field could not supply enough, the whole type is left out, so the result holds
        // complete groups and CreditTriples has no remainder to drop.
        if (group.size() % tuple == 0)
            out.insert(out.end(), group.begin(), group.end());
    }
    return out;
}

} // namespace SW::Controllers::Game
