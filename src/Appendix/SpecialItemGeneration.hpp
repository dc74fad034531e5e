#pragma once

#include "Models/Game/ItemType.hpp"

#include <vector>

namespace SW::Appendix
{

// The special items a level receives besides its tuples: powerballs that teach or reward the crown
// streak, the weekend's coin items and the week's challenge items, as the gates and ledgers ask.
//
//   SpecialItemGeneration::Install();   // once at start-up, before any controller is made
class SpecialItemGeneration
{
public:
    // In order: due powerball tutorials (A, B), crown powerballs (A, then B), coins, weekly items.
    static std::vector<Models::Game::ItemType> GenerateSpecialItems();
    // Makes the level generator ask GenerateSpecialItems.
    static void Install();
    static void Uninstall();
};

} // namespace SW::Appendix
