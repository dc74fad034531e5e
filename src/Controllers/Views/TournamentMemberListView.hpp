#pragma once

#include "Controllers/Views/TournamentMemberListViewData.hpp"
#include "Features/ListView/AListView.hpp"

#include <memory>

namespace SW::Controllers::Views
{

// The places of the star tournament, each with the gift it wins.
class TournamentMemberListView : public Norva::Features::ListView::AListView<TournamentMemberListViewData>
{
public:
    std::shared_ptr<Engine::NodeTemplate> m_cellTemplate;

    const Engine::NodeTemplate* GetTemplateForData(const TournamentMemberListViewData& _data) override;

    static std::shared_ptr<Engine::NodeTemplate> CreateCellTemplate();
};

} // namespace SW::Controllers::Views
