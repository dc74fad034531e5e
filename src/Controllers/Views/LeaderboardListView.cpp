/*
 * Describes the node tree of one ranking row, once, as a template. CreateCellTemplate returns a
 * NodeTemplate whose callback takes a bare root, adds a LeaderboardListViewCell to it and fills
 * that component's pointers, sprites and colours. No row data is set here: the cell's
 * UpdateContent writes it later through those pointers. LeaderboardView uses the same template for
 * the list and for its footer, so a change to the layout shows in both.
 */
#include "Controllers/Views/LeaderboardListView.hpp"

#include "Controllers/Views/LeaderboardListViewCell.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/HudIcons.hpp"
#include "UI/ShinyEffect.hpp"
#include "UI/UIBuilder.hpp"

namespace SW::Controllers::Views
{
using SW::UI::UIBuilder;
using SW::UI::UISkin;

namespace
{
// When the icon is not found, the sprite stays as constructed and gets no size. The 118 by 118 set
// here matches the Icon node below, and the cell calls SetNativeSize after each change of medal.
Engine::UI::Sprite Medal(std::string_view id)
{
    Engine::UI::Sprite sprite;
    if (SW::UI::HudIcons::TryGetSprite(id, sprite))
        sprite.Size = {118, 118};
    return sprite;
}
} // namespace

std::shared_ptr<Engine::NodeTemplate> LeaderboardListView::CreateCellTemplate()
{
    return std::make_shared<Engine::NodeTemplate>(
        "LeaderboardCell",
        [](Engine::Node& root)
        {
            UIBuilder cell(&root);
            // The list sets the height and stretches the width over the view.
            cell.Rect()->SetSizeDelta({0, CT_CELL_SIZE});
            auto* component = root.AddComponent<LeaderboardListViewCell>();
            // The inset of 8 above and below leaves the card 154 of the cell's 170 high, which
            // keeps neighbouring rows apart.
            UIBuilder card = cell.Child("Card", 0, 8, 0, 8);
            component->m_background = card.FillImage(UISkin::Panel, UIBuilder::Shape::Large);
            // Both looks share one sprite, so the two colours below are all that sets the player's
            // own row apart.
            component->m_normalBackgroundSP = component->m_playerBackgroundSP = UISkin::RoundedLarge();
            component->m_normalBackgroundColor = UISkin::Panel;
            component->m_playerBackgroundColor = Engine::Color{1.0f, 0.93f, 0.62f, 1.0f};
            component->m_firstRankIconSP = Medal(SW::UI::HudIcons::CT_MEDAL_1);
            component->m_secondRankIconSP = Medal(SW::UI::HudIcons::CT_MEDAL_2);
            component->m_thirdRankIconSP = Medal(SW::UI::HudIcons::CT_MEDAL_3);

            UIBuilder row = card.Row("Row", 18, {16, 30, 8, 8});
            // The medal, the number and the shine lie in the same 140 by 140 slot. UpdateContent
            // shows either the medal or the number, so they may overlap here.
            UIBuilder rank = row.Item("Rank", 140, 140);
            UIBuilder icon = rank.Place("Icon", {0.5f, 0.5f}, {118, 118});
            component->m_rankIcon = icon.FillImage(Engine::Color::White());
            component->m_rankIcon->PreserveAspect = true;
            component->m_rankLabel = rank.Child("Number", 4, 10, 4, 10)
                                         .Value(LeaderboardListViewCell::CT_RANK_FONT_MAX, UISkin::Ink);
            component->m_rankLabel->Wrap = false;
            component->m_rankShinyVFX =
                SW::UI::ShinyEffect::Create(rank.Child("Shine", 14, 14, 14, 14).Node());

            UIBuilder avatar = row.Item("Avatar", 110, 110);
            component->m_avatarImage = avatar.FillImage(UISkin::Secondary, UIBuilder::Shape::Disc);
            component->m_avatarInitial =
                avatar.Child("Initial", 8, 8, 8, 8).Value(UISkin::FontHeading, UISkin::OnColor);

            // The name (70) and the team (52) take 122 of the 140 given to this column. Wrapping
            // is off for both, so a long name cannot grow to a second line.
            UIBuilder texts =
                row.Item("Texts", -1, 140, 1, -1).AsColumn(0, {}, Engine::UI::TextAnchor::MiddleLeft);
            component->m_nameLabel =
                texts.Item("Name", -1, 70, 1, -1)
                    .Value(UISkin::FontBody, UISkin::Ink, Engine::UI::TextAnchor::MiddleLeft);
            component->m_nameLabel->Wrap = false;
            component->m_teamLabel =
                texts.Item("Team", -1, 52, 1, -1)
                    .Value(UISkin::FontCaption, UISkin::InkSoft, Engine::UI::TextAnchor::MiddleLeft);
            component->m_teamLabel->Wrap = false;

            // The parts fill the width exactly: 160 for the value, 8 of spacing and 62 for the
            // star make 230. Widen all of them together.
            UIBuilder score = row.Item("Score", 230, 90).AsRow(8, {}, Engine::UI::TextAnchor::MiddleRight);
            component->m_scoreLabel =
                score.Item("Value", 160, 80)
                    .Value(UISkin::FontBody, UISkin::Ink, Engine::UI::TextAnchor::MiddleRight);
            component->m_scoreLabel->Wrap = false;
            score.Item("Star", 62, 62).Icon(SW::UI::HudIcons::CT_STAR);
        });
}

} // namespace SW::Controllers::Views
