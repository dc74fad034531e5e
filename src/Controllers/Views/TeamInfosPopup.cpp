/*
 * Shows one team and lets the player join or leave it through the backend. ShouldOpen takes the
 * team from the parameters, keeps a copy in m_team and decides which button is visible. A tap then
 * checks the player's state again, raises m_busy and sends the request; the answer lowers the
 * flag, and a success also updates Player and closes the popup. Build creates the widgets
 * beforehand, and OnEnable and OnDisable connect and release their taps.
 */
#include "Controllers/Views/TeamInfosPopup.hpp"

#include "Appendix/API.hpp"
#include "Appendix/Feedbacks.hpp"
#include "Appendix/Player.hpp"
#include "Controllers/Views/TeamMemberListView.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/ContentSizeFitter.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/HudIcons.hpp"
#include "UI/ListScreenParts.hpp"
#include "UI/LoaderButton.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

namespace SW::Controllers::Views
{
using Appendix::API;
using Appendix::Feedbacks;
using Appendix::Player;
using SW::UI::ListScreenParts;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

// With no team set, both button handlers stop after the click feedback, so a reset popup sends no
// request.
void TeamInfosPopup::ResetPopup()
{
    m_team.reset();
}

bool TeamInfosPopup::ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback)
{
    // The pointer form of any_cast gives null for an empty value or another type instead of
    // throwing. The parameter has to hold an Appendix::Team itself, not a pointer to one.
    const auto* team = std::any_cast<Appendix::Team>(&_parameters);
    if (team == nullptr)
    {
        Engine::Log::Error(Engine::LogTag::SW, "Teams: the team details open only with a team.");
        return false;
    }
    // A copy, because the pointer leads into the caller's parameters while the buttons need the
    // team later.
    m_team = *team;
    m_busy = false;
    if (m_nameLabel != nullptr)
        m_nameLabel->SetText(team->Name);
    // Score and helps are not read from the team; both show a fixed text.
    if (m_scoreLabel != nullptr)
        m_scoreLabel->SetText("???");
    if (m_helpsLabel != nullptr)
        m_helpsLabel->SetText("???");
    if (m_requiredLevelLabel != nullptr)
        m_requiredLevelLabel->SetText(std::to_string(team->MinimumLevel));
    if (m_membersLabel != nullptr)
        m_membersLabel->SetText(Engine::Format(SW::UI::UIText::Localize("counter.ratio.format"),
                                               team->PlayerCount(), CT_MAX_PLAYERS_PER_TEAM));
    // At most one of the two buttons is shown. The player's own team shows leave; another team
    // shows join with 49 players and neither button with 50.
    const bool own = Player::GetTeamID() == team->ID;
    if (m_leaveButton != nullptr)
    {
        // The loader is taken off to match m_busy, which was lowered above.
        m_leaveButton->ToggleLoader(false);
        m_leaveButton->GetNode()->SetActive(own);
    }
    if (m_joinButton != nullptr)
    {
        m_joinButton->ToggleLoader(false);
        m_joinButton->GetNode()->SetActive(!own && team->PlayerCount() < CT_MAX_PLAYERS_PER_TEAM);
    }
    if (m_membersListView != nullptr)
        m_membersListView->Setup(team->Players);
    return BasePopupView::ShouldOpen(_parameters, onOpenCallback);
}

void TeamInfosPopup::OnJoinButtonClicked()
{
    Feedbacks::Click();
    // One team at a time: a member of another team only hears the click.
    if (Player::HasTeam() || !m_team || m_busy)
        return;
    // Raised before the call, so an answer that arrives at once still leaves the flag down. Until
    // then the guards of both handlers turn further taps away.
    m_busy = true;
    m_joinButton->ToggleLoader(true);
    // The callbacks get their own copies of the id and name, since m_team may have been reset or
    // replaced by the time the answer comes.
    const std::string teamID = m_team->ID;
    const std::string teamName = m_team->Name;
    // Both callbacks use this and its button, so the popup has to exist until the answer is in.
    API::Instance().Teams_Action(
        Appendix::TeamAction::Join, Player::GetUserID(), teamID,
        [this, teamID, teamName]
        {
            m_busy = false;
            m_joinButton->ToggleLoader(false);
            Player::JoinTeam(teamID, teamName);
            Engine::Log::Info(Engine::LogTag::SW, "Teams: joined. " + teamID);
            CloseAnimated(nullptr);
        },
        [this](std::int64_t _code, const std::string& _message)
        {
            // Lowering the flag and the loader lets the player try again; Player is left as it
            // was.
            m_busy = false;
            m_joinButton->ToggleLoader(false);
            Engine::Log::Warning(Engine::LogTag::SW,
                                 "Teams: cannot be joined. " + std::to_string(_code) + " --> " + _message);
        });
}

