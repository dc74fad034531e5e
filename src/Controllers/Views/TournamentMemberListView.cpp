/*
 * Supplies the rows of the tournament's member list. CreateCellTemplate makes a node template
 * whose function lays out one row and hands its labels, gift image and gift pictures to a
 * TournamentMemberListViewCell, which later fills them from the data in UpdateContent.
 * GetTemplateForData answers with m_cellTemplate whatever the entry. CreateCellTemplate only
 * returns its template, so the result has to be stored in m_cellTemplate before a row is asked
 * for.
 */
#include "Controllers/Views/TournamentMemberListView.hpp"

#include "Controllers/Views/TournamentMemberListViewCell.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/LayoutElement.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/HudIcons.hpp"
#include "UI/UIBuilder.hpp"

namespace SW::Controllers::Views
{
using SW::UI::HudIcons;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

const Engine::NodeTemplate* TournamentMemberListView::GetTemplateForData(const TournamentMemberListViewData&)
{
    // Lends the pointer without giving up ownership; it is null for as long as m_cellTemplate is
    // unset.
    return m_cellTemplate.get();
}

std::shared_ptr<Engine::NodeTemplate> TournamentMemberListView::CreateCellTemplate()
{
    return std::make_shared<Engine::NodeTemplate>(
        "TournamentMemberCell",
        [](Engine::Node& root)
        {
            UIBuilder cell(&root);
            auto* element = root.AddComponent<Engine::UI::LayoutElement>();
            element->PreferredHeight = 104;
            element->MinHeight = 104;
            element->FlexibleWidth = 1;
            cell.Fill(UISkin::Sky.WithAlpha(0.35f), UIBuilder::Shape::Medium);
            UIBuilder row = cell.Row("Row", 16, {20, 24, 6, 6});
            auto* component = root.AddComponent<TournamentMemberListViewCell>();
            component->m_rankLabel = row.Item("Rank", 70, 80).Value(UISkin::FontBody, UISkin::PanelHeader);
            component->m_nameLabel =
                row.Item("Name", -1, 80, 1, -1)
                    .Value(UISkin::FontBody, UISkin::Ink, Engine::UI::TextAnchor::MiddleLeft);
            component->m_scoreLabel =
                row.Item("Score", 130, 80)
                    .Value(UISkin::FontBody, UISkin::Ink, Engine::UI::TextAnchor::MiddleRight);
            row.Item("Star", 56, 56).Icon(HudIcons::CT_STAR);
            UIBuilder gift = row.Item("Gift", 90, 90);
            component->m_giftImage = gift.FillImage(Engine::Color::White());
            component->m_giftImage->PreserveAspect = true;
            // The two arrays run in parallel: index i holds the picture of tier i + 1. Reordering
            // one alone would give a place the wrong gift, as index 5 (tier 6) is what the first
            // place gets.
            const std::string_view tiers[] = {HudIcons::CT_STAR, HudIcons::CT_COIN,  HudIcons::CT_COIN_BAG,
                                              HudIcons::CT_GIFT, HudIcons::CT_CHEST, HudIcons::CT_STAR_CHEST};
            Engine::UI::Sprite* sprites[] = {&component->m_giftTier1SP, &component->m_giftTier2SP,
                                             &component->m_giftTier3SP, &component->m_giftTier4SP,
                                             &component->m_giftTier5SP, &component->m_giftTier6SP};
            // A picture that can't be found is logged and the loop goes on, so the row is still
            // built with the others.
            for (int i = 0; i < 6; ++i)
                if (!HudIcons::TryGetSprite(tiers[i], *sprites[i]))
                    Engine::Log::Error(Engine::LogTag::SW, "the tournament's gift pictures are missing");
        });
}

} // namespace SW::Controllers::Views
