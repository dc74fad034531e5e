/*
 * Lets the player pick boosters before a level and takes the picked ones from the balance. Build
 * makes the buttons and OnEnable connects their clicks; Setup has to run to derive each selection
 * from the feature gate, the tutorial state, the balance and infinite mode. Clicks flip a
 * selection or open the purchase popup, and ApplySelectedBoosters turns the two flags into a list
 * and debits it. The flags live in the fragment, and the buttons are told of each change.
 */
#include "UI/BoosterFragment.hpp"

#include "Appendix/BoosterManager.hpp"
#include "Appendix/Feedbacks.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Framework/UI/UIManager.hpp"
#include "Models/Game/BoosterExtensions.hpp"
#include "UI/BoosterButton.hpp"
#include "UI/HudIcons.hpp"
#include "UI/UIBuilder.hpp"

namespace SW::UI
{
using Appendix::BoosterManager;
using Appendix::Timeline;
using Models::Game::Booster;
using Models::Game::BoosterExtensions;

namespace
{
// Any value but A counts as B, so a foreign value has to be turned away before the call, as
// IsBoosterFeatureAvailable does.
Timeline::Feature FeatureOf(Booster booster)
{
    return booster == Booster::A ? Timeline::Feature::Booster_A : Timeline::Feature::Booster_B;
}
Timeline::Event TutorialOf(Booster booster)
{
    return booster == Booster::A ? Timeline::Event::Tutorial_Booster_A : Timeline::Event::Tutorial_Booster_B;
}
} // namespace

bool BoosterFragment::IsBoosterFeatureAvailable(Booster booster)
{
    if (booster != Booster::A && booster != Booster::B)
        return false;
    return Timeline::CanUseFeature(FeatureOf(booster));
}

void BoosterFragment::Setup(bool preselectionBooster_A, bool preselectionBooster_B)
{
    SetupOne(Booster::A, preselectionBooster_A);
    SetupOne(Booster::B, preselectionBooster_B);
}

void BoosterFragment::SetupOne(Booster booster, bool preselection)
{
    BoosterButton* button = booster == Booster::A ? m_booster_A_Button : m_booster_B_Button;
    bool& selected = booster == Booster::A ? m_booster_A_selected : m_booster_B_selected;
    bool& remember = booster == Booster::A ? m_booster_A_enablePreselection : m_booster_B_enablePreselection;
    const bool available = Timeline::CanUseFeature(FeatureOf(booster));
    if (button != nullptr)
        button->ToggleAvailability(available, booster == Booster::A ? 10 : 14);
    if (!available)
        return;
    // While the booster's tutorial is still due, it starts unselected whatever was remembered, and
    // later clicks are kept out of the stored preselection.
    if (Timeline::MustTriggerEvent(TutorialOf(booster)))
    {
        selected = false;
        remember = false;
    }
    else
    {
        // A remembered choice counts only while there is stock, but infinite mode selects
        // regardless. Preselected with balance 0 gives false; not preselected in infinite mode
        // gives true.
        selected = (preselection && BoosterManager::GetBalance(booster) > 0) ||
                   BoosterManager::IsInfiniteMode(booster);
        remember = true;
    }
    if (button != nullptr)
        button->ToggleSelection(selected, false);
}

void BoosterFragment::OnBoosterButtonClicked(int rawBooster)
{
    const auto booster = static_cast<Booster>(rawBooster);
    // A raw value without a currency ends here, before listeners hear of it and before the choices
    // below would take it for B.
    if (!BoosterExtensions::GetCurrency(booster))
        return;
    OnBoosterClicked(booster);
    // The event above is already out, so listeners also hear clicks on locked boosters. In
    // infinite mode the click leaves the selection alone, so a booster that Setup selected cannot
    // be switched off.
    if (!Timeline::CanUseFeature(FeatureOf(booster)) || BoosterManager::IsInfiniteMode(booster))
        return;
    // With no stock the click leads to the purchase popup, which receives the booster as its
    // parameter; the selection does not change.
    if (!BoosterManager::HasBoosters(booster))
    {
        Appendix::Feedbacks::Click();
        if (auto* ui = Norva::UI::UIManager::Instance())
            ui->OpenViewAdditive("p_perkbuy", booster);
        return;
    }
    BoosterButton* button = booster == Booster::A ? m_booster_A_Button : m_booster_B_Button;
    bool& selected = booster == Booster::A ? m_booster_A_selected : m_booster_B_selected;
    const bool remember =
        booster == Booster::A ? m_booster_A_enablePreselection : m_booster_B_enablePreselection;
    // Puts the clicked button last among its siblings, so it is drawn over its neighbour.
    if (button != nullptr)
        button->GetNode()->SetAsLastSibling();
    selected = !selected;
    if (remember)
        Appendix::Player::TogglePreselection(booster, selected);
    // The second argument is true just when this click switched the booster on; SetupOne passes
    // false for it.
    if (button != nullptr)
        button->ToggleSelection(selected, selected);
    Appendix::Feedbacks::ToggleBoosterActivation(selected);
}

std::vector<Booster> BoosterFragment::ApplySelectedBoosters()
{
    std::vector<Booster> boosters;
    if (m_booster_A_selected)
        boosters.push_back(Booster::A);
    if (m_booster_B_selected)
        boosters.push_back(Booster::B);
    // Neither stock nor infinite mode is tested here; that is left to Debit. The flags stay set,
    // so a second call would ask for the debit again: call this once for each level start.
    for (Booster booster : boosters)
        BoosterManager::Debit(1, booster, true, "booster", BoosterExtensions::GetItemID(booster));
    return boosters;
}

bool BoosterFragment::IsSelected(Booster booster) const
{
    return booster == Booster::A ? m_booster_A_selected : m_booster_B_selected;
}

Engine::Node* BoosterFragment::BoosterA_Target() const
{
    return m_booster_A_Button != nullptr ? m_booster_A_Button->UnmaskTarget() : nullptr;
}

Engine::Node* BoosterFragment::BoosterB_Target() const
{
    return m_booster_B_Button != nullptr ? m_booster_B_Button->UnmaskTarget() : nullptr;
}

void BoosterFragment::OnEnable()
{
    // Old tokens go first: two live subscriptions on one button would flip the selection twice per
    // click and leave it unchanged. The numbers passed below are cast to Booster, so 0 and 1 have
    // to match the values of A and B.
    m_tokens.clear();
    if (m_booster_A_Button != nullptr && m_booster_A_Button->m_button != nullptr)
        m_tokens.push_back(
            m_booster_A_Button->m_button->OnClick.Subscribe([this] { OnBoosterButtonClicked(0); }));
    if (m_booster_B_Button != nullptr && m_booster_B_Button->m_button != nullptr)
        m_tokens.push_back(
            m_booster_B_Button->m_button->OnClick.Subscribe([this] { OnBoosterButtonClicked(1); }));
}

void BoosterFragment::OnDisable()
{
    m_tokens.clear();
}

namespace
{
// Unlock and Lock both cover the root and are handed to BoosterButton as the panels for its two
// states.
BoosterButton* BuildButton(Engine::Node* parent, Booster booster, float x)
{
    using Engine::Node;
    Node* root = UIBuilder::Anchored(parent, booster == Booster::A ? "BoosterA" : "BoosterB", {0.5f, 0.5f},
                                     {0.5f, 0.5f}, {x, 0}, {240, 240});
    auto* group = root->AddComponent<Engine::UI::CanvasGroup>();
    Node* unlock = UIBuilder::Cover(root, "Unlock");
    Node* backgroundNode = UIBuilder::Cover(unlock, "Background");
    auto* background = UIBuilder::Panel(backgroundNode, UISkin::Panel, 48);
    // Inset by 8 with radius 40 inside a radius of 48, the frame's corners run parallel to the
    // background's.
    Node* frame = UIBuilder::Cover(unlock, "Frame", 8, 8, 8, 8);
    UIBuilder::Panel(frame, Engine::Color{1, 1, 1, 0.55f}, 40)->RaycastTarget = false;
    auto* iconImage =
        HudIcons::Picture(unlock, "Icon", HudIcons::Of(booster), {0.5f, 0.5f}, {0, 10}, {170, 170});
    Node* icon = iconImage->GetNode();
    Node* chip = UIBuilder::Anchored(unlock, "Chip", {1, 0}, {1, 0}, {-20, 20}, {90, 90});
    UIBuilder::Panel(chip, UISkin::Secondary, 45)->RaycastTarget = false;
    auto* chipLabel = UIBuilder::LabelChild(chip, "Count", "0", 50, UISkin::OnColor);
    // Corner takes exactly the place of Chip and, being created later, is drawn over the count
    // when both are active.
    Node* corner = UIBuilder::Anchored(unlock, "Corner", {1, 0}, {1, 0}, {-20, 20}, {90, 90});
    UIBuilder::Panel(corner, UISkin::Primary, 45)->RaycastTarget = false;
    auto* cornerImage = HudIcons::Picture(corner, "Mark", HudIcons::CT_PLUS, {0.5f, 0.5f}, {0, 0}, {58, 58});
    Node* infinite = UIBuilder::Anchored(unlock, "Infinite", {0.5f, 1}, {0.5f, 1}, {0, -10}, {120, 70});
    UIBuilder::Panel(infinite, UISkin::Gold, 35)->RaycastTarget = false;
    HudIcons::Picture(infinite, "Mark", HudIcons::CT_INFINITE, {0.5f, 0.5f}, {0, 0}, {84, 84});
    Node* lock = UIBuilder::Cover(root, "Lock");
    UIBuilder::Panel(lock, Engine::Color{0.55f, 0.52f, 0.62f, 1.0f}, 48);
    HudIcons::Picture(lock, "Padlock", HudIcons::CT_LOCK, {0.5f, 0.5f}, {0, 42}, {120, 120});
    Node* level = UIBuilder::Anchored(lock, "Level", {0, 0}, {1, 0}, {0, 16}, {0, 70}, {0.5f, 0});
    auto* lockLabel = UIBuilder::LabelChild(level, "Label", "", 50, UISkin::OnColor);
    Node* vfx = UIBuilder::Anchored(root, "Vfx", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {280, 280});
    UIBuilder::Panel(vfx, Engine::Color{1.0f, 0.95f, 0.5f, 0.35f}, 140)->RaycastTarget = false;
    vfx->SetActive(false);

    auto* button = root->AddComponent<BoosterButton>();
    button->m_booster = booster;
    button->m_button = root->AddComponent<Engine::UI::Button>();
    button->m_group = group;
    button->m_background = background;
    button->m_icon = icon;
    button->m_chip = chip;
    button->m_chipLabel = chipLabel;
    button->m_additionalIcon = corner;
    button->m_additionalIconImage = cornerImage;
    // A missing icon has been reported by HudIcons; the corner then shows none.
    (void)HudIcons::TryGetSprite(HudIcons::CT_PLUS, button->m_purchaseIconSP);
    (void)HudIcons::TryGetSprite(HudIcons::CT_CHECK, button->m_selectionIconSP);
    button->m_infiniteChip = infinite;
    button->m_lockPanel = lock;
    button->m_unlockPanel = unlock;
    button->m_lockLabel = lockLabel;
    button->m_particleReceiver = icon;
    button->m_unmaskTarget = root;
    button->m_vfx = vfx;
    return button;
}
} // namespace

BoosterFragment* BoosterFragment::Build(Engine::Node* parent)
{
    Engine::Node* root =
        UIBuilder::Anchored(parent, "Boosters", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 260});
    auto* fragment = root->AddComponent<BoosterFragment>();
    // Each Vfx panel is 280 wide, so centres at -140 and 140 make the two meet at 0 and fill the
    // root's 560; the 240 wide buttons keep a gap of 40.
    fragment->m_booster_A_Button = BuildButton(root, Booster::A, -140);
    fragment->m_booster_B_Button = BuildButton(root, Booster::B, 140);
    return fragment;
}

} // namespace SW::UI
