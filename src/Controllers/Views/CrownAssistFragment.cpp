/*
 * Shows how far the player's crown assist has come and which powerballs it gives. Build lays out
 * the crown, three progress segments, a ratio and two powerball chips with placeholder contents;
 * Setup then reads the ledger and fills them, so it has to run after Build and again whenever the
 * tier may have changed. The info bubble is separate from both and can be opened by a click or
 * directly by the owner of the fragment.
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
#include "UI/UIBuilder.hpp"

#include <string>

namespace SW::Controllers::Views
{
using Norva::Features::Metagameplay::CrownAssistLedger;
using SW::UI::GameTexts;
using SW::UI::HudIcons;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

// Reads everything anew from the ledger, so it can be repeated at will. Most parts are optional
// and skipped when null.
void CrownAssistFragment::Setup()
{
    const int tier = CrownAssistLedger::CurrentTier();
    const int max = CrownAssistLedger::MaxTier;
    SW::UI::HudIcons::Show(m_icon, SW::UI::HudIcons::CrownOf(tier));
    const int a = CrownAssistLedger::GetPerkCount(Models::Game::Powerball::A);
    const int b = CrownAssistLedger::GetPerkCount(Models::Game::Powerball::B);
    // A chip with a count of zero is hidden whole, picture and label together; its text is still
    // set but not seen.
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
    // The segments below the tier are lit: tier 2 switches on the first two and switches off the
    // third, and tier 0 leaves all off. Build makes three segments whatever MaxTier says, so a
    // change of MaxTier needs a change there as well.
    for (std::size_t i = 0; i < m_progressSegments.size(); ++i)
        m_progressSegments[i]->SetActive(static_cast<int>(i) < tier);
}

// The fragment's own rectangle is passed for both rectangle arguments. Without a root node or a
// RectTransform on it, null is passed on for both.
void CrownAssistFragment::DisplayInfoBubble()
{
    auto* rect =
        m_fragmentRect != nullptr ? m_fragmentRect->GetComponent<Engine::UI::RectTransform>() : nullptr;
    Norva::UI::OverlayManager::DisplayInfoBubble(GameTexts::Get("crownassist.infos.title"),
                                                 GameTexts::Get("crownassist.infos.description"), rect, rect,
                                                 false, Engine::UI::Sprite{}, nullptr, nullptr);
}

void CrownAssistFragment::OnInfoButtonClicked()
{
    // The click feedback sits here and not in DisplayInfoBubble, so a bubble opened by the booster
    // popup itself comes without it.
    Appendix::Feedbacks::ClickLight();
    DisplayInfoBubble();
}

namespace
{
// A pill with the powerball's picture and its count.
Engine::UI::Text* PerkChip(Engine::Node* chip, Models::Game::ItemType powerball, Engine::Color color)
{
    // The chip is only a display, so neither its panel nor its picture takes part in touch
    // detection.
    UIBuilder::Panel(chip, color, 38)->RaycastTarget = false;
    Engine::Node* icon = UIBuilder::Anchored(chip, "Icon", {0, 0.5f}, {0, 0.5f}, {38, 0}, {68, 68});
    auto* image = icon->AddComponent<Engine::UI::Image>();
    image->RaycastTarget = false;
    image->PreserveAspect = true;
    Engine::UI::Sprite sprite;
    if (HudIcons::TryGetItemIcon(static_cast<std::int32_t>(powerball), sprite))
        image->SetSprite(sprite);
    else
    {
        // With no sprite to show, the image is made fully transparent and the chip is still built,
        // so the count stays readable.
        image->SetAlpha(0.0f);
        Engine::Log::Error("[SW]", Engine::Format("no picture for the crown assist's powerball {0}",
                                                  static_cast<std::int32_t>(powerball)));
    }
    Engine::UI::Text* label = UIBuilder::LabelChild(chip, "Label", "", 40, UISkin::OnColor);
    // The icon is centred at 38 and 68 wide, so it ends at 38 + 34 = 72, which is where the label
    // begins.
    UIBuilder::RectOf(label->GetNode())->Stretch(72, 0, 8, 0);
    return label;
}
} // namespace

CrownAssistFragment* CrownAssistFragment::Build(Engine::Node* parent)
{
    using Engine::Node;
    Node* root = UIBuilder::Anchored(parent, "CrownAssist", {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, 200});
    UIBuilder::Panel(root, Engine::Color{1.0f, 0.93f, 0.7f, 1}, 40)->RaycastTarget = false;
    auto* fragment = root->AddComponent<CrownAssistFragment>();
    fragment->m_fragmentRect = root;
    // The first crown is only a start value; Setup replaces it with the one of the current tier.
    fragment->m_icon = SW::UI::HudIcons::Picture(root, "Crown", SW::UI::HudIcons::CT_CROWN_1, {0, 0.5f},
                                                 {100, 0}, {160, 160});
    Node* title = UIBuilder::Anchored(root, "Title", {0, 1}, {1, 1}, {20, -45}, {-420, 70});
    UIBuilder::LabelChild(title, "Label", GameTexts::Get("crownassist.infos.title"), 44, UISkin::Ink,
                          Engine::UI::TextAnchor::MiddleLeft);
    for (int i = 0; i < 3; ++i)
    {
        // The tracks start at 220, 320 and 420. With a width of 86 there are 14 between them, and
        // the last ends at 506, just before the ratio label at 516.
        Node* track = UIBuilder::Anchored(root, "Track" + std::to_string(i), {0, 0}, {0, 0},
                                          {220 + i * 100.0f, 50}, {86, 26}, {0, 0.5f});
        UIBuilder::Panel(track, Engine::Color{0, 0, 0, 0.15f}, 13)->RaycastTarget = false;
        // The segment is a child covering its track, so switching it off leaves the dim track
        // visible as an empty step. The order of adding matters, because Setup lights segments by
        // index.
        Node* segment = UIBuilder::Cover(track, "Segment");
        UIBuilder::Panel(segment, UISkin::Primary, 13)->RaycastTarget = false;
        fragment->m_progressSegments.push_back(segment);
    }
    Node* progress = UIBuilder::Anchored(root, "Progress", {0, 0}, {0, 0}, {516, 50}, {100, 60}, {0, 0.5f});
    fragment->m_progressLabel = UIBuilder::LabelChild(progress, "Label", "", 40, UISkin::Ink);
    // The powerballs the streak gives, stacked at the right.
    Node* a = UIBuilder::Anchored(root, "PowerballA", {1, 0.5f}, {1, 0.5f}, {-90, 44}, {150, 76});
    // The label and the node are kept separately: Setup writes the count to one and hides the
    // other. Chip A has to keep the picture of powerball A, since Setup gives it that powerball's
    // count.
    fragment->m_powerballALabel = PerkChip(a, Models::Game::ItemType::Powerball_A, UISkin::Negative);
    fragment->m_powerballAPerk = a;
    // The chips' centres are 88 apart and each is 76 high, which leaves 12 between them.
    Node* b = UIBuilder::Anchored(root, "PowerballB", {1, 0.5f}, {1, 0.5f}, {-90, -44}, {150, 76});
    fragment->m_powerballBLabel = PerkChip(b, Models::Game::ItemType::Powerball_B, UISkin::Secondary);
    fragment->m_powerballBPerk = b;
    return fragment;
}

} // namespace SW::Controllers::Views
