// The team's life exchange on the My team tab, on the program's own scene against a real
// tumble-server: asking once, sending once per request and never to oneself, collecting what was
// sent as free lives.
#include "Controllers/Views/MyTeamPanel.hpp"

#include "Controllers/Views/SocialFixture.hpp"
#include "Controllers/Views/TeamLifeRequestListView.hpp"
#include "Controllers/Views/TeamLifeRequestListViewCell.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "UI/LoaderButton.hpp"
#include "UI/UIText.hpp"

#include <gtest/gtest.h>

namespace
{
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Wallet;
using SW::Controllers::Views::MyTeamPanel;
using SW::Controllers::Views::TeamLifeRequestListViewCell;
using Tab = SW::Controllers::Views::TeamsView::Tab;

// A fixture with both sides of an exchange: the player on this device, who acts mostly through
// taps on the panel, and a teammate who acts through API calls. Both belong to the same new team
// before a test body starts, so either one can ask or send.
class MyTeamPanelTest : public TumbleTest::SocialFixture
{
protected:
    void SetUp() override
    {
        SocialFixture::SetUp();
        RaiseReachedLevel(60);
        m_team = CreateTeam("Lifeguards");
        m_mate = CreatePlayer("Mate");
        // A fatal failure inside SetUp makes the test framework skip the test body, so no test
        // runs with a teammate who is missing from the team.
        ASSERT_TRUE(JoinOnServer(m_mate, m_team.ID).Succeeded);
        JoinAsDevice(m_team);
    }
    MyTeamPanel& Panel() { return *Teams().m_myTeamPanel; }
    // Returns void because the framework's ASSERT macros can only be used in functions that return
    // nothing.
    void OpenMyTeam()
    {
        OpenMain(NavPanel::Teams);
        Teams().ToggleOf(Tab::MyTeam)->SetIsOn(true);
        // Not being busy isn't enough here: the panel also comes to rest after a failed read, as
        // the last test shows, but then it holds no team.
        ASSERT_TRUE(WaitFor([&] { return !Panel().IsBusy() && Panel().ShownTeam().has_value(); }));
        Run(0.2);
    }
    // Waits until no request of the panel is running. It doesn't tell whether the request worked,
    // so the tests go on to check the server's team or the panel's labels.
    bool Settled()
    {
        return WaitFor([&] { return !Panel().IsBusy(); });
    }
    // Asks for lives straight through the API in the name of `user`, without the panel. That
    // allows a request from the teammate, and a repeated one that the panel itself would hold
    // back.
    TumbleTest::SocialFixture::Call Ask(const std::string& user)
    {
        return Backend([&](auto ok, auto fail) { API::Instance().Lifes_Request(user, m_team.ID, ok, fail); });
    }
    // Sends one life past the panel in the same way. The result carries the server's code, which
    // the tests use to tell one refusal from another.
    TumbleTest::SocialFixture::Call Send(const std::string& from, const std::string& to)
    {
        return Backend([&](auto ok, auto fail)
                       { API::Instance().Lifes_Send(from, to, m_team.ID, ok, fail); });
    }
    TeamLifeRequestListViewCell* RequestCell(std::size_t index)
    {
        // `index` must be below the number of listed cells, so the tests assert the list's size
        // before they ask for a cell.
        return dynamic_cast<TeamLifeRequestListViewCell*>(Panel().m_requestsList->Cells().at(index));
    }

