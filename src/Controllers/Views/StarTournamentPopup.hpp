#pragma once

#include "Engine/Core/Event.hpp"
#include "Framework/UI/BasePopupView.hpp"

#include <vector>

namespace Engine::UI
{
class Button;
class Text;
} // namespace Engine::UI

namespace SW::Controllers::Views
{

class TournamentMemberListView;

// A preview of the star tournament, which has no backend yet: a countdown at zero and ten places
// held by "Noname" with 1000 points, each with the gift of its rank.
class StarTournamentPopup : public Norva::UI::BasePopupView
{
public:
    static constexpr const char* CT_VIEW_ID = "p_startournament";
    static constexpr int CT_PLACES = 10;
    static constexpr int CT_PREVIEW_SCORE = 1000;

    Engine::UI::Text* m_timerLabel = nullptr;
    TournamentMemberListView* m_membersListView = nullptr;
    Engine::UI::Button* m_closeButton = nullptr;
    Engine::UI::Button* m_okButton = nullptr;

    StarTournamentPopup() { m_viewId = CT_VIEW_ID; }

    bool ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback) override;

    static StarTournamentPopup* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
