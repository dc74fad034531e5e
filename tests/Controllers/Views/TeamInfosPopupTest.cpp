// A team's details popup on the program's own scene against a real tumble-server: which buttons
// show, and that membership changes on the device only once the backend took the join or leave.
#include "Controllers/Views/TeamInfosPopup.hpp"

#include "Controllers/Views/SocialFixture.hpp"
#include "Controllers/Views/TeamMemberListView.hpp"
#include "Controllers/Views/TeamMemberListViewCell.hpp"
#include "Engine/UI/Text.hpp"
#include "Framework/Shared/Spinner.hpp"
#include "UI/LoaderButton.hpp"
#include "UI/UIText.hpp"

#include <gtest/gtest.h>

namespace
{
using SW::Controllers::Views::TeamInfosPopup;

// Drives the team details popup from opening to closing: a test builds a team in memory or creates
// one on the server, opens the popup on it, reads its buttons and labels, and taps join or leave.
// A tap keeps the popup busy until the backend answers, so the tests wait on IsBusy() while real
// time passes. They then compare three records of membership: the device's own in Player, the log
// lines, and the member count fetched from the server.
class TeamInfosPopupTest : public TumbleTest::SocialFixture
{
protected:
    TeamInfosPopup& Popup() { return *dynamic_cast<TeamInfosPopup*>(View(TeamInfosPopup::CT_VIEW_ID)); }
    // Returns once the popup is ready, because Popup() dereferences its cast unchecked. A failed
    // ASSERT here leaves only this helper; the calling test goes on.
    void OpenPopup(const Team& team)
    {
        m_refs.UI->OpenViewAdditive(TeamInfosPopup::CT_VIEW, team);
        ASSERT_TRUE(RunUntil([&] { return IsReady(TeamInfosPopup::CT_VIEW_ID); }, 3.0));
    }
    // The team exists only in memory, so a test can pick a member count without filling a team on
    // the server. A count of 50 gives the ids u0 to u49.
    static Team WithPlayers(std::string id, int count)
    {
        Team team;
        team.ID = std::move(id);
        team.Name = "Otters";
        team.MinimumLevel = 12;
        for (int i = 0; i < count; ++i)
            team.Players.push_back({"u" + std::to_string(i), "Player " + std::to_string(i)});
        return team;
    }
    bool JoinShown() { return Popup().m_joinButton->GetNode()->ActiveSelf(); }
    bool LeaveShown() { return Popup().m_leaveButton->GetNode()->ActiveSelf(); }
    // Matches a part of the message, so a test can give the start of a line and leave out the
    // reason that follows it.
    bool HasLine(const std::string& text)
    {
        for (const Engine::LogEntry& entry : LogLines().Entries())
            if (entry.Message.find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(TeamInfosPopupTest, JoinShowsBelowFiftyMembersForAPlayerElsewhereAndLeaveOnlyOnTheOwnTeam)
{
    // The popup always opens on "team-b", so "team-a" means a player elsewhere. 49 members still
    // leave room and 50 do not, while on the own team a full house changes nothing: leave shows at
    // 10 and at 50.
    struct Case
    {
        const char* Name;
        int Players;
        const char* DeviceTeam; // the team the device is in, or none
        bool Join, Leave;
    } cases[] = {
        {"49 members, no team", 49, nullptr, true, false}, {"50 members, no team", 50, nullptr, false, false},
        {"in another team", 10, "team-a", true, false},    {"own team", 10, "team-b", false, true},
        {"own team, full", 50, "team-b", false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Membership carries over from case to case, so it is set afresh before the popup opens
        // and reads it.
        if (c.DeviceTeam != nullptr)
            Player::JoinTeam(c.DeviceTeam, "Some team");
        else if (Player::HasTeam())
            Player::LeaveTeam(*Player::GetTeamID());
        OpenPopup(WithPlayers("team-b", c.Players));
        EXPECT_EQ(JoinShown(), c.Join);
        EXPECT_EQ(LeaveShown(), c.Leave);
        EXPECT_EQ(TextOf(Popup().m_nameLabel), "Otters");
        // WithPlayers sets no score and no helps, so the labels show the placeholder instead of a
        // zero.
        EXPECT_EQ(TextOf(Popup().m_scoreLabel), "???");
        EXPECT_EQ(TextOf(Popup().m_helpsLabel), "???");
        EXPECT_EQ(TextOf(Popup().m_requiredLevelLabel), "12");
        EXPECT_EQ(TextOf(Popup().m_membersLabel),
                  Engine::Format(SW::UI::UIText::Localize("counter.ratio.format"), c.Players, 50));
        ASSERT_EQ(Popup().m_membersListView->Cells().size(), static_cast<std::size_t>(c.Players));
        auto* first = dynamic_cast<SW::Controllers::Views::TeamMemberListViewCell*>(
            Popup().m_membersListView->Cells().front());
        EXPECT_EQ(TextOf(first->m_rankLabel), "1");
        EXPECT_EQ(TextOf(first->m_nameLabel), "Player 0");
        EXPECT_EQ(TextOf(first->m_scoreLabel), "???");
        Popup().CloseAnimated(nullptr);
        ASSERT_TRUE(RunUntil([&] { return !Popup().IsOpened(); }, 3.0));
    }
}

TEST_F(TeamInfosPopupTest, WithoutATeamItRefusesToOpen)
{
    // Announced before the call that causes it.
    ExpectError("the team details open only with a team");
    m_refs.UI->OpenViewAdditive(TeamInfosPopup::CT_VIEW_ID);
    // A refusal gives no event to wait for, so the popup gets half a second in which it could have
    // opened.
    Run(0.5);
    EXPECT_FALSE(IsOpen(TeamInfosPopup::CT_VIEW_ID));
}

TEST_F(TeamInfosPopupTest, AJoinTakesEffectOnlyOnceTheBackendAcceptsItThenTheLeaveToo)
{
    RaiseReachedLevel(60);
    const Team team = CreateTeam("Herons");
    OpenPopup(team);
    ASSERT_TRUE(JoinShown());
    // Frame by frame, to see the wait between the tap and the answer.
    Frame();
    Engine::Input::Scripted().Tap(CentreOf(Popup().m_joinButtonTap->GetNode()), 1);
    // Ends on either outcome, so an answer that came at once is reported by the next line and not
    // as a timeout.
    ASSERT_TRUE(RunUntil([&] { return Popup().IsBusy() || Player::HasTeam(); }, 2.0));
    ASSERT_TRUE(Popup().IsBusy()) << "answered within the frame of the tap";
    EXPECT_TRUE(Popup().m_joinButton->m_spinner->GetNode()->ActiveSelf())
        << "the spinner turns while it is asked";
    EXPECT_FALSE(Player::HasTeam()) << "nothing changes before the answer";
    // The answer comes over a real connection, so this waits in real time, not only in frames.
    ASSERT_TRUE(WaitFor([&] { return !Popup().IsBusy(); }));
    EXPECT_EQ(Player::GetTeamID(), team.ID);
    EXPECT_EQ(Player::GetTeamName(), team.Name);
    EXPECT_TRUE(HasLine("Teams: joined. " + team.ID));
    EXPECT_FALSE(Popup().m_joinButton->m_spinner->GetNode()->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return !Popup().IsOpened(); }, 3.0)) << "it closes once joined";
    EXPECT_EQ(FetchTeam(team.ID).PlayerCount(), 2) << "the leader and this player";

    // Read again from the server, so the popup opens on the team with this player among its
    // members.
    OpenPopup(FetchTeam(team.ID));
    ASSERT_TRUE(LeaveShown());
    TapButton(Popup().m_leaveButtonTap);
    ASSERT_TRUE(WaitFor([&] { return !Popup().IsBusy(); }));
    EXPECT_FALSE(Player::HasTeam());
    EXPECT_TRUE(HasLine("Teams: left. " + team.ID));
    EXPECT_EQ(FetchTeam(team.ID).PlayerCount(), 1);
}

TEST_F(TeamInfosPopupTest, JoinsTheServerRefusesKeepTheDevicesMembershipAndThePopup)
{
    RaiseReachedLevel(60);
    // A full team (the details were read when it still had room) and a team while the server has
    // this player in another one (a join from another device).
    const Team full = CreateTeam("Full house");
    // Members 1 to 49 join the leader, which makes exactly 50.
    for (int i = 1; i < 50; ++i)
        ASSERT_TRUE(JoinOnServer(CreatePlayer("Member " + std::to_string(i)), full.ID).Succeeded);
    Team stale = FetchTeam(full.ID);
    ASSERT_EQ(stale.PlayerCount(), 50);
    // Only the local copy loses a member: the popup counts 49 and offers the join, while the
    // server still holds 50 and refuses it.
    stale.Players.pop_back();
    const Team elsewhere = CreateTeam("Elsewhere");
    const Team second = CreateTeam("Second");

    struct Case
    {
        const char* Name;
        Team Shown;
        bool JoinedElsewhereOnServer;
        const char* Code;
    } cases[] = {{"full", stale, false, "409"}, {"second team", second, true, "409"}};
    // The order matters: the second case puts the player in a team on the server, so the full team
    // has to be tried first to be refused for being full.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        if (c.JoinedElsewhereOnServer)
        {
            // Goes to the server alone, without Player::JoinTeam, so the device still believes it
            // has no team and shows the join button.
            ASSERT_TRUE(JoinOnServer(Player::GetUserID(), elsewhere.ID).Succeeded);
        }
        OpenPopup(c.Shown);
        ASSERT_TRUE(JoinShown());
        TapButton(Popup().m_joinButtonTap);
        ASSERT_TRUE(WaitFor([&] { return !Popup().IsBusy(); }));
        // Leaves time for a closing popup to be gone, so that finding it open means it stayed.
        Run(0.5);
        EXPECT_FALSE(Player::HasTeam()) << "the device keeps its membership: none";
        EXPECT_TRUE(IsOpen(TeamInfosPopup::CT_VIEW_ID)) << "the popup stays";
        EXPECT_FALSE(Popup().m_joinButton->m_spinner->GetNode()->ActiveSelf());
        EXPECT_TRUE(HasLine(std::string("Teams: cannot be joined. ") + c.Code + " --> "));
        Popup().CloseAnimated(nullptr);
        ASSERT_TRUE(RunUntil([&] { return !Popup().IsOpened(); }, 3.0));
    }
    EXPECT_EQ(FetchTeam(full.ID).PlayerCount(), 50);
    EXPECT_EQ(FetchTeam(second.ID).PlayerCount(), 1);
}

TEST_F(TeamInfosPopupTest, InTeamAViewingTeamBTheJoinButtonOnlyClicks)
{
    RaiseReachedLevel(60);
    const Team a = CreateTeam("Team A");
    const Team b = CreateTeam("Team B");
    JoinAsDevice(a);
    OpenPopup(b);
    ASSERT_TRUE(JoinShown());
    TapButton(Popup().m_joinButtonTap);
    // Read straight after the tap without waiting for an answer, as a request sent by it would
    // still show as pending.
    EXPECT_FALSE(Popup().IsBusy());
    EXPECT_EQ(API::Instance().PendingRequests(), 0u);
    EXPECT_FALSE(Popup().m_joinButton->m_spinner->GetNode()->ActiveSelf());
    EXPECT_EQ(Player::GetTeamID(), a.ID);
    EXPECT_EQ(FetchTeam(b.ID).PlayerCount(), 1);
}

TEST_F(TeamInfosPopupTest, ALeaveThatCannotReachTheBackendIsLoggedAndChangesNothing)
{
    const Team team = CreateTeam("Stayers");
    JoinAsDevice(team);
    // The team is fetched before the settings change, because FetchTeam uses the same client that
    // is about to lose its backend.
    OpenPopup(FetchTeam(team.ID));
    // From here to the end of the test the client calls port 1, where no tumble-server of this
    // program listens.
    Engine::ScopedSettings closed(TumbleTest::SocialBackend::Settings(1));
    TapButton(Popup().m_leaveButtonTap);
    ASSERT_TRUE(WaitFor([&] { return !Popup().IsBusy(); }));
    Run(0.5);
    EXPECT_EQ(Player::GetTeamID(), team.ID);
    EXPECT_TRUE(IsOpen(TeamInfosPopup::CT_VIEW_ID));
    // Without an HTTP answer there is no status, and the code logged is 0.
    EXPECT_TRUE(HasLine("Teams: cannot be left. 0 --> "));
}

} // namespace
