/*
 * Builds a gallery scene of UI widgets in code and then plays a short scripted show over it. Build
 * creates the canvas, the cards, the popup, the flight layers and the managers, wires the clicks
 * and, near its end, adds the component whose Start launches Script. The two halves share no
 * pointers: Script finds its widgets again by node name ("ProgressCard", "Bar", "Ring", "Bubble"),
 * so a rename in Build has to be repeated there. Views are likewise joined by id, "main" for the
 * gallery and "p_generic" for the popup. The helpers ahead of Build each make one kind of widget
 * and fill in the component fields it works with.
 */
#include "Framework/Demo/WidgetsDemo.hpp"

#include "Appendix/AnimationBroadcaster.hpp"
#include "Appendix/Feedbacks.hpp"
#include "Controllers/Scenes/OverlayAnimator.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Framework/FX/HapticManager.hpp"
#include "Framework/Shared/Bouncable.hpp"
#include "Framework/Shared/Spinner.hpp"
#include "Framework/Sound/SoundManager.hpp"
#include "Framework/UI/BaseView.hpp"
#include "Framework/UI/OverlayManager.hpp"
#include "Framework/UI/PopupOptions.hpp"
#include "Framework/UI/SafeAreaRectTransform.hpp"
#include "Framework/UI/UIManager.hpp"
#include "Framework/UI/UIParticleSystem.hpp"
#include "UI/ActionPopup.hpp"
#include "UI/BouncableCounter.hpp"
#include "UI/Bubble.hpp"
#include "UI/CircularProgressBar.hpp"
#include "UI/ISimulatedBounce.hpp"
#include "UI/InfoBubbleOverlay.hpp"
#include "UI/LinearProgressBar.hpp"
#include "UI/LoaderButton.hpp"
#include "UI/NoticePanel.hpp"
#include "UI/ParticleTargetEffector.hpp"
#include "UI/QualifierButton.hpp"
#include "UI/Textable.hpp"
#include "UI/TimeSpanExtensions.hpp"
#include "UI/TintableButton.hpp"
#include "UI/ToggleButton.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UISkin.hpp"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace Norva::Demo
{

using Engine::Color;
using Engine::Node;
using Engine::Vector2;
using Engine::UI::RectTransform;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

namespace
{

// A coins counter that ticks up while a flight lands on it.
class DemoCoinCounter : public SW::UI::BouncableCounter, public SW::UI::ISimulatedBounce
{
public:
    // The number being shown. CoinPill sets it directly and TickUp then moves it, pushing each new
    // value to the label through RefreshCount.
    int Count = 0;

    // Does nothing while the counter is inactive or disabled: no routine starts and `count` is not
    // added later either.
    void SimulateBounce(int count, int particleCount, float delay, float duration) override
    {
        if (IsActiveAndEnabled())
            StartRoutine(TickUp(count, particleCount, delay, duration));
    }

private:
    // Adds `count` to Count in equal time steps. Whole-number division may make the steps differ
    // by one, yet the last one lands exactly on start + count.
    Engine::Routine TickUp(int count, int particles, float delay, float duration)
    {
        // Waits before reading Count, so a change made to it during the delay is part of the
        // starting value.
        co_await Engine::Seconds(delay);
        // A bounce shows its number at the top of its swell: tick no faster than a bounce lasts.
        const int steps = std::max(1, std::min(particles, static_cast<int>(duration / 0.3f)));
        // Kept fixed for the whole loop: every step is worked out from this base, not from the
        // previous step, so rounding does not add up.
        const int start = Count;
        for (int i = 1; i <= steps; ++i)
        {
            // Multiplying before dividing keeps the fraction until the end. With Count 1250, count
            // 40, 40 particles and duration 1.0, steps is min(40, 3) = 3 and the label shows 1263,
            // 1276 and 1290. The lower bound of 1 on steps keeps this division valid when there
            // are no particles or the duration is under 0.3.
            Count = start + count * i / steps;
            RefreshCount(Count, true);
            // The wait follows the number, so the first one shows as soon as the delay is over and
            // the total is reached one step before `duration` runs out.
            co_await Engine::Seconds(duration / static_cast<float>(steps));
        }
    }
};

// Answers a default sprite when the texture cannot be found, so a missing icon does not stop the
// build.
Engine::UI::Sprite Icon(Engine::Resources::ResourceCache& resources, const std::string& name)
{
    Engine::UI::Sprite sprite;
    Engine::Render::TextureId texture = Engine::Render::kInvalidId;
    if (resources.TryGetTexture("items/icons/" + name, texture))
    {
        sprite.Texture = texture;
        // The size is a fixed 128 by 128 and is not read from the texture; callers give the size
        // on screen separately, through the rect they place the picture in.
        sprite.Size = {128, 128};
    }
    return sprite;
}

// Answers the Image, not the node, because callers go on to recolour it, parent a mark to it or
// use its node as a particle target.
Engine::UI::Image* Picture(Node* parent, const std::string& name, const Engine::UI::Sprite& sprite,
                           Vector2 size, Vector2 anchor, Vector2 position)
{
    RectTransform* rect = UIBuilder::Rect(parent, name, size, anchor, position);
    auto* image = rect->GetNode()->AddComponent<Engine::UI::Image>();
    image->SetSprite(sprite);
    // Pictures are decoration here; keeping them out of raycasts lets a press reach a control they
    // overlap.
    image->RaycastTarget = false;
    return image;
}

// A white card with a small heading, hung from the top of `parent` at `top` units down.
Node* Card(Node* parent, const std::string& name, float top, float height, const std::string& heading)
{
    // The rect is placed by its centre, hence the extra half height. The progress card at top 310
    // with height 330 gets y = -475 and ends at 640, which leaves 30 units before the next card at
    // 670. Changing one card's height means moving the cards below it.
    RectTransform* card =
        UIBuilder::Rect(parent, name, {960, height}, {0.5f, 1.0f}, {0, -top - height * 0.5f});
    // Made before the body, because later siblings draw on top: the body then covers the shadow
    // except where it sticks out.
    auto* shadow = UIBuilder::Stretch(card->GetNode(), "Shadow", 0, -10, 0, 10);
    UIBuilder::Paint(shadow->GetNode(), Color{0.1f, 0.15f, 0.45f, 0.18f}, UISkin::RoundedLarge());
    auto* body = UIBuilder::Stretch(card->GetNode(), "Body");
    UIBuilder::Paint(body->GetNode(), UISkin::Panel, UISkin::RoundedLarge());
    auto* title = UIBuilder::Rect(card->GetNode(), "Heading", {880, 60}, {0.5f, 1.0f}, {0, -50});
    UIBuilder::Label(title->GetNode(), heading, 40, UISkin::InkSoft, Engine::UI::TextAnchor::MiddleLeft);
    // The outer card is handed back, not the body. Content added to it comes after the body and so
    // draws above it, and lookups by name such as Find("Chest") start from this node.
    return card->GetNode();
}

// A rounded pill with an icon and a number, hung from the top bar.
DemoCoinCounter* CoinPill(Node* parent, const Engine::UI::Sprite& icon, Vector2 anchor, Vector2 position,
                          int value, const char* tag)
{
    // `tag` serves twice, as the prefix of the pill's node name and as the tag of its icon.
    RectTransform* pill = UIBuilder::Rect(parent, std::string(tag) + "Pill", {330, 110}, anchor, position);
    UIBuilder::Paint(pill->GetNode(), Color{0.12f, 0.2f, 0.5f, 0.35f}, UISkin::RoundedMedium());
    auto* counter = pill->GetNode()->AddComponent<DemoCoinCounter>();
    // Set by hand together with the label text below, both from `value`, so that they agree before
    // the first RefreshCount.
    counter->Count = value;
    // Holds the number and the icon but not the pill's background, which is painted on the outer
    // node and stays out of the bouncing container.
    auto* container = UIBuilder::Stretch(pill->GetNode(), "Bounce");
    counter->m_bouncableContainer = container->GetNode();
    auto* label = UIBuilder::Stretch(container->GetNode(), "Count", 120, 0, 24, 0);
    counter->m_countLabel = UIBuilder::Label(label->GetNode(), std::to_string(value), 54, UISkin::OnColor,
                                             Engine::UI::TextAnchor::MiddleRight);
    Engine::UI::Image* picture = Picture(container->GetNode(), "Icon", icon, {130, 130}, {0, 0.5f}, {50, 0});
    // The tag goes on the icon, the same node that becomes the particle receiver, not on the pill
    // around it.
    picture->GetNode()->SetTag(tag);
    counter->m_particleReceiver = picture->GetNode();
    return counter;
}

// Lays two fills over each other in one track: a gold one for progress and one in the primary
// colour, with a check mark, for the completed bar. Both start from the same left edge.
SW::UI::LinearProgressBar* MakeLinearBar(Node* parent, Vector2 position, float width)
{
    RectTransform* outer = UIBuilder::Rect(parent, "Bar", {width, 64}, {0.5f, 1.0f}, position);
    UIBuilder::Paint(outer->GetNode(), UISkin::TrackDark, UISkin::RoundedSmall());
    auto* bar = outer->GetNode()->AddComponent<SW::UI::LinearProgressBar>();
    RectTransform* content = UIBuilder::Rect(outer->GetNode(), "Fill", {40, 48}, {0, 0.5f});
    // With the pivot on the left edge, a change of width extends the fill to the right and leaves
    // its start in place. The pivot is set before the position, so that the 8 below is measured
    // from that edge.
    content->SetPivot({0, 0.5f});
    content->SetAnchoredPosition({8, 0});
    UIBuilder::Paint(content->GetNode(), UISkin::Gold, UISkin::RoundedSmall());
    RectTransform* complete = UIBuilder::Rect(outer->GetNode(), "Complete", {40, 48}, {0, 0.5f});
    complete->SetPivot({0, 0.5f});
    complete->SetAnchoredPosition({8, 0});
    UIBuilder::Paint(complete->GetNode(), UISkin::Primary, UISkin::RoundedSmall());
    // A group covers the bar together with the check mark nested in it, so one alpha fades both.
    auto* group = complete->GetNode()->AddComponent<Engine::UI::CanvasGroup>();
    RectTransform* check = UIBuilder::Rect(complete->GetNode(), "Check", {84, 84}, {1, 0.5f});
    UIBuilder::Paint(check->GetNode(), UISkin::OnColor, UISkin::Disc());
    auto* tick = UIBuilder::Stretch(check->GetNode(), "Tick");
    UIBuilder::Label(tick->GetNode(), "OK", 34, UISkin::Primary);
    bar->m_outerBar = outer;
    bar->m_contentBar = content;
    bar->m_completeBar = group;
    bar->m_checkmark = check->GetNode();
    // Repeats the x offset of 8 given to both fills, and the 8 units left above and below a 48
    // high fill in a 64 high track. At width 600 this leaves 584 for the fill. Change these
    // numbers together.
    bar->m_leftMargin = 8;
    bar->m_rightMargin = 8;
    bar->m_minWidth = 48;
    return bar;
}

// Makes a ring out of stacked discs: the track, a radial fill over it, and a smaller disc that
// hides the middle. Draw order follows creation order, so the hole has to come after the fill.
SW::UI::CircularProgressBar* MakeRing(Node* parent, Vector2 anchor, Vector2 position)
{
    RectTransform* ring = UIBuilder::Rect(parent, "Ring", {190, 190}, anchor, position);
    UIBuilder::Paint(ring->GetNode(), UISkin::TrackDark, UISkin::Disc());
    auto* bar = ring->GetNode()->AddComponent<SW::UI::CircularProgressBar>();
    RectTransform* fill = UIBuilder::Stretch(ring->GetNode(), "Fill");
    auto* image = UIBuilder::Paint(fill->GetNode(), UISkin::Secondary, UISkin::Disc());
    image->Type = Engine::UI::Image::ImageType::Filled;
    image->Method = Engine::UI::Image::FillMethod::Radial360;
    image->FillOrigin = 2;
    image->FillClockwise = true;
    // An inset of 30 on a 190 wide disc leaves a hole 130 across and so a band 30 wide. It is
    // painted in the card's own colour and not really cut out, so on another background it would
    // show as a disc.
    RectTransform* hole = UIBuilder::Stretch(ring->GetNode(), "Hole", 30, 30, 30, 30);
    UIBuilder::Paint(hole->GetNode(), UISkin::Panel, UISkin::Disc());
    // A point without size at the ring's centre. Turning it carries the cap round the circle,
    // because the cap hangs from it at a distance.
    RectTransform* anchorRect = UIBuilder::Rect(ring->GetNode(), "EndAnchor", {0, 0});
    // The cap is as wide as the band, 30, and sits at radius 80, midway between the hole's edge at
    // 65 and the outer edge at 95.
    RectTransform* cap = UIBuilder::Rect(anchorRect->GetNode(), "Cap", {30, 30}, {0.5f, 0.5f}, {0, 80});
    auto* capImage = UIBuilder::Paint(cap->GetNode(), UISkin::Secondary, UISkin::Disc());
    auto* label = UIBuilder::Stretch(ring->GetNode(), "Percent");
    // Left empty, as the bar is given no reference to this label: whoever sets the progress also
    // writes the text, finding it by the name "Percent".
    UIBuilder::Label(label->GetNode(), "", 44, UISkin::Ink);
    bar->m_contentBar = image;
    bar->m_endingImage = capImage;
    bar->m_endingAnchor = anchorRect->GetNode();
    bar->m_defaultColor = UISkin::Secondary;
    return bar;
}

// Does not start the spinner. The loading card calls StartLoader itself, while the join button
// hands its spinner to the LoaderButton. Dots are laid out from size.x alone, so `size` is meant
// to be square.
Norva::Features::Shared::Spinner* MakeSpinner(Node* parent, const std::string& name, Vector2 size,
                                              Vector2 anchor, Vector2 position, Color color)
{
    RectTransform* root = UIBuilder::Rect(parent, name, size, anchor, position);
    auto* spinner = root->GetNode()->AddComponent<Norva::Features::Shared::Spinner>();
    RectTransform* wheel = UIBuilder::Stretch(root->GetNode(), "Wheel");
    // Eight dots fading round the wheel.
    for (int i = 0; i < 8; ++i)
    {
        // Sine goes to x and cosine to y, so dot 0 is at the top and the others follow clockwise
        // in steps of 45 degrees; dot 2, at 90 degrees, is on the right.
        const float angle = static_cast<float>(i) * 45.0f * Engine::kDeg2Rad;
        const float r = size.x * 0.36f;
        // Dots grow along the circle as well as becoming more opaque. For a size of 110 the first
        // is 13.2 wide with alpha 0.25 and the last about 22.4 wide with alpha 0.88.
        const float dot = size.x * (0.12f + 0.012f * static_cast<float>(i));
        RectTransform* d = UIBuilder::Rect(wheel->GetNode(), "Dot" + std::to_string(i), {dot, dot},
                                           {0.5f, 0.5f}, {std::sin(angle) * r, std::cos(angle) * r});
        UIBuilder::Paint(d->GetNode(), color.WithAlpha(0.25f + 0.09f * static_cast<float>(i)),
                         UISkin::Disc());
    }
    // The wheel turns, not the root, so the root's own placement is left alone.
    spinner->m_rotatingPart = wheel->GetNode();
    spinner->m_frequency = 0.8f;
    return spinner;
}

} // namespace

// Needs an active scene, which is used without a null check. Missing fonts and icons are
// tolerated, so the result is true whenever the end is reached. The order matters in places: views
// must exist before RefreshViews, and the nodes Script looks up before the demo component is
// added.
bool WidgetsDemo::Build(Engine::Resources::ResourceCache& resources)
{
    std::shared_ptr<Engine::Resources::FontAtlas> font;
    // The second name is tried only when the first fails. When neither loads, the default font is
    // left as it was. This happens before the first label is made.
    if (resources.TryGetFont("Comfortaa-Bold", font) || resources.TryGetFont("bold", font))
    {
        // The cache keeps the atlas alive for the program's life.
        Engine::UI::Text::SetDefaultFont(font.get());
    }
    const Engine::UI::Sprite coinIcon = Icon(resources, "Special_Coin");
    const Engine::UI::Sprite starIcon = Icon(resources, "Star");
    const Engine::UI::Sprite clockIcon = Icon(resources, "Clock");
    const Engine::UI::Sprite giftIcon = Icon(resources, "Giftbox");

    Engine::Scene* scene = Engine::SceneManager::ActiveScene();
    Node* services = scene->CreateNode("Services");
    services->CreateChild("Sounds")->AddComponent<Norva::Sound::SoundManager>();
    services->CreateChild("Haptics")->AddComponent<Norva::FX::HapticManager>();

    // The screen canvas: background, then the views in drawing order.
    Node* canvasNode = scene->CreateNode("Canvas");
    auto* scaler = canvasNode->AddComponent<Engine::UI::CanvasScaler>();
    scaler->ReferenceResolution = {1080, 1920};
    // A match of 0 scales by width alone: the page is 1080 units wide on any screen, so the 960
    // wide cards keep margins of 60, while the visible height varies with the aspect ratio.
    scaler->MatchWidthOrHeight = 0.0f;
    auto* canvas = canvasNode->AddComponent<Engine::UI::Canvas>();
    canvasNode->AddComponent<RectTransform>();

    RectTransform* background = UIBuilder::Stretch(canvasNode, "Background");
    UIBuilder::Paint(background->GetNode(), UISkin::Sky, {});
    // Both discs are larger than what shows of them. The glow has a radius of 750 around a point
    // 150 below the top, so it reaches 900 units down. The hill is 900 high with its centre 260
    // below the bottom edge, so only its upper 190 units are visible.
    RectTransform* glow =
        UIBuilder::Rect(background->GetNode(), "Glow", {1500, 1500}, {0.5f, 1.0f}, {0, -150});
    UIBuilder::Paint(glow->GetNode(), Color{1, 1, 1, 0.16f}, UISkin::Disc());
    RectTransform* hill =
        UIBuilder::Rect(background->GetNode(), "Hill", {1900, 900}, {0.5f, 0.0f}, {0, -260});
    UIBuilder::Paint(hill->GetNode(), UISkin::SkyDeep.WithAlpha(0.55f), UISkin::Disc());

    // The gallery view.
    Node* galleryNode = canvasNode->CreateChild("main");
    galleryNode->AddComponent<RectTransform>()->Stretch();
    auto* gallery = galleryNode->AddComponent<Norva::UI::BaseView>();
    // The id that OpenView("main") asks for at the end of Build.
    gallery->m_viewId = "main";
    gallery->m_fadingTime = 0.25f;
    // The page content goes inside the safe area, whereas the background is a child of the canvas
    // and still fills the whole screen.
    RectTransform* safe = UIBuilder::Stretch(galleryNode, "SafeArea");
    safe->GetNode()->AddComponent<Norva::UI::SafeAreaRectTransform>();
    Node* page = safe->GetNode();

    // The coin counter is kept because the flights are wired to it further down; the star counter
    // is not needed again. The offset of 215 puts a 330 wide pill 50 units from the side, mirrored
    // on the right.
    DemoCoinCounter* coins = CoinPill(page, coinIcon, {0, 1}, {215, -90}, 1250, "Receiver_Coins");
    CoinPill(page, starIcon, {1, 1}, {-215, -90}, 36, "Receiver_Stars");
    RectTransform* title = UIBuilder::Rect(page, "Title", {960, 110}, {0.5f, 1.0f}, {0, -230});
    UIBuilder::Label(title->GetNode(), "Widgets", 88, UISkin::OnColor);

    // Progress: a chest bar and a ring.
    Node* progress = Card(page, "ProgressCard", 310, 330, "Progress");
    RectTransform* chestLabel = UIBuilder::Rect(progress, "ChestLabel", {520, 60}, {0, 1}, {450, -130});
    UIBuilder::Label(chestLabel->GetNode(), "Level chest  7 / 10", 44, UISkin::Ink,
                     Engine::UI::TextAnchor::MiddleLeft);
    Picture(progress, "Chest", giftIcon, {120, 120}, {0, 1}, {100, -150});
    SW::UI::LinearProgressBar* chestBar = MakeLinearBar(progress, {-120, -230}, 600);
    // Typed to match the "7 / 10" in the label above. Nothing links the two, so change them
    // together.
    chestBar->Setup(0.7f);
    Engine::UI::Button* info =
        UIBuilder::Button(progress, "InfoButton", "?", {80, 80}, UISkin::PanelHeader, {1, 1}, {-55, -50});
    SW::UI::CircularProgressBar* ring = MakeRing(progress, {1, 0.5f}, {-130, -20});
    ring->Setup(0.35f);
    // The ring's label is written by hand next to its Setup call, for the same reason.
    ring->GetNode()->Find("Percent")->GetComponent<Engine::UI::Text>()->SetText("35%");

    // Loading: a spinner, a loading button and a countdown.
    Node* loading = Card(page, "LoadingCard", 670, 250, "Loading");
    MakeSpinner(loading, "Spinner", {110, 110}, {0, 0.5f}, {110, -25}, UISkin::PanelHeader)->StartLoader();
    Engine::UI::Button* join =
        UIBuilder::Button(loading, "JoinButton", "", {330, 120}, UISkin::Secondary, {0.5f, 0.5f}, {-40, -25});
    auto* loader = join->GetNode()->AddComponent<SW::UI::LoaderButton>();
    // Label and spinner go under the button's "Face" child, which UIBuilder::Button has to
    // provide, since the result of Find is used unchecked. The button's own caption is left empty
    // to make room for them.
    auto* joinLabel = UIBuilder::Stretch(join->GetNode()->Find("Face"), "Label", 10, 6, 10, 6);
    loader->m_label = UIBuilder::Label(joinLabel->GetNode(), "", 48, UISkin::OnColor);
    loader->m_spinner = MakeSpinner(join->GetNode()->Find("Face"), "Spinner", {80, 80}, {0.5f, 0.5f}, {0, 0},
                                    UISkin::OnColor);
    // Called once the label and the spinner are assigned; the label was made empty and its text is
    // given here.
    loader->Setup("Join", true);
    RectTransform* chip = UIBuilder::Rect(loading, "Countdown", {330, 96}, {1, 0.5f}, {-200, -25});
    UIBuilder::Paint(chip->GetNode(), UISkin::TrackDark.WithAlpha(0.12f), UISkin::RoundedMedium());
    Picture(chip->GetNode(), "Clock", clockIcon, {84, 84}, {0, 0.5f}, {50, 0});
    auto* timeText = UIBuilder::Stretch(chip->GetNode(), "Time", 96, 0, 16, 0);
    // The span is a constant, 86400 + 7200 + 300 = 93900 seconds, or 1 day 2 hours 5 minutes,
    // formatted once. Wrapping is off so that the text stays on one line beside the clock.
    UIBuilder::Label(timeText->GetNode(),
                     SW::UI::TimeSpanExtensions::ShortestForm(std::chrono::seconds(86400 + 2 * 3600 + 5 * 60),
                                                              SW::UI::TimeSpanExtensions::UnitMask::DHM,
                                                              true),
                     40, UISkin::Ink)
        ->Wrap = false;

    // Buttons: the four looks, a switch and the difficulty qualifier.
    Node* buttons = Card(page, "ButtonsCard", 950, 270, "Buttons");
    // Name is the node's name and Label its caption. X is the centre: steps of 205 with buttons
    // 190 wide leave gaps of 15, so a further row here needs a free place as well.
    const struct
    {
        const char* Name;
        const char* Label;
        SW::UI::TintableButton::Tint Tint;
        float X;
    } looks[] = {{"Neutral", "Play", SW::UI::TintableButton::Tint::Neutral, -365},
                 {"Positive", "Claim", SW::UI::TintableButton::Tint::Positive, -160},
                 {"Negative", "Quit", SW::UI::TintableButton::Tint::Negative, 45}};
    for (const auto& look : looks)
    {
        Engine::UI::Button* b = UIBuilder::Button(buttons, look.Name, look.Label, {190, 110},
                                                  UISkin::Secondary, {0.5f, 0.5f}, {look.X, -30});
        auto* tint = b->GetNode()->AddComponent<SW::UI::TintableButton>();
        tint->m_container = b->GetNode()->Find("Face")->GetComponent<Engine::UI::Image>();
        // One sprite serves the four tints, so the looks differ by colour alone. The colours below
        // are listed in the same order: neutral, positive, negative, unusable.
        tint->m_neutralTintSP = tint->m_positiveTintSP = tint->m_negativeTintSP = tint->m_unusableTintSP =
            UISkin::RoundedMedium();
        tint->m_tintColors = {UISkin::Secondary, UISkin::Primary, UISkin::Negative, UISkin::Unusable};
        tint->Setup(look.Tint);
    }
    RectTransform* toggleRect = UIBuilder::Rect(buttons, "Toggle", {150, 84}, {0.5f, 0.5f}, {220, -30});
    auto* toggleBackground =
        UIBuilder::Paint(toggleRect->GetNode(), UISkin::Unusable, UISkin::RoundedMedium(), true);
    auto* toggle = toggleRect->GetNode()->AddComponent<SW::UI::ToggleButton>();
    toggle->m_background = toggleBackground;
    // Both states share a sprite, which leaves the colour and the check icon to tell on from off.
    toggle->m_normalBackgroundSP = toggle->m_selectedBackgroundSP = UISkin::RoundedMedium();
    toggle->m_normalColor = UISkin::Unusable;
    toggle->m_selectedColor = UISkin::Primary;
    // The 66 wide knob is centred 42 from the right edge, which leaves 9 units there, the same as
    // above and below it in the 84 high switch.
    RectTransform* knob = UIBuilder::Rect(toggleRect->GetNode(), "Check", {66, 66}, {1, 0.5f}, {-42, 0});
    UIBuilder::Paint(knob->GetNode(), UISkin::OnColor, UISkin::Disc());
    toggle->m_checkIcon = knob->GetNode();
    toggle->Toggle(true, false);
    RectTransform* qualifierRect =
        UIBuilder::Rect(buttons, "Qualifier", {140, 110}, {0.5f, 0.5f}, {375, -30});
    auto* qualifier = qualifierRect->GetNode()->AddComponent<SW::UI::QualifierButton>();
    RectTransform* badge = UIBuilder::Rect(qualifierRect->GetNode(), "Badge", {140, 64});
    qualifier->m_qualifierBackground =
        UIBuilder::Paint(badge->GetNode(), UISkin::Negative, UISkin::RoundedSmall());
    qualifier->m_hardQualifierBackgroundSP = qualifier->m_veryHardQualifierBackgroundSP =
        UISkin::RoundedSmall();
    qualifier->m_qualifierLabel = UIBuilder::Label(
        UIBuilder::Stretch(badge->GetNode(), "Label", 6, 0, 6, 0)->GetNode(), "", 36, UISkin::OnColor);
    // Lets a longer caption shrink to fit the badge. The maximum equals the label's normal size,
    // so a short caption is not enlarged.
    qualifier->m_qualifierLabel->BestFit = true;
    qualifier->m_qualifierLabel->BestFitMax = 36;
    qualifier->Setup(SW::Models::Game::Difficulty::Hard);

    // A notice panel (offline, with a retry) and a speech bubble over it.
    Node* noticeCard = Card(page, "NoticeCard", 1250, 330, "Notice");
    RectTransform* noticeRect =
        UIBuilder::Rect(noticeCard, "NoticePanel", {900, 250}, {0.5f, 0.5f}, {0, -30});
    auto* notice = noticeRect->GetNode()->AddComponent<SW::UI::NoticePanel>();
    // Starts without a sprite. The panel holds the disc below as its offline icon, and the type
    // passed to DisplayTitle selects it.
    notice->m_icon = Picture(noticeRect->GetNode(), "Icon", {}, {100, 100}, {0, 0.5f}, {70, 20});
    notice->m_offlineIconSP = UISkin::Disc();
    // Changes the size in this panel's own sprite, after the assignment, because assigning the
    // disc would overwrite it.
    notice->m_offlineIconSP.Size = {96, 96};
    notice->m_icon->SetColor(UISkin::Negative);
    notice->m_titleLabel = UIBuilder::Label(
        UIBuilder::Rect(noticeRect->GetNode(), "Title", {560, 60}, {0, 0.5f}, {430, 55})->GetNode(), "", 46,
        UISkin::Ink, Engine::UI::TextAnchor::MiddleLeft);
    // Takes the same place as the title. The demo passes a title and no description, so this label
    // stays empty; showing both at once would need separate positions.
    notice->m_descriptionLabel = UIBuilder::Label(
        UIBuilder::Rect(noticeRect->GetNode(), "Description", {560, 60}, {0, 0.5f}, {430, 55})->GetNode(), "",
        40, UISkin::Ink, Engine::UI::TextAnchor::MiddleLeft);
    Node* content = noticeRect->GetNode();
    RectTransform* action = UIBuilder::Rect(content, "ActionFragment", {300, 110}, {1, 0.5f}, {-170, -55});
    // The click handler below captures the panel as a plain pointer, which works because the
    // button is a descendant of the panel's node. Releasing the token keeps the subscription from
    // ending with that statement.
    Engine::UI::Button* retry =
        UIBuilder::Button(action->GetNode(), "Retry", "", {300, 110}, UISkin::Primary, {0.5f, 0.5f}, {0, 0});
    notice->m_actionFragment = action->GetNode();
    notice->m_actionButton = retry->GetNode()->AddComponent<SW::UI::Textable>();
    notice->m_actionButton->m_labels.push_back(
        UIBuilder::Label(UIBuilder::Stretch(retry->GetNode()->Find("Face"), "Label", 8, 4, 8, 4)->GetNode(),
                         "", 46, UISkin::OnColor));
    (void)retry->OnClick.Subscribe([notice] { notice->OnActionButtonClicked(); }).Release();
    notice->DisplayTitle("You are offline", SW::UI::NoticePanel::IconType::Offline, "Retry", "retry");
    // Parented to the icon, so the exclamation mark draws over the disc and moves with it.
    RectTransform* mark = UIBuilder::Stretch(notice->m_icon->GetNode(), "Mark");
    UIBuilder::Label(mark->GetNode(), "!", 64, UISkin::OnColor);

    // The bubble hangs under the notice and points up at its retry button.
    RectTransform* bubbleRect = UIBuilder::Rect(noticeCard, "Bubble", {470, 150}, {1, 0}, {-300, -130});
    auto* bubble = bubbleRect->GetNode()->AddComponent<SW::UI::Bubble>();
    RectTransform* frame = UIBuilder::Stretch(bubbleRect->GetNode(), "Frame");
    UIBuilder::Paint(frame->GetNode(), UISkin::PanelHeader, UISkin::RoundedMedium());
    // A 44 unit square turned by 45 degrees and centred on the frame's top edge, so its upper half
    // sticks out by about 31 units as a pointer. Being in the frame's colour, the lower half
    // blends in. It sits at 0.7 of the width, 329 of 470.
    RectTransform* tail = UIBuilder::Rect(frame->GetNode(), "Tail", {44, 44}, {0.7f, 1}, {0, 0});
    tail->GetNode()->SetLocalEulerAngles({0, 0, 45});
    UIBuilder::Paint(tail->GetNode(), UISkin::PanelHeader, {});
    RectTransform* bubbleContent = UIBuilder::Stretch(bubbleRect->GetNode(), "Content", 24, 12, 24, 12);
    bubble->m_container = frame->GetNode();
    bubble->m_content = bubbleContent->GetNode();
    bubble->m_titleLabel = bubbleContent->GetNode()->AddComponent<SW::UI::Textable>();
    bubble->m_titleLabel->m_labels.push_back(UIBuilder::Label(
        UIBuilder::Rect(bubbleContent->GetNode(), "Title", {420, 56}, {0.5f, 1}, {0, -30})->GetNode(), "", 40,
        UISkin::OnColor));
    // A second Textable on the same node as the title's. Looking one up by type there could not
    // tell them apart, so the bubble keeps a pointer to each.
    bubble->m_descriptionLabel = bubbleContent->GetNode()->AddComponent<SW::UI::Textable>();
    bubble->m_descriptionLabel->m_labels.push_back(UIBuilder::Label(
        UIBuilder::Rect(bubbleContent->GetNode(), "Text", {420, 56}, {0.5f, 0}, {0, 34})->GetNode(), "", 32,
        UISkin::OnColor));
    bubble->Setup("Tip", "Three alike merge!", false);

    // Actions along the bottom.
    RectTransform* bar = UIBuilder::Rect(page, "Actions", {960, 150}, {0.5f, 0}, {0, 130});
    // Three buttons 300 wide in a 960 wide bar, with centres at 150, 480 and 810, leave gaps of
    // 30.
    Engine::UI::Button* message = UIBuilder::Button(bar->GetNode(), "MessageButton", "Message", {300, 140},
                                                    UISkin::PanelHeader, {0, 0.5f}, {150, 0});
    Engine::UI::Button* flyCoins = UIBuilder::Button(bar->GetNode(), "CoinsButton", "Coins", {300, 140},
                                                     UISkin::Gold, {0.5f, 0.5f}, {0, 0});
    Engine::UI::Button* flyStars = UIBuilder::Button(bar->GetNode(), "StarsButton", "Stars", {300, 140},
                                                     UISkin::Primary, {1, 0.5f}, {-150, 0});
    flyCoins->GetNode()->AddComponent<Norva::Features::Shared::Bouncable>();

    // The message popup over the views.
    SW::UI::ActionPopup::CreateTemplate()->Instantiate(canvasNode);

    // Info bubbles over the views, under the flights.
    Node* infoLayer = scene->CreateNode("InfoLayer");
    // Puts the info bubbles between the main canvas, whose order is left at its default, and the
    // flights at 10.
    infoLayer->AddComponent<Engine::UI::Canvas>()->SortingOrder = 5;
    infoLayer->AddComponent<Engine::UI::CanvasScaler>()->ReferenceResolution = {1080, 1920};
    auto* overlayManager = scene->CreateNode("OverlayManager")->AddComponent<Norva::UI::OverlayManager>();
    overlayManager->m_container = UIBuilder::Stretch(infoLayer, "Container")->GetNode();
    overlayManager->m_infoBubbleOverlayTemplate = SW::UI::InfoBubbleOverlay::CreateTemplate();
    auto* chestRect = progress->Find("Chest")->GetComponent<RectTransform>();
    // An empty rect that marks where the bubble starts from. Script looks it up by name, as it
    // does the chest.
    auto* bubbleOrigin = UIBuilder::Rect(progress, "InfoOrigin", {10, 10}, {0, 1}, {260, -20});
    (void)info->OnClick
        .Subscribe(
            [chestRect, bubbleOrigin]
            {
                SW::Appendix::Feedbacks::ClickLight();
                Norva::UI::OverlayManager::DisplayInfoBubble(
                    "Level chest", "Every level won fills it. Ten open it!", chestRect, bubbleOrigin, false,
                    UISkin::RoundedMedium(), {}, {});
            })
        .Release();

    // Reward flights draw above everything.
    Node* overlays = scene->CreateNode("Overlays");
    overlays->AddComponent<Engine::UI::Canvas>()->SortingOrder = 10;
    auto* overlayScaler = overlays->AddComponent<Engine::UI::CanvasScaler>();
    overlayScaler->ReferenceResolution = {1080, 1920};
    // Particle units of ten reference units, whatever the screen's size.
    const float unit = 10.0f * overlayScaler->ComputeScale(static_cast<float>(Engine::Screen::Width()),
                                                           static_cast<float>(Engine::Screen::Height()));
    // Captures `unit` by value, so the scale is the one computed at build time. At a screen of
    // 1080 by 1920 the unit is 10, and a start size of 9 stands for 90 reference units.
    auto makeFlight = [overlays, unit](const char* name, const Engine::UI::Sprite& sprite, float size)
    {
        RectTransform* rect = UIBuilder::Stretch(overlays, name);
        auto* particles = rect->GetNode()->AddComponent<Norva::UI::UIParticleSystem>();
        particles->Texture = sprite;
        particles->Scale = {unit, unit, unit};
        particles->DefaultStartSize = size;
        particles->EndSizeFactor = 0.7f;
        particles->SpinSpeed = 90.0f;
        // The effector shares the node with the particles it drives, and it is what callers get
        // back, as the animator's flight fields take effectors.
        auto* effector = rect->GetNode()->AddComponent<SW::UI::ParticleTargetEffector>();
        effector->m_uiParticles = particles;
        return effector;
    };
    Node* animatorNode = scene->CreateNode("OverlayAnimator");
    auto* animator = animatorNode->AddComponent<SW::Controllers::Scenes::OverlayAnimator>();
    animator->m_coinsVFX = makeFlight("CoinsFlight", coinIcon, 9.0f);
    animator->m_stars_VFX = makeFlight("StarsFlight", starIcon, 10.0f);
    // The counter and the destination belong to the same coin pill, so the coins land on the
    // number that ticks up. By default they start from the Coins button.
    animator->m_coinsCounter = coins;
    animator->m_homeDestination = coins->GetNode();
    animator->m_defaultParticlesSource = flyCoins->GetNode();

    auto* ui = scene->CreateNode("UI")->AddComponent<Norva::UI::UIManager>();
    ui->m_targetCanvas = canvas;
    // Comes after the gallery and the popup have been put under the canvas, so that both are there
    // to be collected before one is opened by id.
    ui->RefreshViews();

    (void)message->OnClick
        .Subscribe(
            [ui]
            {
                // Script opens the same popup with the same texts; a change of wording belongs in
                // both places.
                ui->OpenViewAdditive(
                    "p_generic",
                    Norva::UI::PopupOptions{"demo_message", "Level not loaded",
                                            "The level could not be loaded. Check your connection and "
                                            "try again.",
                                            "Retry", true, true});
            })
        .Release();
    // Keeps the node and not its position: the handler reads the position at each click, when the
    // layout has been applied.
    Node* starsSource = ring->GetNode();
    (void)flyCoins->OnClick
        .Subscribe(
            [] {
                // The button reaches the flight through the broadcaster and holds no pointer to
                // the animator.
                SW::Appendix::AnimationBroadcaster::AnimateCurrency(
                    40, Norva::Features::Economy::Currency::Coins, 1.0f);
            })
        .Release();
    (void)flyStars->OnClick
        .Subscribe([starsSource]
                   { SW::Appendix::AnimationBroadcaster::AnimateStars(6, 0.9f, starsSource->Position()); })
        .Release();

    // Added this late because its Start leads to Script, which expects the canvas and its cards to
    // exist.
    scene->CreateNode("Demo")->AddComponent<WidgetsDemo>();
    ui->OpenView("main");
    return true;
}

void WidgetsDemo::Start()
{
    StartRoutine(Script());
}

// Counted from the start, the bar, the ring and the coins go at 0.3 s, the stars and the bubble at
// 0.6 s, the popup opens at 1.2 s and closes at 3.6 s, and the info bubble comes at 4.2 s.
Engine::Routine WidgetsDemo::Script()
{
    // A short show for the screenshot: bars fill, coins and stars fly, the message pops up.
    Node* canvas = Engine::SceneManager::ActiveScene()->Find("Canvas");
    // May be null, as the checks further down allow for: the popup steps are then skipped and the
    // rest of the show goes on.
    auto* ui = Norva::UI::UIManager::Instance();
    co_await Engine::Seconds(0.3f);
    // Tests just the component at the end of the chain; the canvas, the card and the "Bar" node
    // have to be there.
    if (auto* bar =
            canvas->FindDeep("ProgressCard")->FindDeep("Bar")->GetComponent<SW::UI::LinearProgressBar>())
        bar->Setup(1.0f, true, 0.8f);
    if (Node* ringNode = canvas->FindDeep("Ring"))
    {
        auto* ring = ringNode->GetComponent<SW::UI::CircularProgressBar>();
        auto* label = ringNode->Find("Percent")->GetComponent<Engine::UI::Text>();
        // The new text is handed over as a callback, so "80%" is written when the ring calls it
        // and not at once. The label must live until then.
        ring->Setup(0.8f, std::nullopt, true, 0.8f, [label] { label->SetText("80%"); });
    }
    SW::Appendix::AnimationBroadcaster::AnimateCurrency(40, Norva::Features::Economy::Currency::Coins, 1.0f);
    co_await Engine::Seconds(0.3f);
    // Looked up afresh after the wait, so a ring removed in the meantime is skipped and no old
    // pointer is used.
    if (Node* ringNode = canvas->FindDeep("Ring"))
        SW::Appendix::AnimationBroadcaster::AnimateStars(6, 0.9f, ringNode->Position());
    if (Node* bubble = canvas->FindDeep("Bubble"))
        bubble->GetComponent<SW::UI::Bubble>()->ToggleAnimate(true);
    co_await Engine::Seconds(0.6f);
    if (ui != nullptr)
        ui->OpenViewAdditive("p_generic", Norva::UI::PopupOptions{
                                              "demo_message", "Level not loaded",
                                              "The level could not be loaded. Check your connection and try "
                                              "again.",
                                              "Retry", true, true});
    // Then the popup goes and an info bubble explains the chest.
    co_await Engine::Seconds(2.4f);
    // Closes by view id, the one it was opened with, and not by the "demo_message" given in the
    // options.
    if (ui != nullptr)
        ui->CloseView("p_generic");
    co_await Engine::Seconds(0.6f);
    // Guards the card but not its children: "Chest" and "InfoOrigin" must keep the names Build
    // gives them directly under it.
    if (Node* progress = canvas->FindDeep("ProgressCard"))
        Norva::UI::OverlayManager::DisplayInfoBubble(
            "Level chest", "Every level won fills it. Ten open it!",
            progress->Find("Chest")->GetComponent<RectTransform>(),
            progress->Find("InfoOrigin")->GetComponent<RectTransform>(), false, UISkin::RoundedMedium(), {},
            {});
}

} // namespace Norva::Demo
