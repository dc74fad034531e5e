/*
 * Supplies the cell for the list of life requests. CreateCellTemplate describes how a cell's nodes
 * are built and which of them the cell component keeps, and GetTemplateForData hands that template
 * to the list for each row. The texts themselves are written later by the cell's UpdateContent.
 */
#include "Controllers/Views/TeamLifeRequestListView.hpp"

#include "Controllers/Views/TeamLifeRequestListViewCell.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/LayoutElement.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/HudIcons.hpp"
#include "UI/ListScreenParts.hpp"
#include "UI/LoaderButton.hpp"
#include "UI/UIBuilder.hpp"

namespace SW::Controllers::Views
{
using SW::UI::UIBuilder;
using SW::UI::UISkin;

// The row is ignored, as there is one kind of cell. The pointer stays owned by m_cellTemplate and
// is null until that is set.
const Engine::NodeTemplate* TeamLifeRequestListView::GetTemplateForData(const TeamLifeRequestListViewData&)
{
    return m_cellTemplate.get();
}

std::shared_ptr<Engine::NodeTemplate> TeamLifeRequestListView::CreateCellTemplate()
{
    // The lambda captures nothing, so the template does not depend on a list and can be made
    // before one exists.
    return std::make_shared<Engine::NodeTemplate>(
        "TeamLifeRequestCell",
        [](Engine::Node& root)
        {
            UIBuilder cell(&root);
            auto* element = root.AddComponent<Engine::UI::LayoutElement>();
            // The minimum equals the preferred height, so the layout does not squeeze a row below
            // 180 when space is short.
            element->PreferredHeight = 180;
            element->MinHeight = 180;
            element->FlexibleWidth = 1;
            cell.Fill(UISkin::Panel, UIBuilder::Shape::Large);
            UIBuilder row = cell.Row("Row", 22, {26, 26, 16, 16});
            auto* component = root.AddComponent<TeamLifeRequestListViewCell>();
            row.Item("Icon", 110, 110).Icon(SW::UI::HudIcons::CT_LIFE);
            // The two lines take 84 and 60, together 144 of the column's 150.
            UIBuilder texts = row.Item("Texts", -1, 150, 1, -1).AsColumn(0);
            component->m_nameLabel =
                texts.Item("Name", -1, 84, 1, -1)
                    .Value(UISkin::FontBody, UISkin::Ink, Engine::UI::TextAnchor::MiddleLeft);
            component->m_nameLabel->Wrap = false;
            component->m_donationsLabel =
                texts.Item("Donations", -1, 60, 1, -1)
                    .Value(UISkin::FontCaption, UISkin::InkSoft, Engine::UI::TextAnchor::MiddleLeft);
            // This fills m_sendButtonTap, which the label below is placed under, so it has to run
            // first.
            component->m_sendButton = SW::UI::ListScreenParts::LoaderPill(row.Item("SendButton", 240, 124),
                                                                          "", UIBuilder::ButtonStyle::Primary,
                                                                          component->m_sendButtonTap);
            // A caption the cell sets (send, or sent).
            component->m_sendButton->m_label = UIBuilder(component->m_sendButtonTap->GetNode()->Find("Face"))
                                                   .Child("Label", 20, 6, 20, 6)
                                                   .Value(UISkin::FontButton * 0.8f, UISkin::OnColor);
            component->m_sendButton->m_label->Wrap = false;
        });
}

} // namespace SW::Controllers::Views
