/*
 * Picks a cell template for each row of the free lives list and builds the two templates. Each
 * template's function lays out a card through RowCard, adds a FreeLifeListViewCell to its root and
 * hands it the button to listen to. The row's data comes later, through the cell's UpdateContent.
 */
#include "Controllers/Views/FreeLifeListView.hpp"

#include "Controllers/Views/FreeLifeListViewCell.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/LayoutElement.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/HudIcons.hpp"
#include "UI/UIBuilder.hpp"

namespace SW::Controllers::Views
{
using SW::UI::UIBuilder;
using SW::UI::UISkin;

// Any type other than Header gets the single cell. The pointer is borrowed: the list's shared
// pointers own the templates, and the result is null until they have been set.
const Engine::NodeTemplate* FreeLifeListView::GetTemplateForData(const FreeLifeListViewCellData& _data)
{
    return _data.Type == FreeLifeListViewCellData::CellType::Header ? m_headerCellTemplate.get()
                                                                    : m_singleCellTemplate.get();
}

namespace
{
// A row card of the list: an icon on the left, texts in the middle, a button on the right.
UIBuilder RowCard(Engine::Node& root, float height)
{
    // Minimum and preferred height are equal so that a tight layout can't squeeze the card below
    // its design height; the flexible width lets it take the spare width.
    UIBuilder cell(&root);
    auto* element = root.AddComponent<Engine::UI::LayoutElement>();
    element->PreferredHeight = height;
    element->MinHeight = height;
    element->FlexibleWidth = 1;
    cell.Fill(UISkin::Panel, UIBuilder::Shape::Large);
    return cell.Row("Row", 24, {30, 30, 20, 20});
}
} // namespace

std::shared_ptr<Engine::NodeTemplate> FreeLifeListView::CreateHeaderCellTemplate()
{
    return std::make_shared<Engine::NodeTemplate>(
        "FreeLifeHeaderCell",
        [](Engine::Node& root)
        {
            UIBuilder row = RowCard(root, 260);
            row.Item("Icon", 170, 170).Icon(SW::UI::HudIcons::CT_TEAM);
            UIBuilder texts = row.Item("Texts", -1, 220, 1, -1).AsColumn(6);
            texts.Item("Title", -1, 80, 1, -1)
                .Text("freelifes.header.title", UISkin::FontHeading, UISkin::Ink,
                      Engine::UI::TextAnchor::MiddleLeft);
            Engine::UI::Text* description = texts.Item("Description", -1, 130, 1, -1)
                                                .Text("freelifes.header.description", UISkin::FontCaption,
                                                      UISkin::InkSoft, Engine::UI::TextAnchor::MiddleLeft);
            description->Wrap = true;
            // No name label is set for the header, so the cell's m_nameLabel stays null and
            // UpdateContent has to allow for that.
            auto* cell = root.AddComponent<FreeLifeListViewCell>();
            cell->m_button =
                row.Item("JoinButton", 250, 130).PillButton("btn.join", UIBuilder::ButtonStyle::Secondary);
            // Matches what UpdateContent sets for Header data, so the button reports the right
            // interaction even before the first update.
            cell->m_interactionID = FreeLifeListViewCell::CT_JOIN;
        });
}

std::shared_ptr<Engine::NodeTemplate> FreeLifeListView::CreateSingleCellTemplate()
{
    return std::make_shared<Engine::NodeTemplate>(
        "FreeLifeCell",
        [](Engine::Node& root)
        {
            UIBuilder row = RowCard(root, 190);
            row.Item("Icon", 140, 140).Icon(SW::UI::HudIcons::CT_FREE_LIFE);
            auto* cell = root.AddComponent<FreeLifeListViewCell>();
            // The label is made without a text key because UpdateContent writes the name into it.
            cell->m_nameLabel = row.Item("Name", -1, 120, 1, -1)
                                    .Value(UISkin::FontBody, UISkin::Ink, Engine::UI::TextAnchor::MiddleLeft);
            cell->m_button =
                row.Item("UseButton", 250, 130).PillButton("btn.use", UIBuilder::ButtonStyle::Primary);
        });
}

} // namespace SW::Controllers::Views
