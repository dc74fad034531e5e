#pragma once

#include "Controllers/Views/TeamListViewData.hpp"
#include "Engine/Core/Event.hpp"
#include "Engine/UI/VirtualScrollList.hpp"

namespace Engine::UI
{
class Button;
class Image;
class Text;
} // namespace Engine::UI

namespace SW::Controllers::Views
{

class TeamListView;

// A row of the teams list: badge, name, members, and the button that opens the team.
class TeamListViewCell : public Engine::UI::VirtualScrollListCell<TeamListViewData, TeamListView>
{
public:
    Engine::UI::Image* m_badge = nullptr;
    Engine::UI::Text* m_nameLabel = nullptr;
    Engine::UI::Text* m_membersLabel = nullptr;
    Engine::UI::Button* m_joinButton = nullptr;

    void UpdateContent(const TeamListViewData& _data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::EventToken m_clickToken;
};

} // namespace SW::Controllers::Views
