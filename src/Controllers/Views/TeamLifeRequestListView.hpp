#pragma once

#include "Controllers/Views/TeamLifeRequestListViewData.hpp"
#include "Features/ListView/AListView.hpp"

#include <memory>

namespace SW::Controllers::Views
{

// The teammates' open requests for lives, each with a button to send one ("cell:send").
class TeamLifeRequestListView : public Norva::Features::ListView::AListView<TeamLifeRequestListViewData>
{
public:
    std::shared_ptr<Engine::NodeTemplate> m_cellTemplate;

    const Engine::NodeTemplate* GetTemplateForData(const TeamLifeRequestListViewData& _data) override;

    static std::shared_ptr<Engine::NodeTemplate> CreateCellTemplate();
};

} // namespace SW::Controllers::Views
