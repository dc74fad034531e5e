/*
 * Assembles the in-game screen from code. The helpers in the unnamed namespace create blocks of
 * nodes and fill in the pointers of the components on them, then GameViewTemplate::Build joins the
 * blocks and hands them to a GameView on the root node. The storage bar takes the combo bar as an
 * argument, so the combo bar has to be built first. Sibling order decides what is drawn on top,
 * which is why the freeze effects follow the HUD and the loading overlay comes after both. Warning
 * layers, effects and overlays start inactive.
 */
#include "Controllers/Views/GameViewTemplate.hpp"

#include "Controllers/Game/GameAnimator.hpp"
#include "Controllers/Views/GameView.hpp"
#include "Engine/Animation/Animation.hpp"
#include "Engine/Animation/AnimationClip.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/UiTweens.hpp"
#include "Framework/UI/SafeAreaRectTransform.hpp"
#include "Models/Game/Joker.hpp"
#include "UI/BouncableCounter.hpp"
#include "UI/ComboBar.hpp"
#include "UI/GameplayTutorialOverlay.hpp"
#include "UI/HudIcons.hpp"
#include "UI/ItemCounter.hpp"
#include "UI/ItemCounterPanel.hpp"
#include "UI/JokerButton.hpp"
#include "UI/StorageBar.hpp"
#include "UI/StorageSlot.hpp"
#include "UI/TimeLabel.hpp"
#include "UI/TutorialOverlay.hpp"
#include "UI/UIBuilder.hpp"

#include <memory>
#include <string>

