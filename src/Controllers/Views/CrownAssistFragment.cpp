/*
 * Builds and fills the panel that shows the player's crown streak. Build creates the widgets with
 * blank counts and keeps pointers to those that change; Setup then reads the ledger and updates
 * them, so it must be called again whenever the tier may have changed. The info bubble is anchored
 * to the panel's own rectangle.
 */
#include "Controllers/Views/CrownAssistFragment.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Features/CrownAssist/CrownAssistLedger.hpp"
#include "Framework/UI/OverlayManager.hpp"
#include "Models/Game/ItemType.hpp"
#include "Models/Game/Powerball.hpp"
#include "UI/GameTexts.hpp"
#include "UI/HudIcons.hpp"
#include "UI/HudKit.hpp"

#include <string>

namespace SW::Controllers::Views
{
using Norva::Features::Metagameplay::CrownAssistLedger;
using SW::UI::GameTexts;
using SW::UI::HudKit;

// Copies the ledger's current state to the widgets and keeps none of it. Most widgets are optional
// and checked for null, so a panel assembled with only some of them still works.
void CrownAssistFragment::Setup()
{
    const int tier = CrownAssistLedger::CurrentTier();
    const int max = CrownAssistLedger::MaxTier;
    SW::UI::HudIcons::Show(m_icon, SW::UI::HudIcons::CrownOf(tier));
    const int a = CrownAssistLedger::GetPerkCount(Models::Game::Powerball::A);
    const int b = CrownAssistLedger::GetPerkCount(Models::Game::Powerball::B);
    // A powerball the tier does not give hides its whole chip, so its count of zero is not seen.
    if (m_powerballAPerk != nullptr)
        m_powerballAPerk->SetActive(a > 0);
    if (m_powerballALabel != nullptr)
        m_powerballALabel->SetText(GameTexts::Format("counter.multiplicative.format", a));
    if (m_powerballBPerk != nullptr)
        m_powerballBPerk->SetActive(b > 0);
    if (m_powerballBLabel != nullptr)
        m_powerballBLabel->SetText(GameTexts::Format("counter.multiplicative.format", b));
    if (m_progressLabel != nullptr)
        m_progressLabel->SetText(GameTexts::Format("counter.ratio.format", tier, max));
    // Segment i is lit while i is below the tier: tier 0 lights none, and tier 2 lights segments 0
    // and 1. The cast keeps the comparison between signed values.
    for (std::size_t i = 0; i < m_progressSegments.size(); ++i)
        m_progressSegments[i]->SetActive(static_cast<int>(i) < tier);
}

void CrownAssistFragment::DisplayInfoBubble()
{
    // Without a panel node the rectangle is null and the bubble is requested without an anchor.
    auto* rect =
        m_fragmentRect != nullptr ? m_fragmentRect->GetComponent<Engine::UI::RectTransform>() : nullptr;
    Norva::UI::OverlayManager::DisplayInfoBubble(GameTexts::Get("crownassist.infos.title"),
                                                 GameTexts::Get("crownassist.infos.description"), rect, rect,
                                                 false, Engine::UI::Sprite{}, nullptr, nullptr);
}

void CrownAssistFragment::OnInfoButtonClicked()
{
    Appendix::Feedbacks::ClickLight();
    DisplayInfoBubble();
}

namespace
{
// A pill with the powerball's picture and its count.
Engine::UI::Text* PerkChip(Engine::Node* chip, Models::Game::ItemType powerball, Engine::Color color)
{
    // The background and the picture do not take part in raycasts, so they do not catch touches
    // meant for something else.
    HudKit::Panel(chip, color, 38)->RaycastTarget = false;
    Engine::Node* icon = HudKit::Rect(chip, "Icon", {0, 0.5f}, {0, 0.5f}, {38, 0}, {68, 68});
    auto* image = icon->AddComponent<Engine::UI::Image>();
    image->RaycastTarget = false;
    image->PreserveAspect = true;
    Engine::UI::Sprite sprite;
    if (HudKit::TryGetIconSprite(static_cast<std::int32_t>(powerball), sprite))
        image->SetSprite(sprite);
    else
    {
        // An image without a sprite is made transparent instead of showing as a plain block; the
        // chip and its count remain, and the log names the powerball concerned.
        image->SetAlpha(0.0f);
        Engine::Log::Error("[SW]", Engine::Format("no picture for the crown assist's powerball {0}",
                                                  static_cast<std::int32_t>(powerball)));
    }
    Engine::UI::Text* label = HudKit::Label(chip, "Label", "", 40, HudKit::CT_WHITE);
    // The left inset clears the picture, which is 68 wide and centred at 38, so it ends at 38 + 34
    // = 72.
    HudKit::RectOf(label->GetNode())->Stretch(72, 0, 8, 0);
    return label;
}
} // namespace

CrownAssistFragment* CrownAssistFragment::Build(Engine::Node* parent)
{
    using Engine::Node;
    Node* root = HudKit::Rect(parent, "CrownAssist", {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, 200});
    HudKit::Panel(root, Engine::Color{1.0f, 0.93f, 0.7f, 1}, 40)->RaycastTarget = false;
    auto* fragment = root->AddComponent<CrownAssistFragment>();
    fragment->m_fragmentRect = root;
    fragment->m_icon = SW::UI::HudIcons::Picture(root, "Crown", SW::UI::HudIcons::CT_CROWN_1, {0, 0.5f},
                                                 {100, 0}, {160, 160});
    Node* title = HudKit::Rect(root, "Title", {0, 1}, {1, 1}, {20, -45}, {-420, 70});
    HudKit::Label(title, "Label", GameTexts::Get("crownassist.infos.title"), 44, HudKit::CT_INK,
                  Engine::UI::TextAnchor::MiddleLeft);
    for (int i = 0; i < 3; ++i)
    {
        // The pivot is on the left edge, so the tracks start at 220, 320 and 420. Being 86 wide,
        // they leave gaps of 14, and the last ends at 506, just before the ratio label at 516.
        Node* track = HudKit::Rect(root, "Track" + std::to_string(i), {0, 0}, {0, 0}, {220 + i * 100.0f, 50},
                                   {86, 26}, {0, 0.5f});
        HudKit::Panel(track, Engine::Color{0, 0, 0, 0.15f}, 13)->RaycastTarget = false;
        // The coloured segment fills its track as a child, so Setup can switch it off and leave
        // the pale track visible.
        Node* segment = HudKit::Stretch(track, "Segment");
        HudKit::Panel(segment, HudKit::CT_ACCENT, 13)->RaycastTarget = false;
        // Added from left to right, as Setup lights the segments by index.
        fragment->m_progressSegments.push_back(segment);
    }
    Node* progress = HudKit::Rect(root, "Progress", {0, 0}, {0, 0}, {516, 50}, {100, 60}, {0, 0.5f});
    fragment->m_progressLabel = HudKit::Label(progress, "Label", "", 40, HudKit::CT_INK);
    // The powerballs the streak gives, stacked at the right.
    Node* a = HudKit::Rect(root, "PowerballA", {1, 0.5f}, {1, 0.5f}, {-90, 44}, {150, 76});
    fragment->m_powerballALabel = PerkChip(a, Models::Game::ItemType::Powerball_A, HudKit::CT_RED);
    fragment->m_powerballAPerk = a;
    // The chips sit 44 above and 44 below the middle; at 76 high, that leaves 12 between them.
    Node* b = HudKit::Rect(root, "PowerballB", {1, 0.5f}, {1, 0.5f}, {-90, -44}, {150, 76});
    fragment->m_powerballBLabel = PerkChip(b, Models::Game::ItemType::Powerball_B, HudKit::CT_BLUE);
    fragment->m_powerballBPerk = b;
    return fragment;
}

} // namespace SW::Controllers::Views
