/*
 * Plays a level by choosing items and collecting them through the controller until play stops. The
 * constructor sorts the start items into special ones and one list per standard type; the greedy
 * choice works from these lists, while the random one asks the controller for the current field.
 * PlayToEnd turns its step count into elapsed seconds, first ticks the level clock for the whole
 * seconds that have come due, then makes one tap.
 */
#include "Controllers/Game/GameplayBot.hpp"

#include "Engine/Core/Clock.hpp"
#include "Models/Game/ItemManager.hpp"

#include <cmath>

namespace SW::Controllers::Game
{
using namespace SW::Models::Game;

GameplayBot::GameplayBot(MainGameplayController& controller, const std::vector<ItemPtr>& playgroundItems,
                         Strategy strategy, std::int32_t seed)
    : m_controller(controller), m_strategy(strategy), m_random(seed)
{
    for (const auto& item : playgroundItems)
    {
        if (ItemManager::GetCategory(item->Type) != ItemCategory::Standard)
        {
            m_specials.push_back(item);
            continue;
        }
        const int index = ItemTypeExtensions::IndexOf(item->Type);
        if (index >= 0)
            m_byType[static_cast<std::size_t>(index)].push_back(item);
    }
}

// The cursor stays on the item it returns, so asking again while that item can still be tapped
// gives the same one.
ItemPtr GameplayBot::FirstInField(ItemType type)
{
    const int index = ItemTypeExtensions::IndexOf(type);
    if (index < 0 || index >= ItemTypeExtensions::StandardCount)
        return nullptr;
    auto& items = m_byType[static_cast<std::size_t>(index)];
    auto& cursor = m_cursor[static_cast<std::size_t>(index)];
    // Items behind the cursor have left the field; a catch-up or joker can bring them back, so a
    // miss rescans once from the start.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (; cursor < items.size(); ++cursor)
        {
            if (m_controller.CanInteractWithItem(items[cursor]))
                return items[cursor];
        }
        cursor = 0;
    }
    return nullptr;
}

ItemPtr GameplayBot::MostPlentifulInField()
{
    const auto types = m_controller.GetTypesByDescendingCountInPlayground();
    return types.empty() ? nullptr : FirstInField(types.front().first);
}

ItemPtr GameplayBot::NextTap()
{
    if (m_strategy == Strategy::Random)
    {
        const auto field = m_controller.PlaygroundItems();
        if (field.empty())
            return nullptr;
        return field[m_random.Next() % field.size()];
    }

    for (const auto& item : m_specials)
    {
        if (m_controller.CanInteractWithItem(item))
            return item;
    }

    // The bar's type with the most items that the field can still add to.
    const auto bar = m_controller.StorageBarItems();
    ItemPtr best;
    std::size_t bestCount = 0;
    // Counts runs of equal neighbours. With A, B, B, C in the bar, A is taken first with 1, B
    // replaces it with 2, and C is skipped because 1 is not more than 2. If the field has no B
    // left, A stays the choice. On a tie the run nearer the front wins.
    for (std::size_t i = 0; i < bar.size();)
    {
        std::size_t j = i;
        while (j < bar.size() && bar[j]->Type == bar[i]->Type)
            ++j;
        const std::size_t count = j - i;
        if (count > bestCount)
        {
            if (ItemPtr candidate = FirstInField(bar[i]->Type))
            {
                best = std::move(candidate);
                bestCount = count;
            }
        }
        i = j;
    }
    if (best)
        return best;
    return MostPlentifulInField();
}

GameplayBot::Outcome GameplayBot::PlayToEnd(double tapsPerSecond, bool moveClock)
{
    Outcome outcome;
    const double rate = tapsPerSecond > 0 ? tapsPerSecond : 1.0;
    const double startTime = Engine::Clock::NowUnixPrecise();
    auto tick = [&]
    {
        m_controller.ConsumeRemainingTimeTick();
        ++outcome.Ticks;
        if (m_controller.RemainingTime() <= 0)
            m_controller.CheckGoals();
    };
    // Time is counted from the number of steps, not summed, so that it does not drift.
    for (std::int64_t step = 1; m_controller.Playing(); ++step)
    {
        const double elapsed = static_cast<double>(step) / rate;
        if (moveClock)
            Engine::Clock::SetNow(startTime + elapsed);
        // At 2 taps per second, step 1 gives 0.5 s and no tick, step 2 gives 1.0 s and the first
        // tick. The small addition keeps a quotient rounded to just under a whole second from
        // delaying its tick by a step.
        const auto due = static_cast<std::int64_t>(std::floor(elapsed + 1e-9));
        while (outcome.Ticks < due && m_controller.Playing())
            tick();
        if (!m_controller.Playing())
            break;
        if (ItemPtr item = NextTap())
        {
            // A refused tap is not counted, but its share of time has passed all the same.
            if (m_controller.CollectItem(item))
                ++outcome.Taps;
        }
        else if (outcome.Ticks >= due)
        {
            // Nothing to tap: only the clock can end the level now.
            tick();
        }
    }
    return outcome;
}

} // namespace SW::Controllers::Game