namespace SW::Controllers::Views
{
using namespace Engine;
using Engine::UI::CanvasGroup;
using Engine::UI::Image;
using Engine::UI::RectTransform;
using SW::UI::HudIcons;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

namespace
{
constexpr float CT_SLOT = 96.0f;
constexpr float CT_SLOT_GAP = 6.0f;
constexpr float CT_BAR_HEIGHT = 150.0f;
constexpr float CT_JOKER_SIZE = 200.0f;
constexpr float CT_JOKER_ROW_Y = 40.0f;
// The storage bar stands on the joker row: 40 of margin, 200 of button and a gap of 40 put its
// bottom edge at 280, so changing the joker size moves the bar too.
constexpr float CT_BAR_Y = CT_JOKER_ROW_Y + CT_JOKER_SIZE + 40.0f;
const Color CT_HUD_DARK{0.22f, 0.17f, 0.38f, 0.88f};

// The interface is drawn over the 3D scene, so whatever covers a slot would veil the item stored
// in it: the bar is drawn as frames with empty middles.
Image* Frame(Node* node, Color color, int radius, float thinness)
{
    Image* image = UIBuilder::Panel(node, color, radius);
    image->RaycastTarget = false;
    image->FillCenter = false;
    image->PixelsPerUnitMultiplier = thinness;
    return image;
}

// Red frame laid over a slot or a group of slots, returned as the CanvasGroup through which its
// owner fades it. It starts inactive and at zero alpha, so showing it takes both activating the
// node and raising the alpha.
CanvasGroup* WarningLayer(Node* parent, const std::string& name, int radius, float thinness)
{
    Node* node = UIBuilder::Cover(parent, name);
    Frame(node, Color{0.95f, 0.22f, 0.25f, 0.95f}, radius, thinness);
    auto* group = node->AddComponent<CanvasGroup>();
    group->BlocksRaycasts = false;
    group->Alpha = 0.0f;
    node->SetActive(false);
    return group;
}

// Builds one slot, 96 wide and 110 high, at offset x from its parent's left edge. The index only
// goes into the node name; the order inside the bar's slot lists comes from the order of the
// calls.
SW::UI::StorageSlot* Slot(Node* parent, int index, float x)
{
    Node* node = UIBuilder::Anchored(parent, "Slot" + std::to_string(index), {0, 0.5f}, {0, 0.5f}, {x, 0},
                                     {CT_SLOT, CT_SLOT + 14});
    // See-through: the stored item is drawn under the interface, right behind this frame.
    Frame(node, Color{1, 1, 1, 0.7f}, 22, 3.0f);
    auto* slot = node->AddComponent<SW::UI::StorageSlot>();
    slot->m_warningGroup = WarningLayer(node, "Warning", 22, 3.0f);
    return slot;
}

// Lays out the slots in two framed groups side by side. The ordinary group is 7 * 96 + 6 * 6 + 24
// = 732 wide and the extra one 3 * 96 + 2 * 6 + 24 = 324; with the gap of 12 the bar takes 1068 of
// the 1080 reference width, so there is almost no room for wider slots.
SW::UI::StorageBar* BuildStorageBar(Node* hud, SW::UI::ComboBar* comboBar)
{
    const float ordinaryWidth = 7 * CT_SLOT + 6 * CT_SLOT_GAP + 24;
    const float extraWidth = 3 * CT_SLOT + 2 * CT_SLOT_GAP + 24;
    const float total = ordinaryWidth + 12 + extraWidth;
    Node* node = UIBuilder::Anchored(hud, "StorageBar", {0.5f, 0}, {0.5f, 0}, {0, CT_BAR_Y},
                                     {total, CT_BAR_HEIGHT}, {0.5f, 0});
    auto* bar = node->AddComponent<SW::UI::StorageBar>();
    bar->m_comboBar = comboBar;

    Node* ordinary =
        UIBuilder::Anchored(node, "Ordinary", {0, 0}, {0, 1}, {0, 0}, {ordinaryWidth, 0}, {0, 0.5f});
    Frame(ordinary, CT_HUD_DARK, 40, 3.0f);
    bar->m_warningGroup = WarningLayer(ordinary, "Warning", 40, 3.0f);
    // The 24 in the width is a padding of 12 at each end: slot centres start at 60 and step by 102
    // up to 672, so the seventh slot ends at 720 in a group 732 wide.
    for (int i = 0; i < 7; ++i)
        bar->m_slots.push_back(Slot(ordinary, i, 12 + CT_SLOT / 2 + i * (CT_SLOT + CT_SLOT_GAP)));

    // Pinned to the right edge as the ordinary group is to the left, so the gap of 12 is whatever
    // the total width leaves between them. Its own node and warning layer let it be hidden or
    // flashed separately.
    Node* extra = UIBuilder::Anchored(node, "Extra", {1, 0}, {1, 1}, {0, 0}, {extraWidth, 0}, {1, 0.5f});
    Frame(extra, UISkin::Gold, 40, 3.0f);
    bar->m_extraWarningGroup = WarningLayer(extra, "Warning", 40, 3.0f);
    for (int i = 0; i < 3; ++i)
        bar->m_extraSlots.push_back(Slot(extra, 7 + i, 12 + CT_SLOT / 2 + i * (CT_SLOT + CT_SLOT_GAP)));
    bar->m_extraContainer = extra;

    Node* receiver =
        UIBuilder::Anchored(node, "ParticleReceiver", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    bar->m_particleReceiver = receiver;
    return bar;
}

// Builds the combo pill: the factor text in the left 130 units, a time bar in the rest. The
// component is added before the panel because the panel takes its colour from it.
SW::UI::ComboBar* BuildComboBar(Node* hud)
{
    Node* node = UIBuilder::Anchored(hud, "ComboBar", {0.5f, 1}, {0.5f, 1}, {0, -152}, {560, 78}, {0.5f, 1});
    auto* combo = node->AddComponent<SW::UI::ComboBar>();
    combo->m_background = UIBuilder::Panel(node, combo->m_neutralColor, 39);
    combo->m_background->RaycastTarget = false;
    Node* label = UIBuilder::Anchored(node, "Factor", {0, 0}, {0, 1}, {0, 0}, {130, 0}, {0, 0.5f});
    combo->m_label = UIBuilder::LabelChild(label, "Label", "x1", 50, UISkin::Gold);
    Node* track = UIBuilder::Cover(node, "Track", 130, 20, 24, 20);
    UIBuilder::Panel(track, Color{0, 0, 0, 0.35f}, 19)->RaycastTarget = false;
    Node* fill = UIBuilder::Cover(track, "TimeBar", 0, 0, 0, 0);
    UIBuilder::Panel(fill, UISkin::Gold, 19)->RaycastTarget = false;
    combo->m_timeBar = fill->GetComponent<RectTransform>();
    combo->m_barMinRight = 0.0f;
    // The track is 78 - 20 - 20 = 38 high with a corner radius of 19, so a fill 38 long is exactly
    // a circle; anything shorter has no room for its rounded ends.
    combo->m_barMinLength = 38.0f;
    return combo;
}

// Builds the countdown pill with a small animated clock. Background, icon and label read their
// first colours from the component, so it has to be added before them.
SW::UI::TimeLabel* BuildTimeLabel(Node* hud)
{
    Node* node = UIBuilder::Anchored(hud, "TimeLabel", {0.5f, 1}, {0.5f, 1}, {0, -20}, {340, 116}, {0.5f, 1});
    auto* label = node->AddComponent<SW::UI::TimeLabel>();
    label->m_background = UIBuilder::Panel(node, label->m_initialBackgroundColor, 58);
    label->m_background->RaycastTarget = false;
    Node* icon = UIBuilder::Anchored(node, "Icon", {0, 0.5f}, {0, 0.5f}, {58, 0}, {96, 96});
    label->m_icon = UIBuilder::Panel(icon, label->m_initialBackgroundColor, 48);
    label->m_icon->RaycastTarget = false;
    Node* face = UIBuilder::Anchored(icon, "Face", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {76, 76});
    UIBuilder::Panel(face, UISkin::OnColor, 38)->RaycastTarget = false;
    // The pivot is the lower end of the hand, placed on the centre of the face, so turning about z
    // swings it like a real clock hand.
    Node* hand = UIBuilder::Anchored(face, "Hand", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {8, 30}, {0.5f, 0.0f});
    UIBuilder::Panel(hand, UISkin::Ink, 4)->RaycastTarget = false;
    auto clip = std::make_shared<AnimationClip>(SW::UI::TimeLabel::CT_CLOCK_CLIP, 1.0f);
    clip->Wrap = AnimationClip::WrapMode::Loop;
    // The hand ticks round in eight steps a second.
    AnimationCurve curve;
    // Each step has two keys of equal value 0.11 s apart and then 0.015 s to move on: step 1 keeps
    // -45 degrees from 0.125 to 0.235 and reaches -90 at 0.25. The last key, -360 at 1.0, points
    // the same way as 0, so the loop closes without a jump; a hold key after it would lie beyond
    // the one-second clip.
    for (int i = 0; i <= 8; ++i)
    {
        curve.AddKey(i / 8.0f, -45.0f * i);
        if (i < 8)
            curve.AddKey(i / 8.0f + 0.11f, -45.0f * i);
    }
    // The path is relative to the icon node that carries the Animation, so it has to match the
    // node names Face and Hand given above.
    clip->AddCurve("Face/Hand", "localEulerAngles.z", curve);
    auto* animation = icon->AddComponent<Animation>();
    animation->AddClip(clip);
    label->m_clockAnimation = animation;
    Node* text = UIBuilder::Anchored(node, "Time", {0, 0}, {1, 1}, {50, 0}, {-110, 0});
    label->m_label = UIBuilder::LabelChild(text, "Label", "00:00", 66, label->m_initialFontColor);
    Node* vfx = UIBuilder::Anchored(node, "FreezeVFX", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {380, 150});
    UIBuilder::Panel(vfx, Color{0.8f, 0.95f, 1.0f, 0.35f}, 75)->RaycastTarget = false;
    vfx->SetActive(false);
    label->m_freezeVFX = vfx;
    label->m_particleReceiver = icon;
    return label;
}

// Builds the star total in the top right corner. The plate belongs to the outer node, icon and
// number to the inner Bounce node, so animating the inner node leaves the plate still.
SW::UI::BouncableCounter* BuildStarCounter(Node* hud)
{
    Node* node = UIBuilder::Anchored(hud, "StarCounter", {1, 1}, {1, 1}, {-30, -20}, {250, 116}, {1, 1});
    UIBuilder::Panel(node, CT_HUD_DARK, 58)->RaycastTarget = false;
    Node* bounce = UIBuilder::Cover(node, "Bounce");
    Node* icon = UIBuilder::Anchored(bounce, "Icon", {0, 0.5f}, {0, 0.5f}, {58, 0}, {100, 100});
    Engine::UI::Sprite sprite;
    // Without a star sprite a gold disc fills the same square, so the counter still shows an icon
    // where particles arrive.
    if (HudIcons::TryGetItemIcon(static_cast<std::int32_t>(Models::Game::ItemType::Star), sprite))
    {
        auto* image = icon->AddComponent<Image>();
        image->SetSprite(sprite);
        image->PreserveAspect = true;
        image->RaycastTarget = false;
    }
    else
    {
        UIBuilder::Panel(icon, UISkin::Gold, 50)->RaycastTarget = false;
    }
    Node* text = UIBuilder::Anchored(bounce, "Count", {0, 0}, {1, 1}, {55, 0}, {-110, 0});
    auto* counter = node->AddComponent<SW::UI::BouncableCounter>();
    counter->m_countLabel = UIBuilder::LabelChild(text, "Label", "0", 66, UISkin::OnColor);
    counter->m_bouncableContainer = bounce;
    counter->m_particleReceiver = icon;
    node->SetTag("Receiver_Stars");
    return counter;
}

Engine::UI::Button* BuildPauseButton(Node* hud)
{
    Node* node = UIBuilder::Anchored(hud, "PauseButton", {0, 1}, {0, 1}, {30, -20}, {116, 116}, {0, 1});
    Node* face = UIBuilder::Cover(node, "Face");
    UIBuilder::Panel(face, CT_HUD_DARK, 58);
    Node* left = UIBuilder::Anchored(face, "BarL", {0.5f, 0.5f}, {0.5f, 0.5f}, {-15, 0}, {18, 54});
    UIBuilder::Panel(left, UISkin::OnColor, 8)->RaycastTarget = false;
    Node* right = UIBuilder::Anchored(face, "BarR", {0.5f, 0.5f}, {0.5f, 0.5f}, {15, 0}, {18, 54});
    UIBuilder::Panel(right, UISkin::OnColor, 8)->RaycastTarget = false;
    return node->AddComponent<Engine::UI::Button>();
}

// Builds an empty row below the pause button. The panel receives a factory instead of finished
// counters, and each call to it creates one counter of size 90 in the given container.
SW::UI::ItemCounterPanel* BuildSpecialCounters(Node* hud)
{
    Node* node = UIBuilder::Anchored(hud, "SpecialCounters", {0, 1}, {0, 1}, {30, -160}, {280, 130}, {0, 1});
    auto* row = node->AddComponent<Engine::UI::HorizontalLayoutGroup>();
    row->Spacing = 10;
    row->ChildAlignment = Engine::UI::TextAnchor::UpperLeft;
    // With control and expansion off in both directions the row only positions the counters, and
    // they keep the size they were created with.
    row->ChildControlWidth = false;
    row->ChildControlHeight = false;
    row->ChildForceExpandWidth = false;
    row->ChildForceExpandHeight = false;
    auto* panel = node->AddComponent<SW::UI::ItemCounterPanel>();
    panel->m_container = node;
    panel->m_counterTemplate = [](Node* container)
    { return SW::UI::ItemCounter::Create(container, 90, false, false); };
    return panel;
}

// Builds one joker button with two alternative faces in a common container: Unlock with picture
// and count, Lock with padlock and level text. Both are left active here, and JokerButton gets the
// pointers to switch between them. The joker's value indexes the letter and colour tables
// unchecked, so it has to be 0 to 3.
SW::UI::JokerButton* BuildJokerButton(Node* hud, Models::Game::Joker joker, float x)
{
    static const char* const letters[] = {"A", "B", "C", "D"};
    static const Color colors[] = {Color{0.93f, 0.33f, 0.36f, 1}, Color{0.98f, 0.62f, 0.22f, 1},
                                   Color{0.45f, 0.62f, 0.95f, 1}, Color{0.38f, 0.80f, 0.95f, 1}};
    const int index = static_cast<int>(joker);
    Node* node = UIBuilder::Anchored(hud, std::string("Joker") + letters[index], {0.5f, 0}, {0.5f, 0},
                                     {x, CT_JOKER_ROW_Y}, {CT_JOKER_SIZE, CT_JOKER_SIZE}, {0.5f, 0});
    auto* group = node->AddComponent<CanvasGroup>();
    Node* container = UIBuilder::Cover(node, "Container");
    Node* unlock = UIBuilder::Cover(container, "Unlock");
    // The same shape 10 units lower at 65 percent of the colour, which leaves a dark lip below the
    // face; red 0.93 becomes about 0.60.
    Node* shade = UIBuilder::Anchored(unlock, "Shade", {0, 0}, {1, 1}, {0, -10}, {0, 0});
    UIBuilder::Panel(shade,
                     Color{colors[index].r * 0.65f, colors[index].g * 0.65f, colors[index].b * 0.65f, 1}, 50)
        ->RaycastTarget = false;
    Node* face = UIBuilder::Cover(unlock, "Face");
    UIBuilder::Panel(face, colors[index], 50);
    auto* picture = SW::UI::HudIcons::Picture(face, "Icon", SW::UI::HudIcons::Of(joker), {0.5f, 0.5f}, {0, 4},
                                              {150, 150});
    Node* icon = picture->GetNode();
    Node* chip = UIBuilder::Anchored(unlock, "Chip", {1, 1}, {1, 1}, {10, 10}, {84, 84}, {1, 1});
    UIBuilder::Panel(chip, UISkin::OnColor, 42)->RaycastTarget = false;
    auto* chipLabel = UIBuilder::LabelChild(chip, "Count", "0", 48, UISkin::Ink);
    // Occupies exactly the rectangle of the count chip and comes later, so it covers the chip
    // whenever both are active.
    Node* plus = UIBuilder::Anchored(unlock, "Add", {1, 1}, {1, 1}, {10, 10}, {84, 84}, {1, 1});
    UIBuilder::Panel(plus, UISkin::Primary, 42)->RaycastTarget = false;
    SW::UI::HudIcons::Picture(plus, "Plus", SW::UI::HudIcons::CT_PLUS, {0.5f, 0.5f}, {0, 0}, {54, 54});
    Node* lock = UIBuilder::Cover(container, "Lock");
    UIBuilder::Panel(lock, Color{0.52f, 0.49f, 0.60f, 1}, 50);
    Node* lockText = UIBuilder::Anchored(lock, "Level", {0, 0}, {1, 0}, {0, 14}, {0, 64}, {0.5f, 0});
    auto* lockLabel = UIBuilder::LabelChild(lockText, "Label", "", 44, UISkin::OnColor);
    SW::UI::HudIcons::Picture(lock, "Padlock", SW::UI::HudIcons::CT_LOCK, {0.5f, 0.5f}, {0, 30}, {110, 110});
    Node* vfx = UIBuilder::Anchored(node, "Vfx", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                    {CT_JOKER_SIZE + 40, CT_JOKER_SIZE + 40});
    UIBuilder::Panel(vfx, Color{1.0f, 0.95f, 0.55f, 0.35f}, 70)->RaycastTarget = false;
    vfx->SetActive(false);

    auto* button = node->AddComponent<SW::UI::JokerButton>();
    button->m_joker = joker;
    button->m_button = node->AddComponent<Engine::UI::Button>();
    button->m_group = group;
    button->m_container = container;
    button->m_chip = chip;
    button->m_chipLabel = chipLabel;
    button->m_addButton = plus;
    button->m_lockPanel = lock;
    button->m_unlockPanel = unlock;
    button->m_lockLabel = lockLabel;
    button->m_icon = picture;
    button->m_particleReceiver = icon;
    button->m_vfx = vfx;
    node->SetTag(std::string("Receiver_Jokers_") + letters[index]);
    return button;
}

// Builds the dimmed loading screen. Its full-size panel stays a raycast target, unlike the spinner
// parts, so taps do not reach the game beneath it.
Node* BuildLoadingOverlay(Node* root)
{
    Node* node = UIBuilder::Cover(root, "Loading");
    UIBuilder::Panel(node, Color{0.08f, 0.06f, 0.16f, 0.45f});
    Node* ring = UIBuilder::Anchored(node, "Spinner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 150});
    UIBuilder::Panel(ring, UISkin::OnColor, 75)->RaycastTarget = false;
    Node* dot = UIBuilder::Anchored(ring, "Dot", {0.5f, 1}, {0.5f, 1}, {0, -22}, {36, 36});
    UIBuilder::Panel(dot, UISkin::Secondary, 18)->RaycastTarget = false;
    // One full turn per second at an even pace, without end. FastBeyond360 is needed because -360
    // would otherwise amount to no rotation, and unscaled time keeps the spinner turning while the
    // time scale is zero.
    Tweens::LocalRotate(ring, Vector3{0, 0, -360}, 1.0f, RotateMode::FastBeyond360)
        .SetLoops(-1, LoopType::Incremental)
        .SetEase(Ease::Linear)
        .SetUnscaled(true);
    node->SetActive(false);
    return node;
}

// Builds the tinted overlay with its rim and the falling snow. Their panels take no taps, so items
// can still be picked. Both hang on the root, outside the safe area, and so reach the screen
// edges.
void BuildFreeze(Node* root, GameView* view)
{
    Node* overlay = UIBuilder::Cover(root, "FreezeOverlay");
    UIBuilder::Panel(overlay, Color{0.72f, 0.90f, 1.0f, 0.20f})->RaycastTarget = false;
    for (int side = 0; side < 4; ++side)
    {
        // A frosted rim around the screen.
        const bool vertical = side < 2;
        // Sides 0 to 3 are left, right, bottom and top. Each strip stretches along its edge and
        // has its pivot there, so its thickness of 60 extends inwards.
        Node* rim = UIBuilder::Anchored(overlay, "Rim" + std::to_string(side),
                                        {side == 1 ? 1.0f : 0.0f, side == 3 ? 1.0f : 0.0f},
                                        {side == 0 ? 0.0f : 1.0f, side == 2 ? 0.0f : 1.0f}, {0, 0},
                                        {vertical ? 60.0f : 0.0f, vertical ? 0.0f : 60.0f},
                                        {side == 1 ? 1.0f : 0.0f, side == 3 ? 1.0f : 0.0f});
        UIBuilder::Panel(rim, Color{0.92f, 0.98f, 1.0f, 0.55f})->RaycastTarget = false;
    }
    overlay->SetActive(false);
    view->m_freezeOverlay = overlay;

    Node* snow = UIBuilder::Cover(root, "FreezeSnow");
    // Products of the index and their remainders scatter the flakes without a random generator, so
    // each build looks the same. Flake 8 gets x = 0.096 (1096 % 1000), size 14 + 424 % 20 = 18 and
    // a start 3112 % 1800 = 1312 below the top.
    for (int i = 0; i < 18; ++i)
    {
        const float x = static_cast<float>((i * 137) % 1000) / 1000.0f;
        const float size = 14.0f + static_cast<float>((i * 53) % 20);
        Node* flake = UIBuilder::Anchored(snow, "Flake" + std::to_string(i), {x, 1}, {x, 1},
                                          {0, -static_cast<float>((i * 389) % 1800)}, {size, size});
        UIBuilder::Panel(flake, Color{1, 1, 1, 0.85f}, static_cast<int>(size / 2))->RaycastTarget = false;
        auto* rect = flake->GetComponent<RectTransform>();
        // Each flake falls 2400, more than the 1920 reference height, so even one starting at the
        // top is off the screen before it returns to its start. Durations of 6 to 10 seconds keep
        // the flakes from moving as one sheet, and the link ends the endless tween together with
        // its flake.
        Engine::UI::UiTweens::AnchorPosY(rect, rect->AnchoredPosition().y - 2400.0f,
                                         6.0f + static_cast<float>(i % 5))
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart)
            .SetLink(flake);
    }
    snow->SetActive(false);
    view->m_freezeSnowVFX = snow;
}
} // namespace

GameView* GameViewTemplate::Build(Node* parent)
{
    Node* root = UIBuilder::Cover(parent, "GameView");
    root->AddComponent<CanvasGroup>();
    // The HUD goes inside the safe area while the root covers the canvas, so screen cutouts shift
    // the controls but not the full-screen effects.
    Node* safe = UIBuilder::Cover(root, "Safe");
    safe->AddComponent<Norva::UI::SafeAreaRectTransform>();
    Node* hud = UIBuilder::Cover(safe, "Hud");

    // The play field shows through this rectangle; it takes no hits so that taps reach the items.
    Node* picking = UIBuilder::Cover(hud, "PickingArea");

    auto* comboBar = BuildComboBar(hud);
    auto* timer = BuildTimeLabel(hud);
    auto* stars = BuildStarCounter(hud);
    auto* pause = BuildPauseButton(hud);
    auto* specials = BuildSpecialCounters(hud);
    auto* storage = BuildStorageBar(hud, comboBar);
    // Buttons of 200 with gaps of 46 are centred about zero, at -369, -123, 123 and 369. The loop
    // casts 0 to 3 to Joker, so the enumerators have to run in the order A to D for jokers[0] to
    // belong in m_joker_A_Button.
    const float step = CT_JOKER_SIZE + 46.0f;
    SW::UI::JokerButton* jokers[4];
    for (int i = 0; i < 4; ++i)
        jokers[i] = BuildJokerButton(hud, static_cast<Models::Game::Joker>(i), (i - 1.5f) * step);

    auto* view = root->AddComponent<GameView>();
    view->m_pickingArea = picking->GetComponent<RectTransform>();
    view->m_comboBar = comboBar;
    view->m_timer = timer;
    view->m_starCounter = stars;
    view->m_pauseButton = pause;
    view->m_specialCounters = specials;
    view->m_storageBar = storage;
    view->m_joker_A_Button = jokers[0];
    view->m_joker_B_Button = jokers[1];
    view->m_joker_C_Button = jokers[2];
    view->m_joker_D_Button = jokers[3];
    BuildFreeze(root, view);
    view->m_loadingOverlay = BuildLoadingOverlay(root);
    view->m_gameAnimator = Controllers::Game::GameAnimator::Create(hud);
    // The tutorial templates are created on the first call and kept until the program ends; later
    // views are given the same two.
    static const auto tutorial = SW::UI::TutorialOverlay::CreateTemplate();
    static const auto gameplayTutorial = SW::UI::GameplayTutorialOverlay::CreateTemplate();
    view->m_tutorialTemplate = tutorial;
    view->m_gameplayTutorialTemplate = gameplayTutorial;
    return view;
}

} // namespace SW::Controllers::Views
