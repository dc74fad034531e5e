/*
 * Fills a team row and passes taps on its button to the list, which reports the matching team.
 */
#include "Controllers/Views/TeamListViewCell.hpp"

#include "Controllers/Views/TeamListView.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"

namespace SW::Controllers::Views
{

void TeamListViewCell::UpdateContent(const TeamListViewData& _data)
{
    if (m_nameLabel != nullptr)
        m_nameLabel->SetText(_data.Team.Name);
    if (m_membersLabel != nullptr)
        m_membersLabel->SetText(_data.MembersRatio);
    // Without a valid icon the badge keeps the picture it already has.
    if (m_badge != nullptr && _data.BadgeIcon.IsValid())
        m_badge->SetSprite(_data.BadgeIcon);
}

void TeamListViewCell::OnEnable()
{
    if (m_joinButton != nullptr)
        m_clickToken = m_joinButton->OnClick.Subscribe(
            [this]
            {
                // The index is read at the tap, so it names the row shown then.
                if (TeamListView* list = GetContext())
                    list->ReportJoinButtonClicked(Index());
            });
}

void TeamListViewCell::OnDisable()
{
    m_clickToken.Reset();
}

} // namespace SW::Controllers::Views
