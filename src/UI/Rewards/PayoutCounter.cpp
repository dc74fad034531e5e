/*
 * Fills a small widget with one payout and animates it between two places on the screen. Setup
 * resolves the picture and the text through the static helpers, then shows either the count or the
 * ribbon, never both. Fly and Disappear share one tween, and each kills the previous one first
 * because both drive the same scale and alpha. Create builds the widgets, and Setup has to follow
 * before they show a payout.
 */
#include "UI/Rewards/PayoutCounter.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Engine/UI/UiTweens.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"
#include "UI/HudIcons.hpp"
#include "UI/HudResources.hpp"
#include "UI/Rewards/RewardContainerArt.hpp"
#include "UI/TimeSpanExtensions.hpp"
#include "UI/UISkin.hpp"

namespace SW::UI::Rewards
{

namespace
{
constexpr const char* kTag = "[SW]";

// Anchors the new child to its parent's centre, so `position` is an offset from there. AnchoredFor
// relies on this anchoring.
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

Engine::UI::Text* Label(Engine::Node* parent, const char* name, Engine::Vector2 size,
                        Engine::Vector2 position, float fontSize)
{
    auto* text = Child(parent, name, size, position)->GetNode()->AddComponent<Engine::UI::Text>();
    text->Alignment = Engine::UI::TextAnchor::MiddleCenter;
    text->Wrap = false;
    text->BestFit = true;
    text->BestFitMin = 20.0f;
    text->BestFitMax = fontSize;
    text->SetFontSize(fontSize);
    text->RaycastTarget = false;
    return text;
}

// The anchored position that puts a centre-anchored child of `parent` at a world position.
Engine::Vector2 AnchoredFor(const Engine::UI::RectTransform* parent, Engine::Vector3 world)
{
    // The local point is measured from the parent's own origin, wherever its pivot lies, so the
    // rectangle's centre is subtracted. With r.x = 0 and a width of 200, a local x of 150 becomes
    // 50.
    const Engine::Vector2 local = parent->ScreenToLocal({world.x, world.y});
    const Engine::Rect r = parent->GetRect();
    return {local.x - (r.x + r.width * 0.5f), local.y - (r.y + r.height * 0.5f)};
}
} // namespace

int PayoutCounter::CoinTier(std::int64_t amount)
{
    // The limits are inclusive: 500 is still tier 1 and 501 is tier 2. Zero and negative amounts
    // fall into tier 0.
    constexpr std::int64_t kUpTo[] = {100, 500, 1000, 2500, 5000};
    for (int tier = 0; tier < 5; ++tier)
        if (amount <= kUpTo[tier])
            return tier;
    return 5;
}

int PayoutCounter::CoinPictureIndex(std::int64_t amount, int pictureCount)
{
    // With four pictures, tier 5 wraps to picture 1. The check on the count also keeps the modulo
    // from dividing by zero.
    return pictureCount > 0 ? CoinTier(amount) % pictureCount : -1;
}

PayoutCounter::Ribbon PayoutCounter::RibbonOf(PayoutType type)
{
    switch (type)
    {
    case PayoutType::LimitedTimeInfiniteLives:
        return Ribbon::Lives;
    case PayoutType::LimitedTimeInfiniteBoosters_A:
    case PayoutType::LimitedTimeInfiniteBoosters_B:
    case PayoutType::LimitedTimeSpecialItemCombo:
        return Ribbon::Infinite;
    // Kinds not listed here show a plain count, so a new timed kind must be added above or its
    // duration will not appear.
    default:
        return Ribbon::None;
    }
}

std::string PayoutCounter::CountText(const Payout& payout)
{
    if (RibbonOf(payout.Type) != Ribbon::None)
        return SW::UI::TimeSpanExtensions::SingleHighestForm(payout.Duration());
    return std::to_string(payout.Count);
}

std::string PayoutCounter::PictureOf(const Payout& payout, const std::vector<std::string>& coinPictures)
{
    using SW::UI::HudIcons;
    switch (payout.Type)
    {
    case PayoutType::Coins:
    {
        // The index is -1 when there are no coin pictures, which turns into an empty name instead
        // of an access outside the vector.
        const int i = CoinPictureIndex(payout.Count, static_cast<int>(coinPictures.size()));
        return i < 0 ? std::string() : coinPictures[static_cast<std::size_t>(i)];
    }
    case PayoutType::Jokers_A:
        return HudIcons::ResourceName(HudIcons::CT_JOKER_A);
    case PayoutType::Jokers_B:
        return HudIcons::ResourceName(HudIcons::CT_JOKER_B);
    case PayoutType::Jokers_C:
        return HudIcons::ResourceName(HudIcons::CT_JOKER_C);
    case PayoutType::Jokers_D:
        return HudIcons::ResourceName(HudIcons::CT_JOKER_D);
    case PayoutType::Boosters_A:
    case PayoutType::LimitedTimeInfiniteBoosters_A:
        return HudIcons::ResourceName(HudIcons::CT_BOOSTER_A);
    case PayoutType::Boosters_B:
    case PayoutType::LimitedTimeInfiniteBoosters_B:
        return HudIcons::ResourceName(HudIcons::CT_BOOSTER_B);
    case PayoutType::Lives:
    case PayoutType::LimitedTimeInfiniteLives:
        return HudIcons::ResourceName(HudIcons::CT_LIFE);
    case PayoutType::LimitedTimeSpecialItemCombo:
        // The picture follows the current weekly challenge; while there is no item the name is
        // empty and Setup reports the missing picture.
        if (const auto item =
                Norva::Features::Metagameplay::WeeklyChallengeLedger::GetCurrentChallengeItemType())
            return "items/icons/" + std::string(SW::Models::Game::ItemTypeExtensions::GetName(*item));
        return {};
    }
    return {};
}

void PayoutCounter::Setup(const Payout& payout)
{
    m_payout = payout;
    // The coin pictures are only fetched for coins, as PictureOf does not read the list for other
    // kinds.
    const std::vector<std::string> coins =
        payout.Type == PayoutType::Coins ? RewardContainerArt::CoinPictures() : std::vector<std::string>{};
    m_pictureName = PictureOf(payout, coins);
    Engine::UI::Sprite sprite;
    if (m_pictureName.empty() || !HudResources::TryGetSprite(m_pictureName, sprite))
    {
        Engine::Log::Error(kTag,
                           Engine::Format("No picture for the payout {0} ({1})",
                                          Norva::Features::Economy::ToString(payout.Type), m_pictureName));
        // Cleared after logging so that PictureName() tells callers that nothing was found, even
        // when a name had been worked out.
        m_pictureName.clear();
    }
    if (m_icon != nullptr)
    {
        m_icon->SetSprite(sprite);
        // Without a valid sprite the icon is made transparent, so no blank rectangle shows and a
        // reused counter does not keep its former picture.
        m_icon->SetAlpha(sprite.IsValid() ? 1.0f : 0.0f);
    }
    const Ribbon ribbon = RibbonOf(payout.Type);
    // Both labels get the same text; the ribbon kind decides which of them is visible.
    const std::string text = CountText(payout);
    if (m_countLabel != nullptr)
    {
        m_countLabel->GetNode()->SetActive(ribbon == Ribbon::None);
        m_countLabel->SetText(text);
    }
    if (m_ribbon != nullptr)
    {
        m_ribbon->GetNode()->SetActive(ribbon != Ribbon::None);
        m_ribbon->SetColor(ribbon == Ribbon::Lives ? SW::UI::UISkin::Heart : SW::UI::UISkin::SkyDeep);
    }
    if (m_ribbonLabel != nullptr)
        m_ribbonLabel->SetText(text);
    // Among the ribbon kinds only infinite lives also get the symbol over the picture.
    if (m_infiniteSymbol != nullptr)
        m_infiniteSymbol->GetNode()->SetActive(payout.Type == PayoutType::LimitedTimeInfiniteLives);
}

void PayoutCounter::PlaceAt(Engine::Vector3 world)
{
    auto* rect = GetNode()->GetComponent<Engine::UI::RectTransform>();
    auto* parent = rect != nullptr ? rect->ParentRect() : nullptr;
    // Without a parent rectangle there is nothing to convert the position into, so the counter
    // stays where it is.
    if (parent != nullptr)
        rect->SetAnchoredPosition(AnchoredFor(parent, world));
}

Engine::Sequence PayoutCounter::Fly(Engine::Vector3 source, Engine::Vector3 destination, float duration,
                                    float startScale, Callback onComplete)
{
    m_tween.Kill();
    auto* rect = GetNode()->GetComponent<Engine::UI::RectTransform>();
    auto* parent = rect->ParentRect();
    // The position, scale and alpha are set before the tween is built, because the tweens run from
    // the current values to their targets.
    PlaceAt(source);
    GetNode()->SetLocalScale(startScale);
    if (m_group != nullptr)
        m_group->Alpha = 0.0f;
    // Without a parent rectangle the target is the current position, so the counter grows and
    // fades in on the spot.
    const Engine::Vector2 to =
        parent != nullptr ? AnchoredFor(parent, destination) : rect->AnchoredPosition();
    // With a duration of 1 the scale runs from 0 to 1, the move from 0.05 to 1 and the fade from 0
    // to 0.1, so scale and move end together. Unscaled time keeps the flight going while the
    // game's time is slowed or stopped.
    m_tween =
        Engine::Sequence::Create()
            .Insert(0.0f, Engine::Tweens::Scale(GetNode(), 1.0f, duration).SetEase(Engine::Ease::OutBack))
            .Insert(
                duration * 0.05f,
                Engine::UI::UiTweens::AnchorPos(rect, to, duration * 0.95f).SetEase(Engine::Ease::OutQuad))
            .SetUnscaled()
            .SetLink(GetNode());
    if (m_group != nullptr)
        m_tween.Insert(0.0f, Engine::UI::UiTweens::Fade(m_group, 1.0f, duration * 0.1f));
    if (onComplete)
        m_tween.OnComplete(std::move(onComplete));
    return m_tween;
}

Engine::Sequence PayoutCounter::Disappear(float duration, Callback onComplete)
{
    m_tween.Kill();
    m_tween = Engine::Sequence::Create()
                  .Append(Engine::Tweens::Scale(GetNode(), 0.0f, duration).SetEase(Engine::Ease::InBack))
                  .SetUnscaled()
                  .SetLink(GetNode());
    // Joined to the shrink, so both run side by side and end at the same moment.
    if (m_group != nullptr)
        m_tween.Join(Engine::UI::UiTweens::Fade(m_group, 0.0f, duration));
    if (onComplete)
        m_tween.OnComplete(std::move(onComplete));
    return m_tween;
}

void PayoutCounter::OnDestroy()
{
    // The tween drives this node's components, so it must not outlive them.
    m_tween.Kill();
}

PayoutCounter* PayoutCounter::Create(Engine::Node* parent, const char* name)
{
    auto* root = Child(parent, name, {200, 200}, {0, 0});
    Engine::Node* node = root->GetNode();
    auto* counter = node->AddComponent<PayoutCounter>();
    counter->m_group = node->AddComponent<Engine::UI::CanvasGroup>();
    // The group and the images are closed to raycasts, so a counter flying over the interface does
    // not take taps meant for what lies below.
    counter->m_group->BlocksRaycasts = false;
    counter->m_icon = Child(node, "Icon", {170, 170}, {0, 12})->GetNode()->AddComponent<Engine::UI::Image>();
    counter->m_icon->PreserveAspect = true;
    counter->m_icon->RaycastTarget = false;
    counter->m_infiniteSymbol =
        Child(node, "Infinite", {70, 70}, {0, 12})->GetNode()->AddComponent<Engine::UI::Image>();
    counter->m_infiniteSymbol->RaycastTarget = false;
    if (Engine::UI::Sprite infinite; HudIcons::TryGetSprite(HudIcons::CT_INFINITE, infinite))
        counter->m_infiniteSymbol->SetSprite(infinite);
    // The symbol and the ribbon start hidden, matching a plain count, until Setup chooses.
    counter->m_infiniteSymbol->GetNode()->SetActive(false);
    counter->m_countLabel = Label(node, "Count", {200, 60}, {0, -78}, 52.0f);
    auto* ribbon = Child(node, "Ribbon", {190, 56}, {0, -74});
    counter->m_ribbon = ribbon->GetNode()->AddComponent<Engine::UI::Image>();
    counter->m_ribbon->RaycastTarget = false;
    // The duration label is a child of the ribbon, so switching the ribbon's node off hides both.
    counter->m_ribbonLabel = Label(ribbon->GetNode(), "Duration", {180, 50}, {0, 0}, 40.0f);
    ribbon->GetNode()->SetActive(false);
    return counter;
}

} // namespace SW::UI::Rewards
