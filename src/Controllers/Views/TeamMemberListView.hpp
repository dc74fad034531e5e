#pragma once

#include "Appendix/API/Team.hpp"
#include "Controllers/Views/TeamMemberListViewData.hpp"
#include "Features/ListView/AListView.hpp"

#include <memory>
#include <vector>

namespace SW::Controllers::Views
{

// The members of a team in its details popup; at most fifty, so every row is a cell.
class TeamMemberListView : public Norva::Features::ListView::AListView<TeamMemberListViewData>
{
public:
    std::shared_ptr<Engine::NodeTemplate> m_cellTemplate;

    const Engine::NodeTemplate* GetTemplateForData(const TeamMemberListViewData& _data) override;
    // The players in the team's order, numbered from 1.
    void Setup(const std::vector<Appendix::TeamPlayer>& _players);

    static std::shared_ptr<Engine::NodeTemplate> CreateCellTemplate();
};

} // namespace SW::Controllers::Views
