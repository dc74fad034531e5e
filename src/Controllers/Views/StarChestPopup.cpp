/*
 * Fills the shared progress popup with the star chest's numbers. They are read from
 * StarChestLedger on each call and not stored here, so a ledger change only has to trigger
 * Refresh.
 */
#include "Controllers/Views/StarChestPopup.hpp"

#include "Engine/Core/Log.hpp"
#include "Features/Chests/StarChestLedger.hpp"
#include "UI/UIText.hpp"

#include <algorithm>

namespace SW::Controllers::Views
{
using Norva::Features::Metagameplay::StarChestLedger;
using SW::UI::UIText;

float StarChestPopup::CurrentProgress() const
{
    return StarChestLedger::CurrentProgress();
}

ProgressPopup::Texts StarChestPopup::Describe() const
{
    const std::int32_t stars = StarChestLedger::CurrentUnits();
    const std::int32_t threshold = StarChestLedger::CurrentThreshold();
    // A count past the threshold leaves 0, not a negative number: 12 stars of 10 give 0 to go,
    // while the ratio still gets 12 and 10.
    return {Engine::Format(UIText::Localize("starchest.description.format"), std::max(0, threshold - stars)),
            Engine::Format(UIText::Localize("counter.ratio.format"), stars, threshold)};
}

void StarChestPopup::OnEnable()
{
    ProgressPopup::OnEnable();
    m_tokens.push_back(StarChestLedger::OnStateChanged.Subscribe([this] { Refresh(true); }));
}

StarChestPopup* StarChestPopup::Build(Engine::Node* parent)
{
    return BuildAs<StarChestPopup>(parent, "StarChestPopup", "star.chest.title", Container::StarChest, false);
}

} // namespace SW::Controllers::Views