void TeamInfosPopup::OnLeaveButtonClicked()
{
    Feedbacks::Click();
    // Compares with the player's team as it is now, not as it was when the button was shown. After
    // a successful leave, a further tap during the closing therefore stops here.
    if (!m_team || Player::GetTeamID() != m_team->ID || m_busy)
        return;
    m_busy = true;
    m_leaveButton->ToggleLoader(true);
    const std::string teamID = m_team->ID;
    API::Instance().Teams_Action(
        Appendix::TeamAction::Leave, Player::GetUserID(), teamID,
        [this, teamID]
        {
            m_busy = false;
            m_leaveButton->ToggleLoader(false);
            // Takes the id captured at the tap, so it names the team the backend was asked about
            // even if the popup shows another by now.
            Player::LeaveTeam(teamID);
            Engine::Log::Info(Engine::LogTag::SW, "Teams: left. " + teamID);
            CloseAnimated(nullptr);
        },
        [this](std::int64_t _code, const std::string& _message)
        {
            m_busy = false;
            m_leaveButton->ToggleLoader(false);
            Engine::Log::Warning(Engine::LogTag::SW,
                                 "Teams: cannot be left. " + std::to_string(_code) + " --> " + _message);
        });
}

void TeamInfosPopup::OnEnable()
{
    BasePopupView::OnEnable();
    // Old subscriptions go first, so a repeated enable cannot make one tap send its handler off
    // twice.
    m_tokens.clear();
    // Taps come from the Button, while the LoaderButton beside it is used for the loader and for
    // showing or hiding.
    if (m_joinButtonTap != nullptr)
        m_tokens.push_back(m_joinButtonTap->OnClick.Subscribe([this] { OnJoinButtonClicked(); }));
    if (m_leaveButtonTap != nullptr)
        m_tokens.push_back(m_leaveButtonTap->OnClick.Subscribe([this] { OnLeaveButtonClicked(); }));
    if (m_closeButton != nullptr)
        m_tokens.push_back(m_closeButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); }));
}

void TeamInfosPopup::OnDisable()
{
    m_tokens.clear();
    BasePopupView::OnDisable();
}

namespace
{
// A stat of the team: an icon over a caption and a value.
Engine::UI::Text* Stat(const UIBuilder& row, const std::string& name, std::string_view icon,
                       const std::string& captionKey)
{
    UIBuilder chip = row.Item(name, 250, 230);
    chip.Fill(UISkin::Sky.WithAlpha(0.35f), UIBuilder::Shape::Medium);
    UIBuilder column = chip.Column("Column", 2, {10, 10, 12, 12});
    column.Item("Icon", 80, 80).Icon(icon);
    column.Item("Caption", 230, 50).Text(captionKey, UISkin::FontCaption, UISkin::InkSoft);
    // Only the value label is handed back, as ShouldOpen rewrites it; icon and caption stay as
    // built.
    return column.Item("Value", 230, 70).Value(UISkin::FontHeading, UISkin::Ink);
}
} // namespace

