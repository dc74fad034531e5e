#pragma once

#include "Appendix/API/Team.hpp"
#include "Engine/Core/Event.hpp"
#include "Framework/UI/BasePopupView.hpp"
#include "Framework/UI/UIManager.hpp"

#include <optional>
#include <vector>

namespace Engine::UI
{
class Button;
class Image;
class Text;
} // namespace Engine::UI
namespace SW::UI
{
class LoaderButton;
}

namespace SW::Controllers::Views
{

class TeamMemberListView;

// A team's details: name, badge, required level, members; join for a player without a team (the
// team not full), leave for the player's own team. Membership changes on the device only once the
// backend has taken the join or the leave; a refusal is logged and the popup stays.
class TeamInfosPopup : public Norva::UI::BasePopupView
{
public:
    static constexpr const char* CT_VIEW_ID = "p_teaminfos";
    static constexpr Norva::UI::ViewKey<Appendix::Team> CT_VIEW{CT_VIEW_ID};
    static constexpr int CT_MAX_PLAYERS_PER_TEAM = 50;

    Engine::UI::Image* m_badge = nullptr;
    SW::UI::LoaderButton* m_joinButton = nullptr;
    SW::UI::LoaderButton* m_leaveButton = nullptr;
    Engine::UI::Button* m_joinButtonTap = nullptr;
    Engine::UI::Button* m_leaveButtonTap = nullptr;
    Engine::UI::Button* m_closeButton = nullptr;
    Engine::UI::Text* m_nameLabel = nullptr;
    Engine::UI::Text* m_scoreLabel = nullptr;
    Engine::UI::Text* m_helpsLabel = nullptr;
    Engine::UI::Text* m_membersLabel = nullptr;
    Engine::UI::Text* m_requiredLevelLabel = nullptr;
    TeamMemberListView* m_membersListView = nullptr;
    std::optional<Appendix::Team> m_team;

    TeamInfosPopup() { m_viewId = CT_VIEW_ID; }

    void ResetPopup() override;
    bool ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback) override;
    void OnJoinButtonClicked();
    void OnLeaveButtonClicked();

    // A join or leave is on its way to the backend.
    bool IsBusy() const { return m_busy; }

    static TeamInfosPopup* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Engine::EventToken> m_tokens;
    bool m_busy = false;
};

} // namespace SW::Controllers::Views
