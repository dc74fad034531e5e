#pragma once

#include "Controllers/Views/TeamMemberListViewData.hpp"
#include "Features/ListView/AListViewCell.hpp"

namespace Engine::UI
{
class Text;
}

namespace SW::Controllers::Views
{

// A member row: number, name and a score the backend does not give yet ("???").
class TeamMemberListViewCell : public Norva::Features::ListView::AListViewCell<TeamMemberListViewData>
{
public:
    Engine::UI::Text* m_rankLabel = nullptr;
    Engine::UI::Text* m_nameLabel = nullptr;
    Engine::UI::Text* m_scoreLabel = nullptr;

    void UpdateContent(const TeamMemberListViewData& _data) override;
};

} // namespace SW::Controllers::Views