TeamInfosPopup* TeamInfosPopup::Build(Engine::Node* parent)
{
    UIBuilder::PopupFrame frame = UIBuilder(parent).Popup("TeamInfosPopup", {940, 1640}, "teams.infos.title");
    auto* popup = frame.Root->AddComponent<TeamInfosPopup>();
    popup->m_closeButton = frame.CloseButton;
    popup->m_overlayShouldClose = true;
    UIBuilder column = frame.ContentBuilder().Column("Column", 22, {0, 0, 40, 0});

    UIBuilder head =
        column.Item("Head", -1, 180, 1, -1).AsRow(26, {10, 10, 0, 0}, Engine::UI::TextAnchor::MiddleLeft);
    UIBuilder badge = head.Item("Badge", 170, 170);
    badge.Fill(UISkin::Sky, UIBuilder::Shape::Disc);
    popup->m_badge = badge.Child("Icon", 26, 26, 26, 26).Icon(SW::UI::HudIcons::CT_TEAM);
    UIBuilder names = head.Item("Names", -1, 170, 1, -1).AsColumn(0);
    popup->m_nameLabel = names.Item("Name", -1, 100, 1, -1)
                             .Value(UISkin::FontHeading, UISkin::Ink, Engine::UI::TextAnchor::MiddleLeft);
    // A long team name stays on one line instead of running into the level row below.
    popup->m_nameLabel->Wrap = false;
    UIBuilder level = names.Item("Level", -1, 66, 1, -1).AsRow(12, {}, Engine::UI::TextAnchor::MiddleLeft);
    level.Item("Caption", 330, 60)
        .Text("teams.infos.required.level", UISkin::FontCaption, UISkin::InkSoft,
              Engine::UI::TextAnchor::MiddleLeft);
    popup->m_requiredLevelLabel =
        level.Item("Value", 120, 60)
            .Value(UISkin::FontBody, UISkin::PanelHeader, Engine::UI::TextAnchor::MiddleLeft);

    // Three stats of 250 with two gaps of 24 take 798 of the popup's width of 940.
    UIBuilder stats = column.Item("Stats", -1, 230, 1, -1).AsRow(24);
    popup->m_scoreLabel = Stat(stats, "Score", SW::UI::HudIcons::CT_STAR, "teams.infos.score");
    popup->m_helpsLabel = Stat(stats, "Helps", SW::UI::HudIcons::CT_LIFE, "teams.infos.helps");
    popup->m_membersLabel = Stat(stats, "Members", SW::UI::HudIcons::CT_TEAM, "teams.infos.members");

    UIBuilder list = column.Item("Members", -1, 500, 1, 1);
    Engine::UI::ScrollRect* scroll = ListScreenParts::ScrollArea(list);
    UIBuilder content(scroll->Content->GetNode());
    content.AsColumn(12, {0, 0, 4, 4});
    // The content grows with the member rows, which gives the scroll area its range.
    content.Node()->AddComponent<Engine::UI::ContentSizeFitter>()->VerticalFit =
        Engine::UI::ContentSizeFitter::FitMode::PreferredSize;
    content.Node()->GetComponent<Engine::UI::VerticalLayoutGroup>()->ChildForceExpandWidth = true;
    auto* members = list.Node()->AddComponent<TeamMemberListView>();
    members->m_scroller = scroll;
    members->m_container = scroll->Content;
    members->m_displayAnchors = false;
    members->m_cellTemplate = TeamMemberListView::CreateCellTemplate();
    popup->m_membersListView = members;

    UIBuilder buttons = column.Item("Buttons", -1, 160, 1, -1).AsRow(30);
    // LoaderPill returns the loader button and also fills the tap button passed last, which
    // OnEnable subscribes to. Join and leave are 480 wide each; with the gap of 30 they would need
    // 990, more than the popup's 940, but ShouldOpen shows at most one.
    popup->m_joinButton =
        ListScreenParts::LoaderPill(buttons.Item("JoinButton", 480, 150), "btn.join",
                                    UIBuilder::ButtonStyle::Primary, popup->m_joinButtonTap);
    popup->m_leaveButton =
        ListScreenParts::LoaderPill(buttons.Item("LeaveButton", 480, 150), "btn.leave.team",
                                    UIBuilder::ButtonStyle::Negative, popup->m_leaveButtonTap);
    UIBuilder::Attach(*popup, frame);
    return popup;
}

} // namespace SW::Controllers::Views
