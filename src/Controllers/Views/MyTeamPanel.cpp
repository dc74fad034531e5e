/*
 * Shows the player's own team: its name and size, the player's request for lives and the requests
 * of teammates. Reload reads the team into m_team and Refresh draws the panel from it. The ask,
 * send and collect handlers make one backend call, store the outcome in m_message and call Reload,
 * so the panel is redrawn from what the backend holds. m_generation marks the latest reading, and
 * m_pending counts calls still waiting for an answer. The owner has to call Reload for the first
 * reading, since enabling the panel just subscribes to its buttons.
 */
#include "Controllers/Views/MyTeamPanel.hpp"

#include "Appendix/API.hpp"
#include "Appendix/ConnectivityChecker.hpp"
#include "Appendix/Feedbacks.hpp"
#include "Appendix/Player.hpp"
#include "Controllers/Views/TeamInfosPopup.hpp"
#include "Controllers/Views/TeamLifeRequestListView.hpp"
#include "Controllers/Views/TeamLifeRequestListViewCell.hpp"
#include "Controllers/Views/TeamsView.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/ContentSizeFitter.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Economy/Currency.hpp"
#include "Features/Economy/GameEconomy.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Framework/UI/UIManager.hpp"
#include "UI/HudIcons.hpp"
#include "UI/ListScreenParts.hpp"
#include "UI/LoaderButton.hpp"
#include "UI/NoticePanel.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

#include <algorithm>

