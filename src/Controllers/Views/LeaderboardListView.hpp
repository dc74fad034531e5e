#pragma once

#include "Controllers/Views/LeaderboardListViewData.hpp"
#include "Features/ListView/AnchoredListView.hpp"

#include <memory>

namespace SW::Controllers::Views
{

// A monthly ranking: only the rows in view have cells, so a thousand rows cost a screenful.
class LeaderboardListView
    : public Norva::Features::ListView::AnchoredListView<LeaderboardListViewData, LeaderboardListView>
{
public:
    static constexpr float CT_CELL_SIZE = 170.0f;

    static std::shared_ptr<Engine::NodeTemplate> CreateCellTemplate();
};

} // namespace SW::Controllers::Views