    Team m_team;
    std::string m_mate;
};

TEST_F(MyTeamPanelTest, AMemberAsksOnceAndASecondAskSendsNothing)
{
    OpenMyTeam();
    EXPECT_EQ(Panel().OwnRequest(), nullptr);
    EXPECT_EQ(TextOf(Panel().m_askButton->m_label), SW::UI::UIText::Localize("teams.lives.ask"));
    TapButton(Panel().m_askButtonTap);
    ASSERT_TRUE(Settled());
    // Read from the server, not from the panel, so that a label changed only on screen can't pass.
    ASSERT_NE(FetchTeam(m_team.ID).FindLifeRequest(Player::GetUserID()), nullptr) << "the request is open";
    ASSERT_NE(Panel().OwnRequest(), nullptr) << "the panel read the team again";
    EXPECT_EQ(TextOf(Panel().m_askButton->m_label), SW::UI::UIText::Localize("teams.lives.asked"));
    EXPECT_FALSE(Panel().m_collectButton->GetNode()->ActiveSelf()) << "nothing sent yet";

    TapButton(Panel().m_askButtonTap);
    EXPECT_FALSE(Panel().IsBusy()) << "one open request per member";
    // With nothing in flight after the tap, the refusal came from the panel itself and not from a
    // server answer.
    EXPECT_EQ(API::Instance().PendingRequests(), 0u);
    // The server keeps one open request per member whoever asks again.
    EXPECT_TRUE(Ask(Player::GetUserID()).Succeeded);
    // The repeated ask above is answered as a success, so only the count shows that no second
    // request was added.
    EXPECT_EQ(FetchTeam(m_team.ID).LifeRequests.size(), 1u);
}

TEST_F(MyTeamPanelTest, ATeammatesRequestTakesOneLifeFromEachSenderAndNeverFromItsOwner)
{
    // Both requests are made before the panel opens, so its first read finds two on the server and
    // the list has to leave one out.
    ASSERT_TRUE(Ask(m_mate).Succeeded);
    ASSERT_TRUE(Ask(Player::GetUserID()).Succeeded);
    OpenMyTeam();
    ASSERT_EQ(Panel().m_requestsList->Cells().size(), 1u)
        << "the teammate's request; the player's own is not listed";
    TeamLifeRequestListViewCell* cell = RequestCell(0);
    EXPECT_EQ(cell->Data().UserID, m_mate);
    EXPECT_EQ(cell->Data().Name, "Mate");
    EXPECT_FALSE(cell->Data().AlreadySent);
    TapButton(cell->m_sendButtonTap);
    ASSERT_TRUE(Settled());
    const Team after = FetchTeam(m_team.ID);
    ASSERT_NE(after.FindLifeRequest(m_mate), nullptr);
    EXPECT_TRUE(after.FindLifeRequest(m_mate)->HasDonationFrom(Player::GetUserID()));
    ASSERT_EQ(Panel().m_requestsList->Cells().size(), 1u);
    // The cell is fetched again because the panel may have rebuilt its list after the send; the
    // earlier pointer is not used past that point.
    EXPECT_TRUE(RequestCell(0)->Data().AlreadySent);
    EXPECT_EQ(RequestCell(0)->Data().Donations, 1);

    TapButton(RequestCell(0)->m_sendButtonTap);
    EXPECT_FALSE(Panel().IsBusy()) << "sent already: the button only says no";
    // What the server holds on its side: one life per sender and request, none to oneself.
    EXPECT_EQ(Send(Player::GetUserID(), m_mate).Code, 409);
    // A second life for the same request gets 409 and one to oneself gets 400. Neither is stored,
    // so the count below is still the single life sent by the tap.
    EXPECT_EQ(Send(Player::GetUserID(), Player::GetUserID()).Code, 400);
    EXPECT_EQ(FetchTeam(m_team.ID).FindLifeRequest(m_mate)->LifeDonations.size(), 1u);
}

TEST_F(MyTeamPanelTest, SentLivesAreCollectedAsFreeLivesAndOnlyWhenTheyFitUnderTheCap)
{
    // A request takes one life per sender, so two waiting lives need two different senders.
    const std::string other = CreatePlayer("Other mate");
    ASSERT_TRUE(JoinOnServer(other, m_team.ID).Succeeded);
    // The request has to be open before the sends, since each life is added to it.
    ASSERT_TRUE(Ask(Player::GetUserID()).Succeeded);
    ASSERT_TRUE(Send(m_mate, Player::GetUserID()).Succeeded);
    ASSERT_TRUE(Send(other, Player::GetUserID()).Succeeded);

    // Nine of ten: two would not fit, so nothing is collected (collecting closes the request).
    Wallet::Set(9, Currency::FreeLives, false);
    OpenMyTeam();
    ASSERT_TRUE(Panel().m_collectButton->GetNode()->ActiveSelf());
    EXPECT_EQ(TextOf(Panel().m_collectButton->m_label),
              Engine::Format(SW::UI::UIText::Localize("teams.lives.collect.format"), 2));
    TapButton(Panel().m_collectButtonTap);
    // The panel refuses before it calls the server: 9 + 2 = 11 is over ten. The balance stays at 9
    // and the request stays open, so the two lives can still be collected later.
    EXPECT_FALSE(Panel().IsBusy());
    EXPECT_EQ(TextOf(Panel().m_statusLabel), SW::UI::UIText::Localize("teams.lives.full"));
    EXPECT_EQ(Norva::Features::Lives::LivesManager::GetFreeLivesBalance(), 9);
    ASSERT_NE(FetchTeam(m_team.ID).FindLifeRequest(Player::GetUserID()), nullptr);

    // The panel stays open while the balance changes. The same button now works, 3 + 2 = 5, so the
    // room for lives is judged at the tap and not when the panel opened.
    Wallet::Set(3, Currency::FreeLives, false);
    TapButton(Panel().m_collectButtonTap);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Norva::Features::Lives::LivesManager::GetFreeLivesBalance(), 5);
    EXPECT_EQ(FetchTeam(m_team.ID).FindLifeRequest(Player::GetUserID()), nullptr) << "the request is closed";
    EXPECT_EQ(TextOf(Panel().m_statusLabel),
              Engine::Format(SW::UI::UIText::Localize("teams.lives.collected.format", 2), 2));
    EXPECT_FALSE(Panel().m_collectButton->GetNode()->ActiveSelf());
    EXPECT_EQ(TextOf(Panel().m_askButton->m_label), SW::UI::UIText::Localize("teams.lives.ask"))
        << "a new request can be made";
}

TEST_F(MyTeamPanelTest, ATeamThatCannotBeReadShowsTheNoticeWithReload)
{
    {
        // These settings hold only until the end of this block. The reload has to come after it to
        // reach the working server.
        Engine::ScopedSettings closed(TumbleTest::SocialBackend::Settings(1));
        OpenMain(NavPanel::Teams);
        Teams().ToggleOf(Tab::MyTeam)->SetIsOn(true);
        // OpenMyTeam can't be used here, because it waits for a team and none arrives.
        ASSERT_TRUE(WaitFor([&] { return !Panel().IsBusy(); }));
        EXPECT_FALSE(Panel().m_content->ActiveSelf());
        EXPECT_EQ(TextOf(Teams().m_noticePanel->m_titleLabel),
                  SW::UI::UIText::Localize("teams.notice.offline"));
        EXPECT_EQ(Teams().m_noticePanel->ActionID(), TeamsView::CT_ACTION_ID_RELOAD);
    }
    Teams().m_noticePanel->OnActionButtonClicked();
    // A finished reload must also bring a team; the failed read above already left the panel idle
    // without one.
    ASSERT_TRUE(WaitFor([&] { return !Panel().IsBusy() && Panel().ShownTeam().has_value(); }));
    EXPECT_TRUE(Panel().m_content->ActiveSelf());
    EXPECT_FALSE(Teams().m_noticePanel->GetNode()->ActiveSelf());
}

} // namespace