namespace SW::Controllers::Views
{
using Appendix::API;
using Appendix::Feedbacks;
using Appendix::Player;
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Wallet;
using SW::UI::ListScreenParts;
using SW::UI::UIBuilder;
using SW::UI::UISkin;
using SW::UI::UIText;

namespace
{
// Builds the log line of a failed call, for example "Teams: cannot be read. 500 --> timeout" for
// code 500 and message "timeout".
std::string Failure(const char* what, std::int64_t code, const std::string& message)
{
    return std::string("Teams: ") + what + ". " + std::to_string(code) + " --> " + message;
}
} // namespace

const Appendix::LifeRequest* MyTeamPanel::OwnRequest() const
{
    // Null means either that no team is loaded or that the player has no open request. The pointer
    // comes from m_team, so it should not be kept across a Reload, which may replace the team.
    return m_team ? m_team->FindLifeRequest(Player::GetUserID()) : nullptr;
}

void MyTeamPanel::Reload()
{
    // Raised before the team check, so leaving a team also outdates a reading still on its way. If
    // reading 4 answers after reading 5 has started, 4 no longer equals m_generation and its team
    // is ignored.
    const std::uint64_t generation = ++m_generation;
    const std::optional<std::string> teamID = Player::GetTeamID();
    if (!teamID)
    {
        m_team.reset();
        if (m_content != nullptr)
            m_content->SetActive(false);
        return;
    }
    // The first reading waits under the loader; later ones (after an action) keep the panel shown.
    if (!m_team || m_team->ID != *teamID)
    {
        // Dropping the old team and its message keeps the outcome of an action in one team from
        // being shown under another.
        m_team.reset();
        m_message.clear();
        if (m_content != nullptr)
            m_content->SetActive(false);
        if (m_noticePanel != nullptr)
            m_noticePanel->DisplayLoader(UIText::Localize("teams.notice.loading.team"));
    }
    // The callbacks capture this, which may be destroyed before the answer comes. They test this
    // weak pointer before touching a member, even m_pending.
    std::weak_ptr<Engine::Node> alive = GetNode()->WeakFromThis();
    ++m_pending;
    API::Instance().Teams_Get(
        *teamID,
        [this, alive, generation](const Appendix::Team& _team)
        {
            if (alive.expired())
                return;
            // Lowered before the checks below, because an outdated answer still ends its call.
            // Returning first would leave the count too high.
            --m_pending;
            // An answer that arrives while the panel is hidden is dropped too, so showing the
            // panel again needs a new Reload to get fresh data.
            if (generation != m_generation || !GetNode()->ActiveInHierarchy())
                return;
            m_team = _team;
            if (m_noticePanel != nullptr)
                m_noticePanel->Hide();
            Refresh();
        },
        [this, alive, generation](std::int64_t _code, const std::string& _message)
        {
            if (alive.expired())
                return;
            --m_pending;
            Engine::Log::Warning(Engine::LogTag::SW, Failure("cannot be read", _code, _message));
            if (generation != m_generation || !GetNode()->ActiveInHierarchy())
                return;
            // With the team gone, the next Reload counts as a first reading and shows the loader
            // again.
            m_team.reset();
            ShowFailure(_code);
        });
}

void MyTeamPanel::ShowFailure(std::int64_t code)
{
    if (m_content != nullptr)
        m_content->SetActive(false);
    if (m_noticePanel == nullptr)
        return;
    // No answer at all (code 0) means the backend could not be reached, whatever the device says.
    const bool reachable = code != 0 && Appendix::ConnectivityChecker::Reachable();
    // Code 0 gives the offline notice; code 500 gives the error notice if the connectivity checker
    // reports the network as reachable, and the offline one if not. Both offer the reload action,
    // whose id is handed to the notice panel.
    m_noticePanel->DisplayTitle(UIText::Localize(reachable ? "teams.notice.error" : "teams.notice.offline"),
                                reachable ? SW::UI::NoticePanel::IconType::Error
                                          : SW::UI::NoticePanel::IconType::Offline,
                                UIText::Localize("btn.reload"), TeamsView::CT_ACTION_ID_RELOAD);
}

void MyTeamPanel::SetStatus(const std::string& text)
{
    if (m_statusLabel != nullptr)
        m_statusLabel->SetText(text);
}

void MyTeamPanel::Refresh()
{
    // Draws from the team already in memory without calling the backend. With no team it leaves
    // the panel as it is, so the loader or failure notice stays in place.
    if (!m_team)
        return;
    if (m_content != nullptr)
        m_content->SetActive(true);
    if (m_teamNameLabel != nullptr)
        m_teamNameLabel->SetText(m_team->Name);
    if (m_membersLabel != nullptr)
        m_membersLabel->SetText(Engine::Format(UIText::Localize("counter.ratio.format"),
                                               m_team->PlayerCount(), TeamsView::CT_MAX_PLAYERS_PER_TEAM));
    const std::string me = Player::GetUserID();
    const Appendix::LifeRequest* own = OwnRequest();
    const int received = own != nullptr ? static_cast<int>(own->LifeDonations.size()) : 0;
    if (m_askButton != nullptr)
        m_askButton->Setup(UIText::Localize(own != nullptr ? "teams.lives.asked" : "teams.lives.ask"), false);
    // The style follows the same condition as the check in OnAskButtonClicked: an open request
    // makes the button look unusable, and a tap on it is refused there.
    ListScreenParts::SetPillStyle(m_askButtonTap, own != nullptr ? UIBuilder::ButtonStyle::Unusable
                                                                 : UIBuilder::ButtonStyle::Primary);
    if (m_collectButton != nullptr)
    {
        m_collectButton->Setup(Engine::Format(UIText::Localize("teams.lives.collect.format"), received),
                               false);
        // Hidden at zero, so collecting is offered once at least one teammate has sent a life.
        m_collectButton->GetNode()->SetActive(received > 0);
    }
    // The outcome of the last action wins over the texts derived from the request. Without one, no
    // request shows the invitation to ask, a request with 0 donations shows waiting, and one with
    // 2 donations shows the received text with 2.
    if (!m_message.empty())
        SetStatus(m_message);
    else if (own == nullptr)
        SetStatus(UIText::Localize("teams.lives.ask.description"));
    else if (received == 0)
        SetStatus(UIText::Localize("teams.lives.waiting"));
    else
        SetStatus(Engine::Format(UIText::Localize("teams.lives.received.format"), received));

    std::vector<TeamLifeRequestListViewData> rows;
    for (const Appendix::LifeRequest& request : m_team->LifeRequests)
    {
        // The player's own request is shown by the card above, not in the list. With four
        // requests, one from the player and one from a former member, two rows remain.
        if (request.UserID == me)
            continue;
        const auto member =
            std::find_if(m_team->Players.begin(), m_team->Players.end(),
                         [&](const Appendix::TeamPlayer& p) { return p.UserID == request.UserID; });
        // A request left by someone who has left the team cannot be answered.
        if (member == m_team->Players.end())
            continue;
        // Carries what a row and its send button need: who asked, how many lives were given so
        // far, and whether this player is among the givers.
        rows.push_back({request.UserID, member->Name, static_cast<std::int32_t>(request.LifeDonations.size()),
                        request.HasDonationFrom(me)});
    }
    if (m_requestsList != nullptr)
        m_requestsList->Load(rows);
    // Depends on the rows and not on the team's requests, since the requests left may be just the
    // player's own or those of former members.
    if (m_noRequestsLabel != nullptr)
        m_noRequestsLabel->SetActive(rows.empty());
}

void MyTeamPanel::OnAskButtonClicked()
{
    if (!m_team || IsBusy() || OwnRequest() != nullptr)
    {
        // One open request per member: a second one is not asked for.
        Feedbacks::ClickUnavailable();
        return;
    }
    Feedbacks::Click();
    // Stays on until one of the callbacks switches it off.
    m_askButton->ToggleLoader(true);
    std::weak_ptr<Engine::Node> alive = GetNode()->WeakFromThis();
    const std::string teamID = m_team->ID;
    ++m_pending;
    API::Instance().Lifes_Request(
        Player::GetUserID(), teamID,
        [this, alive, teamID]
        {
            if (alive.expired())
                return;
            --m_pending;
            m_askButton->ToggleLoader(false);
            Engine::Log::Info(Engine::LogTag::SW, "Teams: lives asked. " + teamID);
            // Set before Reload, because the Refresh that follows the reading displays it. Reload
            // keeps the message as long as the same team is loaded.
            m_message = UIText::Localize("teams.lives.asked.done");
            Reload();
        },
        [this, alive](std::int64_t _code, const std::string& _message)
        {
            if (alive.expired())
                return;
            --m_pending;
            m_askButton->ToggleLoader(false);
            Engine::Log::Warning(Engine::LogTag::SW, Failure("lives cannot be asked", _code, _message));
            m_message = UIText::Localize("teams.lives.failed");
            // A failed request is followed by a reading as well, so the button and status match
            // the request the backend holds, if there is one.
            Reload();
        });
}

void MyTeamPanel::OnSendButtonClicked(int _index)
{
    // An index without a matching cell is ignored without feedback.
    if (m_requestsList == nullptr || _index < 0 || _index >= static_cast<int>(m_requestsList->Cells().size()))
        return;
    auto* cell =
        dynamic_cast<TeamLifeRequestListViewCell*>(m_requestsList->Cells()[static_cast<std::size_t>(_index)]);
    // AlreadySent comes from the last reading and blocks a second life for the same request.
    if (cell == nullptr || !m_team || IsBusy() || cell->Data().AlreadySent)
    {
        Feedbacks::ClickUnavailable();
        return;
    }
    Feedbacks::Click();
    // Neither callback touches the cell again, as the list may have been loaded anew by then. The
    // Refresh after a successful Reload loads the rows again.
    cell->m_sendButton->ToggleLoader(true);
    // Copied so that the callback can name the receiver without the cell.
    const TeamLifeRequestListViewData data = cell->Data();
    const std::string teamID = m_team->ID;
    std::weak_ptr<Engine::Node> alive = GetNode()->WeakFromThis();
    ++m_pending;
    API::Instance().Lifes_Send(
        Player::GetUserID(), data.UserID, teamID,
        [this, alive, data]
        {
            if (alive.expired())
                return;
            --m_pending;
            Engine::Log::Info(Engine::LogTag::SW, "Teams: life sent. " + data.UserID);
            m_message = Engine::Format(UIText::Localize("teams.lives.sent.done.format"), data.Name);
            Reload();
        },
        [this, alive](std::int64_t _code, const std::string& _message)
        {
            if (alive.expired())
                return;
            --m_pending;
            Engine::Log::Warning(Engine::LogTag::SW, Failure("life cannot be sent", _code, _message));
            m_message = UIText::Localize("teams.lives.failed");
            // The request may have been collected meanwhile: the team is read again either way.
            Reload();
        });
}

void MyTeamPanel::OnCollectButtonClicked()
{
    // Works without a team too: OwnRequest gives null, received becomes 0 and the tap is refused
    // below.
    const Appendix::LifeRequest* own = OwnRequest();
    const int received = own != nullptr ? static_cast<int>(own->LifeDonations.size()) : 0;
    if (!m_team || IsBusy() || received == 0)
    {
        Feedbacks::ClickUnavailable();
        return;
    }
    // Collecting closes the request on the backend: lives that would not fit under the free lives
    // cap would be lost, so they wait until the player has used some.
    const int room = Norva::Features::Economy::GameEconomy::CU_FreeLives_CappingAmount -
                     Norva::Features::Lives::LivesManager::GetFreeLivesBalance();
    // Collecting is all or nothing. If the cap were 5 and the balance 3, room would be 2: two
    // donations could be collected, while three would be refused with the full message.
    if (received > room)
    {
        Feedbacks::ClickUnavailable();
        m_message = UIText::Localize("teams.lives.full");
        // Nothing has changed on the backend, so redrawing is enough to show the message.
        Refresh();
        return;
    }
    Feedbacks::Click();
    m_collectButton->ToggleLoader(true);
    const std::string teamID = m_team->ID;
    std::weak_ptr<Engine::Node> alive = GetNode()->WeakFromThis();
    ++m_pending;
    API::Instance().Lifes_Retrieve(
        Player::GetUserID(), teamID,
        [this, alive](const Appendix::LifeRequest& _request)
        {
            // The lives are the player's whether or not the panel is still there to show them.
            const int got = static_cast<int>(_request.LifeDonations.size());
            // Worked out again because the balance may have changed between the tap and the
            // answer. A balance above the cap would make the difference negative, hence the floor
            // of 0.
            const int space = std::max(0, Norva::Features::Economy::GameEconomy::CU_FreeLives_CappingAmount -
                                              Norva::Features::Lives::LivesManager::GetFreeLivesBalance());
            // With 3 lives received and space for 2, 2 are credited and the warning below reports
            // the remaining 1.
            const int credited = std::min(got, space);
            if (credited > 0)
                Wallet::Credit(credited, Currency::FreeLives, true,
                               Norva::Features::Lives::LivesManager::CT_ItemType_FreeLives, CT_ITEM_ID);
            if (got > credited)
                Engine::Log::Warning(Engine::LogTag::SW,
                                     Engine::Format("Teams: {0} lives sent by the team did not fit under the "
                                                    "free lives cap.",
                                                    got - credited));
            Engine::Log::Info(Engine::LogTag::SW, Engine::Format("Teams: lives collected. {0}", credited));
            // Placed after the credit on purpose: the steps above use none of the panel's instance
            // members, while those below do.
            if (alive.expired())
                return;
            --m_pending;
            m_collectButton->ToggleLoader(false);
            // Names the amount credited, which may be lower than the number of donations.
            m_message = Engine::Format(UIText::Localize("teams.lives.collected.format", credited), credited);
            Reload();
        },
        [this, alive](std::int64_t _code, const std::string& _message)
        {
            if (alive.expired())
                return;
            --m_pending;
            m_collectButton->ToggleLoader(false);
            Engine::Log::Warning(Engine::LogTag::SW, Failure("lives cannot be collected", _code, _message));
            m_message = UIText::Localize("teams.lives.failed");
            Reload();
        });
}

void MyTeamPanel::OnDetailsButtonClicked()
{
    if (!m_team)
    {
        Feedbacks::ClickUnavailable();
        return;
    }
    Feedbacks::Click();
    // The popup is given the team as last read, without a new call to the backend.
    if (Norva::UI::UIManager* ui = Norva::UI::UIManager::Instance())
        ui->OpenViewAdditive(TeamInfosPopup::CT_VIEW, *m_team);
}

void MyTeamPanel::OnEnable()
{
    // Old subscriptions go first, so enabling again does not make one tap run a handler twice.
    m_tokens.clear();
    if (m_askButtonTap != nullptr)
        m_tokens.push_back(m_askButtonTap->OnClick.Subscribe([this] { OnAskButtonClicked(); }));
    if (m_collectButtonTap != nullptr)
        m_tokens.push_back(m_collectButtonTap->OnClick.Subscribe([this] { OnCollectButtonClicked(); }));
    if (m_detailsButton != nullptr)
        m_tokens.push_back(m_detailsButton->OnClick.Subscribe([this] { OnDetailsButtonClicked(); }));
    // One subscription serves the whole list. The cell's index comes with the event, and
    // interactions other than sending are ignored.
    if (m_requestsList != nullptr)
        m_tokens.push_back(m_requestsList->OnCellInteraction.Subscribe(
            [this](int index, auto*, const std::string& interactionID, const std::any&)
            {
                if (interactionID == TeamLifeRequestListViewCell::CT_SEND)
                    OnSendButtonClicked(index);
            }));
}

void MyTeamPanel::OnDisable()
{
    m_tokens.clear();
}

MyTeamPanel* MyTeamPanel::Build(Engine::Node* parent, SW::UI::NoticePanel* notice)
{
    UIBuilder root = UIBuilder(parent).Child("MyTeamPanel");
    auto* panel = root.Node()->AddComponent<MyTeamPanel>();
    // The notice panel is handed in by the caller and may be null, which is why its uses are
    // guarded.
    panel->m_noticePanel = notice;
    UIBuilder content = root.Column("Content", 24, {40, 40, 10, 20});
    panel->m_content = content.Node();

    UIBuilder teamCard = content.Item("TeamCard", -1, 230, 1, -1);
    teamCard.Fill(UISkin::Panel, UIBuilder::Shape::Large);
    UIBuilder teamRow = teamCard.Row("Row", 24, {26, 26, 20, 20});
    UIBuilder badge = teamRow.Item("Badge", 160, 160);
    badge.Fill(UISkin::Sky, UIBuilder::Shape::Disc);
    badge.Child("Icon", 24, 24, 24, 24).Icon(SW::UI::HudIcons::CT_TEAM);
    UIBuilder names = teamRow.Item("Texts", -1, 170, 1, -1).AsColumn(0);
    panel->m_teamNameLabel = names.Item("Name", -1, 96, 1, -1)
                                 .Value(UISkin::FontHeading, UISkin::Ink, Engine::UI::TextAnchor::MiddleLeft);
    panel->m_teamNameLabel->Wrap = false;
    UIBuilder members =
        names.Item("Members", -1, 64, 1, -1).AsRow(10, {}, Engine::UI::TextAnchor::MiddleLeft);
    members.Item("Icon", 56, 56).Icon(SW::UI::HudIcons::CT_TEAM);
    panel->m_membersLabel =
        members.Item("Ratio", 220, 60)
            .Value(UISkin::FontCaption, UISkin::InkSoft, Engine::UI::TextAnchor::MiddleLeft);
    panel->m_detailsButton =
        teamRow.Item("DetailsButton", 230, 124).PillButton("btn.details", UIBuilder::ButtonStyle::Secondary);

    UIBuilder lives = content.Item("LivesCard", -1, 400, 1, -1);
    lives.Fill(UISkin::Panel, UIBuilder::Shape::Large);
    UIBuilder livesColumn = lives.Column("Column", 14, {36, 36, 26, 30});
    UIBuilder title =
        livesColumn.Item("Title", -1, 80, 1, -1).AsRow(16, {}, Engine::UI::TextAnchor::MiddleLeft);
    title.Item("Icon", 76, 76).Icon(SW::UI::HudIcons::CT_FREE_LIFE);
    title.Item("Caption", -1, 76, 1, -1)
        .Text("teams.lives.title", UISkin::FontHeading, UISkin::Ink, Engine::UI::TextAnchor::MiddleLeft);
    panel->m_statusLabel =
        livesColumn.Item("Status", -1, 110, 1, -1)
            .Value(UISkin::FontCaption + 4, UISkin::InkSoft, Engine::UI::TextAnchor::MiddleLeft);
    panel->m_statusLabel->Wrap = true;
    UIBuilder buttons = livesColumn.Item("Buttons", -1, 140, 1, -1).AsRow(24);
    // LoaderPill returns the part that shows the loader and fills in the tap button through its
    // last argument. The handlers need both: taps arrive on one, the waiting state is set on the
    // other.
    panel->m_askButton = ListScreenParts::LoaderPill(buttons.Item("AskButton", 470, 136), "",
                                                     UIBuilder::ButtonStyle::Primary, panel->m_askButtonTap);
    panel->m_collectButton = ListScreenParts::LoaderPill(
        buttons.Item("CollectButton", 420, 136), "", UIBuilder::ButtonStyle::Gold, panel->m_collectButtonTap);
    for (SW::UI::LoaderButton* loader : {panel->m_askButton, panel->m_collectButton})
    {
        // The captions depend on the request and the donation count, so Refresh sets them through
        // Setup. The label goes under the child named "Face", which has to exist at this point.
        loader->m_label = UIBuilder(loader->GetNode()->Find("Face"))
                              .Child("Label", 22, 6, 22, 6)
                              .Value(UISkin::FontButton * 0.75f, UISkin::OnColor);
        loader->m_label->Wrap = false;
    }

    content.Item("RequestsTitle", -1, 70, 1, -1)
        .Text("teams.lives.requests.title", UISkin::FontBody, UISkin::OnColor,
              Engine::UI::TextAnchor::MiddleLeft);
    UIBuilder list = content.Item("Requests", -1, 300, 1, 1);
    Engine::UI::ScrollRect* scroll = ListScreenParts::ScrollArea(list);
    UIBuilder listContent(scroll->Content->GetNode());
    // The column stacks the rows, and the fitter below makes the content as high as they need, so
    // the scroll area can follow the number of requests.
    listContent.AsColumn(18, {0, 0, 0, 10});
    listContent.Node()->AddComponent<Engine::UI::ContentSizeFitter>()->VerticalFit =
        Engine::UI::ContentSizeFitter::FitMode::PreferredSize;
    // Relies on AsColumn having added the layout group, since the component is used without a null
    // check.
    listContent.Node()->GetComponent<Engine::UI::VerticalLayoutGroup>()->ChildForceExpandWidth = true;
    auto* requests = list.Node()->AddComponent<TeamLifeRequestListView>();
    requests->m_scroller = scroll;
    requests->m_container = scroll->Content;
    requests->m_displayAnchors = false;
    requests->m_cellTemplate = TeamLifeRequestListView::CreateCellTemplate();
    panel->m_requestsList = requests;
    // Placed in the list's own node and not in the scrolled content, so it takes no part in the
    // layout of the rows.
    UIBuilder none = list.Place("NoRequests", {0.5f, 1.0f}, {900, 160}, {0, -20});
    none.Text("teams.lives.requests.none", UISkin::FontCaption + 4, UISkin::OnColor)->Wrap = true;
    panel->m_noRequestsLabel = none.Node();
    // Hidden until Refresh has a team to show, which leaves the space to the notice panel during
    // the first reading.
    content.Node()->SetActive(false);
    return panel;
}

} // namespace SW::Controllers::Views
