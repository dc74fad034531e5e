/*
 * Runs a reward from the opening animation to its delivery and then removes itself. A Display
 * method sets up its container and calls Open; from there control passes through animation
 * callbacks and taps. m_state holds the step (0 closed container, 1 opened, 2 claimed), while
 * m_clickable blocks taps during the animations between steps. Open relies on the node tree that
 * CreateTemplate builds. An overlay serves one Display call, since the closing step destroys its
 * node.
 */
#include "UI/Rewards/RewardOverlay.hpp"

#include "Appendix/AnimationBroadcaster.hpp"
#include "Appendix/Feedbacks.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Economy/PayoutProvider.hpp"
#include "Framework/UI/ViewAnimationPlayer.hpp"
#include "UI/Rewards/PayoutCounter.hpp"
#include "UI/Rewards/RewardContainerArt.hpp"
#include "UI/Rewards/SafeVault.hpp"
#include "UI/UIText.hpp"

#include <utility>

namespace SW::UI::Rewards
{

namespace
{
constexpr const char* kTag = "[SW]";

// Both anchors sit at the parent's centre, so `position` is an offset from there and `size` is the
// full size of the rectangle.
Engine::UI::RectTransform* Child(Engine::Node* parent, const char* name, Engine::Vector2 size,
                                 Engine::Vector2 position)
{
    Engine::Node* node = parent->CreateChild(name);
    auto* rect = node->AddComponent<Engine::UI::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

Engine::UI::RectTransform* Stretch(Engine::Node* parent, const char* name)
{
    auto* rect = parent->CreateChild(name)->AddComponent<Engine::UI::RectTransform>();
    rect->Stretch();
    return rect;
}
} // namespace

void RewardOverlay::DisplayGift(GiftBox::Type _type, std::shared_ptr<const Reward> _reward,
                                std::string _itemType, std::string _itemID, Callback _onOpenComplete,
                                Callback _onClaimComplete, Callback _onCloseComplete)
{
    // Setup comes before Open because Open sees only the container interface, which does not carry
    // the type. A null container is passed on: Open logs it and the callbacks still run.
    if (m_giftBox != nullptr)
        m_giftBox->Setup(_type);
    Open(m_giftBox, std::move(_reward), std::move(_itemType), std::move(_itemID), std::move(_onOpenComplete),
         std::move(_onClaimComplete), std::move(_onCloseComplete));
}

void RewardOverlay::DisplayTreasure(TreasureChest::Type _type, std::shared_ptr<const Reward> _reward,
                                    std::string _itemType, std::string _itemID, Callback _onOpenComplete,
                                    Callback _onClaimComplete, Callback _onCloseComplete)
{
    if (m_treasureChest != nullptr)
        m_treasureChest->Setup(_type);
    Open(m_treasureChest, std::move(_reward), std::move(_itemType), std::move(_itemID),
         std::move(_onOpenComplete), std::move(_onClaimComplete), std::move(_onCloseComplete));
}

void RewardOverlay::DisplaySafeVault(std::shared_ptr<const Reward> _reward, std::string _itemType,
                                     std::string _itemID, Callback _onOpenComplete, Callback _onClaimComplete,
                                     Callback _onCloseComplete)
{
    if (m_safeVault != nullptr)
        m_safeVault->Setup();
    Open(m_safeVault, std::move(_reward), std::move(_itemType), std::move(_itemID),
         std::move(_onOpenComplete), std::move(_onClaimComplete), std::move(_onCloseComplete));
}

// A null key clears the label, which Claim uses once there is nothing left to tap for.
void RewardOverlay::SetInstruction(const char* key)
{
    if (m_instructionLabel != nullptr)
        m_instructionLabel->SetText(key != nullptr ? SW::UI::UIText::Localize(key) : std::string());
}

void RewardOverlay::Open(IAnimatableRewardContainer* container, std::shared_ptr<const Reward> reward,
                         std::string itemType, std::string itemID, Callback onOpenComplete,
                         Callback onClaimComplete, Callback onCloseComplete)
{
    if (reward == nullptr)
    {
        // Nothing to hand over: still show the container so the caller's flow goes on.
        Engine::Log::Error(kTag, "A reward overlay was opened without a reward");
        // From here on m_reward is never null, which the payout loop below and Claim rely on when
        // they dereference it.
        reward = std::make_shared<Reward>();
    }
    m_container = container;
    m_reward = std::move(reward);
    m_itemType = std::move(itemType);
    m_itemID = std::move(itemID);
    m_onOpenComplete = std::move(onOpenComplete);
    m_onClaimComplete = std::move(onClaimComplete);
    m_onCloseComplete = std::move(onCloseComplete);
    m_state = 0;
    // Taps stay blocked until OnOpenAnimationEnd, so the container cannot be opened while the
    // overlay is still appearing.
    m_clickable = false;
    SetInstruction(CT_TAP_CLAIM);
    // The three containers occupy the same place, so only the chosen one may be active. The
    // dynamic_cast goes from the interface back to RewardContainer, so that both sides of the
    // comparison are the same base class. For a null container it gives null and all three are
    // switched off.
    for (RewardContainer* c :
         {static_cast<RewardContainer*>(m_giftBox), static_cast<RewardContainer*>(m_treasureChest),
          static_cast<RewardContainer*>(m_safeVault)})
        if (c != nullptr)
            c->GetNode()->SetActive(c == dynamic_cast<RewardContainer*>(container));

    const std::size_t n = m_reward->Payouts.size();
    // Fetched once for all placeholders. A missing picture is not fatal: the placeholders then
    // keep the default sprite and the flow goes on.
    Engine::UI::Sprite disc;
    if (n > 0)
        (void)RewardContainerArt::TryGetEffectSprite("glow", disc);
    for (std::size_t i = 0; i < n; ++i)
    {
        // Centres the row on the root: three payouts sit at -1, 0 and 1 times the spacing, two at
        // -0.5 and 0.5. The unsigned n - 1 cannot wrap, as the loop body runs only when n is at
        // least 1.
        const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * m_placeholderSpacing;
        const std::string name = "Placeholder" + std::to_string(i);
        auto* placeholder = Child(m_placeholdersRoot->GetNode(), name.c_str(), {210, 210}, {x, 0});
        auto* image = placeholder->GetNode()->AddComponent<Engine::UI::Image>();
        image->SetSprite(disc);
        image->SetColor(Engine::Color::White().WithAlpha(0.3f));
        // Lets a tap on the placeholder through to the backdrop's button.
        image->RaycastTarget = false;
        m_placeholders.push_back(placeholder);

        const std::string counterName = "Counter" + std::to_string(i);
        PayoutCounter* counter = PayoutCounter::Create(m_countersRoot->GetNode(), counterName.c_str());
        counter->Setup(m_reward->Payouts[i]);
        // Hidden until Reveal sends it flying. Counter i belongs to placeholder i, so both lists
        // must grow together.
        counter->GetNode()->SetActive(false);
        m_counters.push_back(counter);
    }
    if (m_container == nullptr)
        Engine::Log::Error(kTag, "A reward overlay has no container to show");
    // Without a playable animation the end step runs at once; otherwise the caller would never
    // hear back and taps would stay blocked.
    if (m_animations != nullptr && m_openAnimation.IsValid())
        m_animations->Play(m_openAnimation, [this] { OnOpenAnimationEnd(); });
    else
        OnOpenAnimationEnd();
}

void RewardOverlay::OnOpenAnimationEnd()
{
    // The member is emptied before the call, so the callback runs once at most, even if it leads
    // back into this overlay.
    if (auto callback = std::exchange(m_onOpenComplete, nullptr))
        callback();
    if (m_container != nullptr)
        m_container->AnimateIdle();
    // Set last, so the first tap is accepted only after the caller was told and the idle animation
    // was started.
    m_clickable = true;
}

// The first accepted tap opens the container and the second claims the reward. In state 2 a tap
// has no further step to start.
void RewardOverlay::OnOverlayClicked()
{
    if (!m_clickable)
        return;
    SW::Appendix::Feedbacks::Click();
    if (m_state == 0)
    {
        // The state moves on before the opening plays, and m_clickable keeps a quick second tap
        // from claiming before the counters have landed.
        m_state = 1;
        m_clickable = false;
        SetInstruction(CT_TAP_CONTINUE);
        // The callback for the start of the opening is left empty; only its completion matters
        // here, since it starts Reveal.
        if (m_container != nullptr)
            m_container->AnimateOpening({}, [this] { Reveal(); });
        else
            Reveal();
    }
    else if (m_state == 1)
    {
        Claim();
    }
}

void RewardOverlay::Reveal()
{
    // The last counter starts n - 1 staggers after the first, so the wait is one flight plus those
    // staggers: with a flight of 0.5, a stagger of 0.1 and three counters it is 0.7. The test for
    // n > 0 keeps the unsigned subtraction from wrapping when there are no payouts.
    const std::size_t n = m_counters.size();
    const float flights =
        m_counterFlightDuration + m_counterFlightStagger * static_cast<float>(n > 0 ? n - 1 : 0);
    // Stops an earlier sequence, whose callbacks would otherwise still act on the same counters.
    m_sequence.Kill();
    m_sequence = Engine::Sequence::Create()
                     .AppendInterval(m_revealDelay)
                     .AppendCallback(
                         [this]
                         {
                             SW::Appendix::Feedbacks::OpenReward();
                             // Read when the delay is over, not when the sequence is built, so it
                             // reflects where the container is at that moment. Without a container
                             // the counters start from the overlay's own position.
                             const Engine::Vector3 source = m_container != nullptr
                                                                ? m_container->GetRewardSourcePosition()
                                                                : GetNode()->Position();
                             for (std::size_t i = 0; i < m_counters.size(); ++i)
                             {
                                 PayoutCounter* counter = m_counters[i];
                                 counter->GetNode()->SetActive(true);
                                 // Both lists have the same length after Open, so the remainder is
                                 // simply i. With no counters the loop does not run, and the
                                 // division by an empty list's size is never reached.
                                 const Engine::Vector3 target =
                                     m_placeholders[i % m_placeholders.size()]->GetNode()->Position();
                                 counter->Fly(source, target, m_counterFlightDuration, 0.3f)
                                     .SetDelay(m_counterFlightStagger * static_cast<float>(i));
                             }
                         })
                     .AppendInterval(flights)
                     .AppendCallback([this] { m_clickable = true; })
                     .SetUnscaled()
                     .SetLink(GetNode());
}

// Delivers the payouts, starts their flights and closes the overlay. State and flag change first,
// so that no further tap can deliver the same reward again.
void RewardOverlay::Claim()
{
    m_state = 2;
    m_clickable = false;
    SetInstruction(nullptr);
    // The counters fly each payout to its counter and refresh it there, so the wallet's listeners
    // are not told now.
    Norva::Features::Economy::PayoutProvider::Instance().Deliver(*m_reward, false, m_itemType, m_itemID);
    // Each flight takes the counter's node as its argument, so it is started before that counter
    // is told to disappear.
    for (PayoutCounter* counter : m_counters)
    {
        SW::Appendix::AnimationBroadcaster::AnimatePayout(counter->GetPayout(), counter->GetNode(),
                                                          m_payoutFlightDuration);
        counter->Disappear(0.25f);
    }
    // Called once the reward is delivered but before the closing animation starts, so the caller
    // need not wait for the overlay to vanish.
    if (auto callback = std::exchange(m_onClaimComplete, nullptr))
        callback();
    if (m_animations != nullptr && m_closeAnimation.IsValid())
        m_animations->Play(m_closeAnimation, [this] { OnCloseAnimationEnd(); });
    else
        OnCloseAnimationEnd();
}

// The node is destroyed last, because the container and the callback are reached through members
// of a component on it.
void RewardOverlay::OnCloseAnimationEnd()
{
    if (m_container != nullptr)
        m_container->Clear();
    if (auto callback = std::exchange(m_onCloseComplete, nullptr))
        callback();
    Engine::Node::Destroy(GetNode());
}

void RewardOverlay::OnDestroy()
{
    // The sequence's callbacks capture `this` and must not run after the component is gone.
    m_sequence.Kill();
}

// The builder fills in the tree and the overlay's pointers to it, so the overlay can be displayed
// as soon as the template has been instantiated. The lambdas keep raw pointers to components on
// the same root and are valid only as long as it is.
std::shared_ptr<Engine::NodeTemplate> RewardOverlay::CreateTemplate()
{
    return std::make_shared<Engine::NodeTemplate>(
        "RewardOverlay",
        [](Engine::Node& root)
        {
            root.AddComponent<Engine::UI::RectTransform>()->Stretch();
            auto* group = root.AddComponent<Engine::UI::CanvasGroup>();
            auto* overlay = root.AddComponent<RewardOverlay>();
            overlay->m_animations = root.AddComponent<Norva::UI::ViewAnimationPlayer>();

            auto* backdrop = Stretch(&root, "Backdrop");
            auto* shade = backdrop->GetNode()->AddComponent<Engine::UI::Image>();
            shade->SetColor({0.04f, 0.03f, 0.12f, 0.85f});
            // The button stretches over the whole overlay, so a tap need not hit the container. A
            // pressed scale of 1 keeps the backdrop at full size.
            overlay->m_tapArea = backdrop->GetNode()->AddComponent<Engine::UI::Button>();
            overlay->m_tapArea->PressedScale = 1.0f;
            (void)overlay->m_tapArea->OnClick.Subscribe([overlay] { overlay->OnOverlayClicked(); }).Release();

            auto* containers = Child(&root, "Containers", {460, 460}, {0, 170});
            // Gives each container an equal node at the same spot; Open later leaves just one of
            // them active.
            auto place = [&](const char* name) {
                return Child(containers->GetNode(), name, {460, 460}, {0, 0})->GetNode();
            };
            overlay->m_giftBox = place("GiftBox")->AddComponent<GiftBox>();
            overlay->m_treasureChest = place("TreasureChest")->AddComponent<TreasureChest>();
            overlay->m_safeVault = place("SafeVault")->AddComponent<SafeVault>();

            // A root without size serves as a single point, from which Open spreads the
            // placeholders to both sides.
            overlay->m_placeholdersRoot = Child(&root, "Placeholders", {0, 0}, {0, -300});
            overlay->m_countersRoot = Stretch(&root, "Counters");

            auto* instruction = Child(&root, "Instruction", {900, 100}, {0, -560});
            overlay->m_instructionLabel = instruction->GetNode()->AddComponent<Engine::UI::Text>();
            overlay->m_instructionLabel->Alignment = Engine::UI::TextAnchor::MiddleCenter;
            overlay->m_instructionLabel->SetFontSize(54.0f);
            overlay->m_instructionLabel->RaycastTarget = false;

            // The small scale and zero alpha are set while the sequence is being made, so the
            // overlay does not show at full size first. The fade takes 0.25 seconds and the
            // scaling 0.5, so the container is fully opaque halfway through its growth. The node
            // is found by name, so renaming "Containers" above means changing it here and in the
            // closing animation.
            overlay->m_openAnimation = {
                "RewardOpen", [group](Engine::Node& node)
                {
                    Engine::Node* c = node.Find("Containers");
                    c->SetLocalScale(0.3f);
                    group->Alpha = 0.0f;
                    return Engine::Sequence::Create()
                        .Append(Engine::Tweens::FromTo(0, 1, 0.25f, [group](float a) { group->Alpha = a; }))
                        .Join(Engine::Tweens::Scale(c, 1.0f, 0.5f).SetEase(Engine::Ease::OutBack));
                }};
            // Nothing changes for the first 0.35 seconds, which leaves the payouts time to depart;
            // then fade and shrinking run together for 0.3. OnCloseAnimationEnd thus follows about
            // 0.65 seconds after the start.
            overlay->m_closeAnimation = {
                "RewardClose", [group](Engine::Node& node)
                {
                    Engine::Node* c = node.Find("Containers");
                    return Engine::Sequence::Create()
                        .AppendInterval(0.35f)
                        .Append(Engine::Tweens::FromTo(1, 0, 0.3f, [group](float a) { group->Alpha = a; }))
                        .Join(Engine::Tweens::Scale(c, 0.7f, 0.3f));
                }};
        });
}

} // namespace SW::UI::Rewards
