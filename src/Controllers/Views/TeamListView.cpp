/*
 * Turns teams into list rows, reports a tapped row's team to listeners and describes the cell.
 * Setup builds the rows with their member ratio, and ReportJoinButtonClicked looks a row up again
 * by its index.
 */
#include "Controllers/Views/TeamListView.hpp"

#include "Controllers/Views/TeamListViewCell.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/HudIcons.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

namespace SW::Controllers::Views
{
using SW::UI::UIBuilder;
using SW::UI::UISkin;

// The ratio's format is localized once for all rows; 12 players with a limit of 50 fill it with 12
// and 50. An empty vector gives an empty list. The last line calls the overload that takes
// finished rows.
void TeamListView::Setup(const std::vector<Appendix::Team>& _teams, int _maxPlayers)
{
    std::vector<TeamListViewData> rows;
    rows.reserve(_teams.size());
    const std::string format = SW::UI::UIText::Localize("counter.ratio.format");
    for (const Appendix::Team& team : _teams)
        rows.push_back(
            {team, m_badgePlaceholderIcon, Engine::Format(format, team.PlayerCount(), _maxPlayers)});
    Setup(rows);
}

// An index outside the current rows is ignored: with three rows, 0 to 2 pass. The negative check
// also keeps the cast to size_t below from turning -1 into a huge index.
void TeamListView::ReportJoinButtonClicked(int _index)
{
    if (_index < 0 || _index >= static_cast<int>(Items().size()))
        return;
    // A copy: a listener may reload the list.
    const Appendix::Team team = Items()[static_cast<std::size_t>(_index)].Team;
    OnTeamJoinButtonClicked(team);
}

std::shared_ptr<Engine::NodeTemplate> TeamListView::CreateCellTemplate()
{
    return std::make_shared<Engine::NodeTemplate>(
        "TeamCell",
        [](Engine::Node& root)
        {
            UIBuilder cell(&root);
            // The list sets the height and stretches the width over the view.
            cell.Rect()->SetSizeDelta({0, CT_CELL_SIZE});
            // Added before the widgets, so they can be stored in it as they are made. The small
            // icon beside the ratio never changes and is not kept.
            auto* component = root.AddComponent<TeamListViewCell>();
            // The fill goes on this inset card and not on the cell's root, which leaves a gap
            // between neighbouring cards.
            UIBuilder card = cell.Child("Card", 0, 12, 0, 12);
            card.Fill(UISkin::Panel, UIBuilder::Shape::Large);
            UIBuilder row = card.Row("Row", 26, {26, 26, 14, 14});
            UIBuilder badge = row.Item("Badge", 150, 150);
            badge.Fill(UISkin::Sky, UIBuilder::Shape::Disc);
            component->m_badge = badge.Child("Icon", 22, 22, 22, 22).Icon(SW::UI::HudIcons::CT_TEAM);
            UIBuilder texts = row.Item("Texts", -1, 160, 1, -1).AsColumn(2);
            component->m_nameLabel =
                texts.Item("Name", -1, 90, 1, -1)
                    .Value(UISkin::FontBody + 4, UISkin::Ink, Engine::UI::TextAnchor::MiddleLeft);
            component->m_nameLabel->Wrap = false;
            UIBuilder members =
                texts.Item("Members", -1, 64, 1, -1).AsRow(10, {}, Engine::UI::TextAnchor::MiddleLeft);
            members.Item("Icon", 56, 56).Icon(SW::UI::HudIcons::CT_TEAM);
            component->m_membersLabel =
                members.Item("Ratio", 220, 60)
                    .Value(UISkin::FontCaption, UISkin::InkSoft, Engine::UI::TextAnchor::MiddleLeft);
            // The code calls this the join button, but its caption is "btn.view".
            component->m_joinButton =
                row.Item("JoinButton", 230, 124).PillButton("btn.view", UIBuilder::ButtonStyle::Secondary);
        });
}

} // namespace SW::Controllers::Views
