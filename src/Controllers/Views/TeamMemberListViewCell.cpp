#include "Controllers/Views/TeamMemberListViewCell.hpp"

#include "Engine/UI/Text.hpp"

namespace SW::Controllers::Views
{

void TeamMemberListViewCell::UpdateContent(const TeamMemberListViewData& _data)
{
    if (m_rankLabel != nullptr)
        m_rankLabel->SetText(std::to_string(_data.Rank));
    if (m_nameLabel != nullptr)
        m_nameLabel->SetText(_data.Member.Name);
    if (m_scoreLabel != nullptr)
        m_scoreLabel->SetText("???");
}

} // namespace SW::Controllers::Views
