/*
 * Builds the card of one gift day and switches its parts by claim status. Create makes the parts
 * once, in the look of a locked day, and Setup fills in the texts, rebuilds the reward counters
 * and picks what is visible. Setup can be called again on the same button: it clears the counters
 * and the marker's tween of the previous call first. OnDisable stops that tween, and Setup is what
 * starts it.
 */
#include "UI/DailyGiftButton.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/HudIcons.hpp"
#include "UI/Rewards/GiftBox.hpp"
#include "UI/Rewards/PayoutCounter.hpp"
#include "UI/Rewards/TreasureChest.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

namespace SW::UI
{

namespace
{
// The containers are laid out on a 460-unit square (the reward overlay's); a day shows them smaller.
constexpr float kContainerSquare = 460.0f;
} // namespace

void DailyGiftButton::Setup(std::int32_t day, ClaimStatus status, std::shared_ptr<const Reward> reward)
{
    m_day = day;
    m_status = status;
    if (m_titleLabel != nullptr)
        m_titleLabel->SetText(Engine::Format(UIText::Localize("day.format"), day));
    if (m_descriptionLabel != nullptr)
        m_descriptionLabel->SetText(UIText::Localize(
            status == ClaimStatus::Claimed ? "daily.gift.chest.congrats" : "daily.gift.chest.description"));

    // Each counter sits in a "Payout" item of its own. The item is destroyed along with it, or
    // empty slots would pile up in the row with each Setup.
    for (Rewards::PayoutCounter* counter : m_counters)
        Engine::Node::Destroy(counter->GetNode()->Parent());
    // The pointers lead to destroyed nodes from here on and must not outlive them in the list.
    m_counters.clear();
    // Counters are built whatever the status; the row's visibility, set further down, is what
    // hides them before the claim. A null reward is logged and leaves the row empty, while the
    // rest of the card is still set up.
    if (reward != nullptr && m_rewardsRoot != nullptr)
    {
        // The slot shrinks with the counter: 200 * 0.75 gives 150, so the row's spacing fits the
        // scaled content.
        const float slot = 200.0f * CT_PAYOUT_SCALE;
        for (std::size_t i = 0; i < reward->Payouts.size(); ++i)
        {
            UIBuilder item = UIBuilder(m_rewardsRoot).Item("Payout" + std::to_string(i), slot, slot);
            Rewards::PayoutCounter* counter = Rewards::PayoutCounter::Create(item.Node(), "Counter");
            counter->GetNode()->SetLocalScale(CT_PAYOUT_SCALE);
            counter->m_countLabel->SetColor(UISkin::Ink);
            counter->Setup(reward->Payouts[i]);
            m_counters.push_back(counter);
        }
    }
    else if (reward == nullptr)
        Engine::Log::Error(Engine::LogTag::SW,
                           Engine::Format("the daily gift of day {0} has no reward", day));

    const bool claimed = status == ClaimStatus::Claimed;
    const bool claimable = status == ClaimStatus::Claimable;
    // Any status other than claimed or claimable gets the locked look.
    if (m_background != nullptr)
        m_background->SetColor(claimed ? m_claimedColor : claimable ? m_claimableColor : m_lockedColor);
    // The gift and the rewards share the middle of the card, so exactly one of the two is switched
    // on.
    if (m_giftRoot != nullptr)
        m_giftRoot->SetActive(!claimed);
    if (m_rewardsRoot != nullptr)
        m_rewardsRoot->SetActive(claimed);
    if (m_claimedMark != nullptr)
        m_claimedMark->SetActive(claimed);
    if (m_claimMarker != nullptr)
        m_claimMarker->SetActive(claimable);

    // Stopped for every status: a day that is no longer claimable must not go on bouncing, and a
    // second tween on the same scale would fight the first.
    m_markerBounce.Kill(false);
    if (m_gift != nullptr)
    {
        // The idle animation is started just on a button that is visible in the hierarchy; in the
        // other cases the gift is cleared.
        if (claimable && GetNode()->ActiveInHierarchy())
            m_gift->AnimateIdle();
        else
            m_gift->Clear();
    }
    if (claimable && m_claimMarker != nullptr)
    {
        // The tween starts from the current scale, so a marker caught mid-bounce would swing
        // between the wrong sizes.
        m_claimMarker->SetLocalScale(1.0f);
        // Swings from 1 to 1.12 and back, 0.45 s each way, without end and regardless of the time
        // scale.
        m_markerBounce = Engine::Tweens::Scale(m_claimMarker, 1.12f, 0.45f)
                             .SetEase(Engine::Ease::InOutSine)
                             .SetLoops(-1, Engine::LoopType::Yoyo)
                             .SetUnscaled()
                             .SetLink(m_claimMarker);
    }
}

void DailyGiftButton::OnDisable()
{
    // After this the marker rests at its normal size; enabling the button again does not restart
    // the bounce, a new Setup does.
    m_markerBounce.Kill(false);
    if (m_claimMarker != nullptr)
        m_claimMarker->SetLocalScale(1.0f);
}

DailyGiftButton* DailyGiftButton::Create(Engine::Node* parent, const char* name, Engine::Vector2 size,
                                         bool chest)
{
    UIBuilder root(UIBuilder::Stretch(parent, name)->GetNode());
    auto* button = root.Node()->AddComponent<DailyGiftButton>();
    button->m_chest = chest;
    UIBuilder card = root.Child("Card");
    card.Shadow(UIBuilder::Shape::Medium, 10);
    button->m_background = card.FillImage(button->m_lockedColor, UIBuilder::Shape::Medium, true);

    UIBuilder title = card.Place("Title", {0.5f, 1.0f}, {size.x - 40, 70}, {0, -10});
    button->m_titleLabel = title.Value(UISkin::FontCaption + 8, UISkin::Ink);
    button->m_titleLabel->Wrap = false;

    // The gift, or once claimed the rewards, in the middle; the chest's day tells of it below.
    const float bottom = chest ? 110.0f : 20.0f;
    // The inset of 80 at the top matches the title's height of 70 plus its offset of 10.
    UIBuilder middle = card.Child("Middle", 10, bottom, 10, 80);
    UIBuilder gift = middle.Place("Gift", {0.5f, 0.5f}, {kContainerSquare, kContainerSquare});
    const float giftHeight = chest ? 250.0f : 190.0f;
    // The container keeps its own layout square and is scaled as a whole: 250 / 460 is about 0.54
    // for the chest, 190 / 460 about 0.41 for the box.
    gift.Node()->SetLocalScale(giftHeight / kContainerSquare);
    // Both kinds are kept through the common RewardContainer pointer, so Setup animates or clears
    // them without asking which it is.
    if (chest)
    {
        auto* container = gift.Node()->AddComponent<Rewards::TreasureChest>();
        container->Setup(Rewards::TreasureChest::Type::DailyGift);
        button->m_gift = container;
    }
    else
    {
        auto* container = gift.Node()->AddComponent<Rewards::GiftBox>();
        container->Setup(Rewards::GiftBox::Type::TierDaily);
        button->m_gift = container;
    }
    button->m_giftRoot = gift.Node();
    UIBuilder rewards = middle.Row("Rewards", chest ? 20.0f : 0.0f);
    button->m_rewardsRoot = rewards.Node();
    // The rewards, the claim marker and the claimed mark start hidden, as on a locked day, until
    // Setup decides.
    rewards.Node()->SetActive(false);

    // On the other days m_descriptionLabel stays null, which Setup tests for.
    if (chest)
        button->m_descriptionLabel = card.Place("Description", {0.5f, 0.0f}, {size.x - 80, 90}, {0, 30})
                                         .Value(UISkin::FontCaption, UISkin::InkSoft);

    UIBuilder marker = card.Place("ClaimMarker", {0.5f, 0.0f}, {chest ? 260.0f : 200.0f, 64}, {0, -22});
    marker.Fill(UISkin::Primary, UIBuilder::Shape::Small);
    marker.Child("Label", 12, 4, 12, 4).Text("btn.claim", UISkin::FontCaption, UISkin::OnColor)->Wrap = false;
    button->m_claimMarker = marker.Node();
    marker.Node()->SetActive(false);

    UIBuilder check = card.Place("ClaimedMark", {1, 1}, {84, 84}, {14, 14});
    check.Fill(UISkin::Primary, UIBuilder::Shape::Disc);
    check.Child("Icon", 14, 14, 14, 14).Icon(HudIcons::CT_CHECK);
    button->m_claimedMark = check.Node();
    check.Node()->SetActive(false);

    // The whole card is the button. No click handler is attached here; that is left to the user of
    // m_button.
    button->m_button = card.Node()->AddComponent<Engine::UI::Button>();
    return button;
}

} // namespace SW::UI
