/*
 * Builds the greyed card that stands in for the weekly challenge, with a lock beside the unlock
 * level. Create connects the widgets and calls Refresh before it returns, so the card is complete
 * without further calls.
 */
#include "UI/WeeklyChallengeLockedBadge.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/HudIcons.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

namespace SW::UI
{

// The level is a constant, so calling this again changes the text only when the localized format
// has changed, as after a switch of language.
void WeeklyChallengeLockedBadge::Refresh()
{
    if (m_label != nullptr)
        m_label->SetText(Engine::Format(UIText::Localize("level.short.format"), CT_UNLOCK_LEVEL));
}

WeeklyChallengeLockedBadge* WeeklyChallengeLockedBadge::Create(Engine::Node* parent, Engine::Vector2 size)
{
    UIBuilder root(UIBuilder::Stretch(parent, "WeeklyChallengeLockedBadge")->GetNode());
    UIBuilder card = root.Place("Card", {0.5f, 0.5f}, size);
    card.Fill(UISkin::Unusable, UIBuilder::Shape::Large);
    UIBuilder row = card.Row("Row", 24, {30, 30, 20, 20});
    // The same icon as on the unlocked badge, coloured grey.
    row.Item("Icon", size.y * 0.6f, size.y * 0.6f)
        .Icon(HudIcons::CT_WEEKLY)
        ->SetColor({0.7f, 0.7f, 0.7f, 1.0f});
    UIBuilder texts = row.Item("Texts", -1, size.y * 0.75f, 1, -1).AsColumn(4);
    texts.Item("Title", -1, size.y * 0.36f, 1, -1)
        .Text("weekly.badge.title", size.y * 0.26f, UISkin::OnColor, Engine::UI::TextAnchor::MiddleLeft);
    UIBuilder lock =
        texts.Item("Lock", -1, size.y * 0.34f, 1, -1).AsRow(8, {}, Engine::UI::TextAnchor::MiddleLeft);
    lock.Item("LockIcon", size.y * 0.3f, size.y * 0.3f).Icon(HudIcons::CT_LOCK);
    auto* badge = root.Node()->AddComponent<WeeklyChallengeLockedBadge>();
    badge->m_label = lock.Item("Level", -1, size.y * 0.34f, 1, -1)
                         .Value(size.y * 0.26f, UISkin::OnColor, Engine::UI::TextAnchor::MiddleLeft);
    // Only handed out here; what a tap does is up to whoever uses m_button.
    badge->m_button = card.TapTarget();
    // Must follow the assignment of m_label, since Refresh skips a null label without a word and
    // the level would stay blank.
    badge->Refresh();
    return badge;
}

} // namespace SW::UI
