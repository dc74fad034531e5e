#pragma once

#include "Appendix/API/Team.hpp"
#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Component.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine::UI
{
class Button;
class Text;
} // namespace Engine::UI
namespace SW::UI
{
class LoaderButton;
class NoticePanel;
} // namespace SW::UI

namespace SW::Controllers::Views
{

class TeamLifeRequestListView;

// The player's own team and its life exchange: ask the team for lives (one open request per member),
// send one life on a teammate's request (once per request, never to oneself: the backend holds both
// rules), and collect what was sent, which becomes free lives. The team is read afresh each time the
// tab is shown; every change reads it again once the backend has taken it.
class MyTeamPanel : public Engine::Component
{
public:
    static constexpr const char* CT_ITEM_ID = "team";

    SW::UI::NoticePanel* m_noticePanel = nullptr;
    Engine::Node* m_content = nullptr;
    Engine::UI::Text* m_teamNameLabel = nullptr;
    Engine::UI::Text* m_membersLabel = nullptr;
    Engine::UI::Button* m_detailsButton = nullptr;
    Engine::UI::Text* m_statusLabel = nullptr;
    SW::UI::LoaderButton* m_askButton = nullptr;
    Engine::UI::Button* m_askButtonTap = nullptr;
    SW::UI::LoaderButton* m_collectButton = nullptr;
    Engine::UI::Button* m_collectButtonTap = nullptr;
    TeamLifeRequestListView* m_requestsList = nullptr;
    Engine::Node* m_noRequestsLabel = nullptr;

    // Reads the player's team from the backend (the notice shows the wait or the failure).
    void Reload();
    void OnAskButtonClicked();
    void OnCollectButtonClicked();
    void OnSendButtonClicked(int _index);
    void OnDetailsButtonClicked();

    const std::optional<Appendix::Team>& ShownTeam() const { return m_team; }
    // The player's own open request, if the shown team has one.
    const Appendix::LifeRequest* OwnRequest() const;
    // A request to the backend is on its way.
    bool IsBusy() const { return m_pending > 0; }

    static MyTeamPanel* Build(Engine::Node* parent, SW::UI::NoticePanel* notice);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    void ShowFailure(std::int64_t code);
    void SetStatus(const std::string& text);

    std::optional<Appendix::Team> m_team;
    // Answers to an older reading of the team are dropped.
    std::uint64_t m_generation = 0;
    int m_pending = 0;
    // What the last action did, shown until the tab is opened anew.
    std::string m_message;
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
