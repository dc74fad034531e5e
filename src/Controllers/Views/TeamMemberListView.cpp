/*
 * Turns a team's players into numbered rows and describes the cell that displays them. Setup
 * builds and loads the row data, while GetTemplateForData gives the same m_cellTemplate for every
 * row, so that template must be set before the list makes its cells.
 */
#include "Controllers/Views/TeamMemberListView.hpp"

#include "Controllers/Views/TeamMemberListViewCell.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/LayoutElement.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/UIBuilder.hpp"

namespace SW::Controllers::Views
{
using SW::UI::UIBuilder;
using SW::UI::UISkin;

const Engine::NodeTemplate* TeamMemberListView::GetTemplateForData(const TeamMemberListViewData&)
{
    return m_cellTemplate.get();
}

void TeamMemberListView::Setup(const std::vector<Appendix::TeamPlayer>& _players)
{
    std::vector<TeamMemberListViewData> rows;
    rows.reserve(_players.size());
    // The number is the position plus one, not a ranking by score: the first player gets 1, the
    // fiftieth 50.
    for (std::size_t i = 0; i < _players.size(); ++i)
        rows.push_back({static_cast<std::int32_t>(i + 1), _players[i]});
    Load(rows);
}

std::shared_ptr<Engine::NodeTemplate> TeamMemberListView::CreateCellTemplate()
{
    return std::make_shared<Engine::NodeTemplate>(
        "TeamMemberCell",
        [](Engine::Node& root)
        {
            UIBuilder cell(&root);
            auto* element = root.AddComponent<Engine::UI::LayoutElement>();
            // Labels of 80 with 6 of padding above and below need 92, which fits in the fixed 100.
            element->PreferredHeight = 100;
            element->MinHeight = 100;
            element->FlexibleWidth = 1;
            cell.Fill(UISkin::Sky.WithAlpha(0.35f), UIBuilder::Shape::Medium);
            UIBuilder row = cell.Row("Row", 18, {24, 30, 6, 6});
            // The label pointers start null and are filled here; UpdateContent skips one left
            // null.
            auto* component = root.AddComponent<TeamMemberListViewCell>();
            component->m_rankLabel = row.Item("Rank", 80, 80).Value(UISkin::FontBody, UISkin::PanelHeader);
            component->m_nameLabel =
                row.Item("Name", -1, 80, 1, -1)
                    .Value(UISkin::FontBody, UISkin::Ink, Engine::UI::TextAnchor::MiddleLeft);
            component->m_nameLabel->Wrap = false;
            component->m_scoreLabel =
                row.Item("Score", 140, 80)
                    .Value(UISkin::FontBody, UISkin::InkSoft, Engine::UI::TextAnchor::MiddleRight);
        });
}

} // namespace SW::Controllers::Views
