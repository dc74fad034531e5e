#pragma once

#include "Appendix/API/Team.hpp"
#include "Controllers/Views/TeamListViewData.hpp"
#include "Engine/Core/Event.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Features/ListView/AnchoredListView.hpp"

#include <memory>
#include <vector>

namespace SW::Controllers::Views
{

// The teams of a list or a search, one row each with a button that reports the row's team. The
// list is its cells' context: a cell tells it which row's button was tapped.
class TeamListView : public Norva::Features::ListView::AnchoredListView<TeamListViewData, TeamListView>
{
public:
    static constexpr float CT_CELL_SIZE = 210.0f;

    Engine::Event<const Appendix::Team&> OnTeamJoinButtonClicked;
    // Every team shows this badge until teams have pictures of their own.
    Engine::UI::Sprite m_badgePlaceholderIcon;

    using AnchoredListView::Setup;
    // One row per team with the placeholder badge and "count/maxPlayers".
    void Setup(const std::vector<Appendix::Team>& _teams, int _maxPlayers);
    // A row's button; an index out of range is ignored.
    void ReportJoinButtonClicked(int _index);

    static std::shared_ptr<Engine::NodeTemplate> CreateCellTemplate();
};

} // namespace SW::Controllers::Views
