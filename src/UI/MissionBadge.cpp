/*
 * Shows a feature's progress as a ring around its icon and draws attention while there is
 * something to claim. Create builds the layers and wires them to the component; Setup then applies
 * a state and may be called again whenever it changes. The endless bounce is the one thing that
 * lives on between calls: Setup starts or stops it as the claim flag changes, and OnDisable stops
 * it.
 */
#include "UI/MissionBadge.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/CircularProgressBar.hpp"
#include "UI/UIBuilder.hpp"

namespace SW::UI
{

void MissionBadge::Setup(const std::string& title, float progress, bool claim, bool animated, float duration)
{
    ActionBadge::Setup(title);
    m_progress = progress;
    m_claim = claim;
    // The colour follows the progress, not the claim flag: 0.99 is still normal, 1.0 takes the
    // claim colour.
    if (m_progressBar != nullptr)
        m_progressBar->Setup(progress, progress < 1.0f ? m_normalColor : m_claimColor, animated, duration);
    ToggleButtonBackground(claim);
    if (m_shine != nullptr)
        m_shine->SetActive(claim);
    // A bounce already playing is left alone, so repeated calls with a claim do not restart it.
    if (claim && !m_bounce.IsPlaying())
    {
        Engine::Node* target = m_icon != nullptr ? m_icon->GetNode() : GetNode();
        // Swings up to 1.12 and back, 0.45 s each way, until it is killed; the link ties it to the
        // node it scales.
        m_bounce = Engine::Tweens::Scale(target, 1.12f, 0.45f)
                       .SetEase(Engine::Ease::InOutSine)
                       .SetLoops(-1, Engine::LoopType::Yoyo)
                       .SetLink(target);
    }
    else if (!claim && m_bounce.IsPlaying())
    {
        m_bounce.Kill(false);
        // The kill can catch the icon in mid-swing, so its normal size is restored.
        if (m_icon != nullptr)
            m_icon->GetNode()->SetLocalScale({1, 1, 1});
    }
}

// The bounce does not resume by itself; the next Setup with a claim starts it.
void MissionBadge::OnDisable()
{
    m_bounce.Kill(false);
    if (m_icon != nullptr)
        m_icon->GetNode()->SetLocalScale({1, 1, 1});
    ActionBadge::OnDisable();
}

MissionBadge* MissionBadge::Create(Engine::Node* parent, const std::string& name, std::string_view iconId,
                                   Engine::Vector2 size)
{
    UIBuilder root(UIBuilder::Stretch(parent, name)->GetNode());
    root.Node()->AddComponent<Engine::UI::CanvasGroup>();
    const float ring = size.x;
    // Made before the ring, so the glow is drawn behind it and, being 1.2 times as wide, shows
    // around it.
    UIBuilder glow = root.Place("Shine", {0.5f, 1.0f}, {ring * 1.2f, ring * 1.2f}, {0, ring * 0.1f});
    glow.Fill(Engine::Color{1.0f, 0.95f, 0.55f, 0.55f}, UIBuilder::Shape::Disc);
    UIBuilder disc = root.Place("Ring", {0.5f, 1.0f}, {ring, ring});
    disc.Fill(UISkin::TrackDark, UIBuilder::Shape::Disc);
    UIBuilder fill = disc.Child("Fill");
    Engine::UI::Image* fillImage = fill.FillImage(Engine::Color::White(), UIBuilder::Shape::Disc);
    fillImage->Type = Engine::UI::Image::ImageType::Filled;
    fillImage->Method = Engine::UI::Image::FillMethod::Radial360;
    fillImage->FillOrigin = 2;
    // Covers the middle of the filled disc and leaves a band as the ring: at a width of 200 the
    // band is 18 wide.
    disc.Child("Inner", ring * 0.09f, ring * 0.09f, ring * 0.09f, ring * 0.09f)
        .Fill(UISkin::Panel, UIBuilder::Shape::Disc);
    UIBuilder icon = disc.Child("Icon", ring * 0.17f, ring * 0.17f, ring * 0.17f, ring * 0.17f);
    Engine::UI::Image* iconImage = icon.Icon(iconId);

    // The space left under the ring plus 20: a badge of 200 by 260 gets a title 80 high.
    const float titleHeight = size.y - ring + 20;
    UIBuilder title = root.Place("Title", {0.5f, 0.0f}, {size.x * 1.15f, titleHeight});
    Engine::UI::Image* background =
        title.Child("Background").FillImage(UISkin::Primary, UIBuilder::Shape::Medium);
    auto* badge = root.Node()->AddComponent<MissionBadge>();
    badge->m_titleLabel = title.Child("Label", 12, 4, 12, 4).Value(titleHeight * 0.5f, UISkin::Ink);
    badge->m_titleLabel->Wrap = false;
    badge->m_buttonBackground = background;
    background->GetNode()->SetActive(false);
    badge->m_icon = iconImage;
    badge->m_shine = glow.Node();
    glow.Node()->SetActive(false);
    badge->m_canvasGroup = root.Node()->GetComponent<Engine::UI::CanvasGroup>();
    auto* progress = disc.Node()->AddComponent<CircularProgressBar>();
    progress->m_contentBar = fillImage;
    badge->m_progressBar = progress;
    badge->m_button = root.TapTarget();
    return badge;
}

} // namespace SW::UI
