/*
 * Builds the list of extra items for a level by asking the Timeline gates whether each source is
 * open and the ledgers how many items it gives. Install hands the function to LevelGenerator,
 * which can then call it without this code knowing when. Generating only reads: no tutorial is
 * marked as triggered here.
 */
#include "Appendix/SpecialItemGeneration.hpp"

#include "Appendix/Timeline.hpp"
#include "Controllers/Game/LevelGenerator.hpp"
#include "Features/CoinChallenge/CoinChallengeLedger.hpp"
#include "Features/CrownAssist/CrownAssistLedger.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"

namespace SW::Appendix
{
using Models::Game::ItemType;
using Models::Game::Powerball;
using Norva::Features::Metagameplay::CoinChallengeLedger;
using Norva::Features::Metagameplay::CrownAssistLedger;
using Norva::Features::Metagameplay::WeeklyChallengeLedger;

std::vector<ItemType> SpecialItemGeneration::GenerateSpecialItems()
{
    std::vector<ItemType> items;
    auto add = [&items](ItemType type, std::int32_t count)
    {
        // A count of zero or less adds nothing, so ledger results need no check.
        for (std::int32_t i = 0; i < count; ++i)
        {
            items.push_back(type);
        }
    };
    // Stays due on later calls until the event is marked or the powerball has been used. The
    // tutorials have their own level limits, 24 and 25, below the crown gate, which opens at 26;
    // past that, both sources can add the same type.
    if (Timeline::MustTriggerEvent(Timeline::Event::Tutorial_Powerball_A))
    {
        add(ItemType::Powerball_A, 1);
    }
    if (Timeline::MustTriggerEvent(Timeline::Event::Tutorial_Powerball_B))
    {
        add(ItemType::Powerball_B, 1);
    }
    if (Timeline::CanUseFeature(Timeline::Feature::CrownAssist))
    {
        add(ItemType::Powerball_A, CrownAssistLedger::GetPerkCount(Powerball::A));
        add(ItemType::Powerball_B, CrownAssistLedger::GetPerkCount(Powerball::B));
    }
    if (Timeline::CanUseFeature(Timeline::Feature::CoinChallenge) && CoinChallengeLedger::ActiveChallenge())
    {
        add(ItemType::Special_Coin, CoinChallengeLedger::GetSpawnableItemCount());
    }
    if (Timeline::CanUseFeature(Timeline::Feature::WeeklyChallenge) &&
        !WeeklyChallengeLedger::HasCompleteAllSteps())
    {
        // With no item type for the current challenge, nothing is added.
        if (const std::optional<ItemType> type = WeeklyChallengeLedger::GetCurrentChallengeItemType())
        {
            add(*type, WeeklyChallengeLedger::GetSpawnableItemCount());
        }
    }
    return items;
}

void SpecialItemGeneration::Install()
{
    Controllers::Game::LevelGenerator::SetSpecialItemsSource(&GenerateSpecialItems);
}

void SpecialItemGeneration::Uninstall()
{
    // A null source takes the function out of the generator again.
    Controllers::Game::LevelGenerator::SetSpecialItemsSource(nullptr);
}

} // namespace SW::Appendix
