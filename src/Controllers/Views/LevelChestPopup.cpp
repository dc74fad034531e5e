/*
 * Feeds the shared ProgressPopup with the state of the level chest, which LevelChestLedger holds.
 * Describe turns the ledger's totals into the texts for the current chest, and OnEnable subscribes
 * to the ledger, so a change of state refreshes an open popup.
 */
#include "Controllers/Views/LevelChestPopup.hpp"

#include "Engine/Core/Log.hpp"
#include "Features/Chests/LevelChestLedger.hpp"
#include "Features/Chests/LevelChestProgressComputer.hpp"
#include "UI/UIText.hpp"

#include <algorithm>

namespace SW::Controllers::Views
{
using Norva::Features::Metagameplay::LevelChestLedger;
using Norva::Features::Metagameplay::LevelChestProgressComputer;
using SW::UI::UIText;

float LevelChestPopup::CurrentProgress() const
{
    return LevelChestLedger::CurrentProgress();
}

ProgressPopup::Texts LevelChestPopup::Describe() const
{
    // The levels of this chest: from the last one opened to the next.
    // (The thresholds alone: a step of the scale would draw a reward.)
    const auto state = LevelChestLedger::GetCurrentState();
    const std::int32_t next = LevelChestLedger::NextThreshold();
    const std::int32_t from = LevelChestProgressComputer::GetThreshold(state.Rank);
    // Counts within this chest and not from the first level. With thresholds of 20 and 30 and a
    // progress of 24, reached is 4 and the ratio reads 4 of 10. The inner max is needed because
    // std::clamp requires an upper bound no lower than the 0 below it.
    const std::int32_t reached = std::clamp(state.Progress - from, 0, std::max(0, next - from));
    return {Engine::Format(UIText::Localize("level.chest.description.format"), next),
            Engine::Format(UIText::Localize("counter.ratio.format"), reached, next - from)};
}

void LevelChestPopup::OnEnable()
{
    ProgressPopup::OnEnable();
    m_tokens.push_back(LevelChestLedger::OnStateChanged.Subscribe([this] { Refresh(true); }));
}

LevelChestPopup* LevelChestPopup::Build(Engine::Node* parent)
{
    return BuildAs<LevelChestPopup>(parent, "LevelChestPopup", "level.chest.title", Container::LevelChest,
                                    false);
}

} // namespace SW::Controllers::Views
