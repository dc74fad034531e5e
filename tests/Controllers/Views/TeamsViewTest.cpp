// The teams panel on the program's own scene against a real tumble-server: tabs by membership, the
// team list and search with their cache, the notices, the search bar and the jump buttons.
#include "Controllers/Views/TeamsView.hpp"

#include "Appendix/Timeline.hpp"
#include "Controllers/Views/FreeLifeListView.hpp"
#include "Controllers/Views/FreeLifeListViewCell.hpp"
#include "Controllers/Views/FreeLifesView.hpp"
#include "Controllers/Views/SocialFixture.hpp"
#include "Controllers/Views/TeamListView.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Platform/Reachability.hpp"
#include "Engine/UI/InputField.hpp"
#include "Engine/UI/Toggle.hpp"
#include "Features/Economy/Wallet.hpp"
#include "UI/TintableButton.hpp"
#include "UI/UIText.hpp"

#include <gtest/gtest.h>

namespace
{
using SW::Controllers::Views::TeamListView;
using SW::UI::NoticePanel;
using SW::UI::TintableButton;
using SW::UI::UIText;
using Tab = SW::Controllers::Views::TeamsView::Tab;

// Works the teams panel through its tab toggles, its search bar and the tab asked for on opening.
// A tab that lists teams looks in the panel's cache first; on a miss it sends a request, shows the
// loading notice and fills the list when the answer comes, if that tab is still shown. Reading
// PendingRequests() right after a switch therefore tells a hit (0) from a miss (1). The tests move
// the clock to age the cache, and swap the backend settings or force the reachability to make
// requests fail.
class TeamsViewTest : public TumbleTest::SocialFixture
{
protected:
    // The level is raised before the panel opens, since below 50 each tab shows the lock and no
    // list is asked for. The parameter is the wanted tab, or empty for the default.
    void OpenTeams(std::any parameters = {})
    {
        RaiseReachedLevel(60);
        OpenMain(NavPanel::Teams, std::move(parameters));
    }
    // False both when the answer does not come in time and when it brings no teams.
    bool ListFilled()
    {
        return WaitFor([&] { return Teams().PendingRequests() == 0; }) &&
               !Teams().m_listView->Items().empty();
    }
    // Tells whether the tab is offered at all, not whether it is the selected one.
    bool TabShown(Tab tab) { return Teams().ToggleOf(tab)->GetNode()->ActiveSelf(); }
};

TEST_F(TeamsViewTest, TheTabsFollowMembershipAndAMemberOpensOnChatWhateverIsAsked)
{
    struct Case
    {
        bool Member;
        std::any Asked;
        Tab Expected;
    };
    const Team team = CreateTeam("Chatters");
    // A player without a team gets the tab asked for, except chat, which falls back to join. A
    // member lands on chat for each request. The cases without a team come first because nothing
    // in the loop leaves the team again.
    const Case cases[] = {{false, std::any(), Tab::Join},
                          {false, std::any(Tab::Create), Tab::Create},
                          {false, std::any(Tab::Search), Tab::Search},
                          {false, std::any(Tab::Chat), Tab::Join},
                          {true, std::any(), Tab::Chat},
                          {true, std::any(Tab::Create), Tab::Chat},
                          {true, std::any(Tab::Search), Tab::Chat},
                          {true, std::any(Tab::MyTeam), Tab::Chat}};
    OpenTeams();
    for (const Case& c : cases)
    {
        // Joins once, at the first member case; the later ones find the team already there.
        if (c.Member && !Player::HasTeam())
            JoinAsDevice(team);
        // Going through another panel makes the teams panel open anew, so that it reads the tab
        // asked for.
        Main().OpenPanel(NavPanel::Lifes, {});
        Main().OpenPanel(NavPanel::Teams, c.Asked);
        Run(0.1);
        EXPECT_EQ(Teams().CurrentTab(), c.Expected) << "member " << c.Member;
        EXPECT_TRUE(Teams().ToggleOf(c.Expected)->IsOn());
        EXPECT_EQ(TabShown(Tab::Join), !c.Member);
        EXPECT_EQ(TabShown(Tab::Create), !c.Member);
        EXPECT_EQ(TabShown(Tab::MyTeam), c.Member);
        EXPECT_EQ(TabShown(Tab::Chat), c.Member);
        EXPECT_TRUE(TabShown(Tab::Search));
        // Requests sent by this case are finished before the next one switches panels.
        ASSERT_TRUE(Idle());
    }
}

TEST_F(TeamsViewTest, BelowLevelFiftyEveryTabShowsTheLockAndAsksNothing)
{
    // The highest level that is still locked: the bar is 50.
    RaiseReachedLevel(49);
    // Anything the new level may have sent is answered first, so the zero counts below speak for
    // the panel alone.
    ASSERT_TRUE(Idle());
    OpenMain(NavPanel::Teams);
    // These are the three tabs a player without a team can see.
    for (Tab tab : {Tab::Join, Tab::Search, Tab::Create})
    {
        Teams().ToggleOf(tab)->SetIsOn(true);
        Run(0.1);
        EXPECT_TRUE(Shows(Teams().m_noticePanel));
        EXPECT_EQ(TextOf(Teams().m_noticePanel->m_titleLabel),
                  Engine::Format(UIText::Localize("teams.notice.locked.format"), 50));
        EXPECT_TRUE(Shows(Teams().m_noticePanel->m_icon));
        EXPECT_FALSE(Shows(Teams().m_noticePanel->m_actionFragment));
        EXPECT_EQ(Teams().PendingRequests(), 0);
        EXPECT_EQ(API::Instance().PendingRequests(), 0u);
    }
}

TEST_F(TeamsViewTest, TheListIsAskedOnceWithinTheExpiryAndAgainAfterIt)
{
    RaiseReachedLevel(60);
    OpenMain(NavPanel::Lifes);
    // Switched here directly because OpenMain waits for the panel to fade in, and by then the
    // answer could have replaced the loader.
    Main().OpenPanel(NavPanel::Teams, {});
    EXPECT_TRUE(Shows(Teams().m_noticePanel->m_spinner)) << "the loader shows while the list is asked for";
    EXPECT_EQ(TextOf(Teams().m_noticePanel->m_titleLabel), UIText::Localize("teams.notice.loading.list"));
    ASSERT_TRUE(ListFilled());
    EXPECT_FALSE(Shows(Teams().m_noticePanel));
    const std::size_t shown = Teams().m_listView->Items().size();
    // A reference into the list's own items, used only before the tab changes below.
    const auto& first = Teams().m_listView->Items().front();
    EXPECT_EQ(first.MembersRatio,
              Engine::Format(UIText::Localize("counter.ratio.format"), first.Team.PlayerCount(), 50));

    // Away and back within the expiry: straight from the cache.
    Teams().ToggleOf(Tab::Create)->SetIsOn(true);
    Run(0.1);
    // Five seconds short of the expiry. The 10 seconds added further down bring the entry to at
    // least 5 past it.
    Engine::Clock::Advance(Teams().m_cacheExpirationInSeconds - 5);
    Teams().ToggleOf(Tab::Join)->SetIsOn(true);
    // No frame runs between the switch and these checks, so the list must have been filled from
    // the cache within SetIsOn itself.
    EXPECT_EQ(Teams().PendingRequests(), 0);
    EXPECT_EQ(Teams().m_listView->Items().size(), shown);
    EXPECT_FALSE(Shows(Teams().m_noticePanel));

    // Past it, the stale entry goes and the list is asked for again.
    Teams().ToggleOf(Tab::Create)->SetIsOn(true);
    Engine::Clock::Advance(10);
    Teams().ToggleOf(Tab::Join)->SetIsOn(true);
    EXPECT_EQ(Teams().PendingRequests(), 1);
    EXPECT_TRUE(ListFilled());
}

TEST_F(TeamsViewTest, ASearchIsKeptByItsTermAndTheFirstOfTwoAnswersStays)
{
    const Team first = CreateTeam("Quokkas");
    // CreateTeam adds a piece of a new Guid to the name, so the full name finds this one team.
    const std::string term = first.Name;
    OpenTeams(Tab::Search);
    Teams().m_searchTextfield->SetText(term, true);
    TapButton(Teams().m_searchButtonTap);
    ASSERT_TRUE(ListFilled());
    ASSERT_EQ(Teams().m_listView->Items().size(), 1u);
    EXPECT_EQ(Teams().m_listView->Items()[0].Team.ID, first.ID);
    // Searches share the cache with the plain list, and the prefix with the term forms their key.
    ASSERT_EQ(Teams().CachedTeams().count("search:" + term), 1u);

    // The same search again, within the expiry: nothing is asked.
    TapButton(Teams().m_searchButtonTap);
    EXPECT_EQ(Teams().PendingRequests(), 0);
    EXPECT_EQ(Teams().m_listView->Items().size(), 1u);

    // A second identical request whose answer differs (a team made meanwhile) does not replace the
    // entry the first answer made.
    const auto stored = Teams().CachedTeams().at("search:" + term);
    // Called directly, because the button would find the cached entry, as it just did, and send
    // nothing.
    Teams().RequestTeamSearch(term);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Teams().CachedTeams().at("search:" + term).first, stored.first);
    EXPECT_EQ(Teams().CachedTeams().at("search:" + term).second.size(), stored.second.size());
}

TEST_F(TeamsViewTest, AnAnswerForATabNoLongerShownIsKeptButNotShown)
{
    RaiseReachedLevel(60);
    OpenMain(NavPanel::Lifes);
    Main().OpenPanel(NavPanel::Teams, {});
    // Makes sure the answer is still on its way when the tab changes; otherwise the test would
    // prove nothing.
    ASSERT_EQ(Teams().PendingRequests(), 1);
    Teams().ToggleOf(Tab::Create)->SetIsOn(true);
    ASSERT_TRUE(WaitFor([&] { return Teams().PendingRequests() == 0; }));
    Run(0.1);
    // The late answer goes into the cache, while the list, its area and the notice stay as the
    // create tab needs them.
    EXPECT_EQ(Teams().CachedTeams().count(TeamsView::CT_LIST_CACHE_KEY), 1u);
    EXPECT_TRUE(Teams().m_listView->Items().empty());
    EXPECT_FALSE(Teams().m_listArea->ActiveSelf());
    EXPECT_FALSE(Shows(Teams().m_noticePanel));
    EXPECT_TRUE(Teams().m_panels[static_cast<std::size_t>(Tab::Create)]->ActiveSelf());

    Teams().ToggleOf(Tab::Join)->SetIsOn(true);
    EXPECT_EQ(Teams().PendingRequests(), 0) << "the kept answer shows without asking";
    EXPECT_FALSE(Teams().m_listView->Items().empty());
}

TEST_F(TeamsViewTest, TheSearchBarIsGreyAndWithoutClearButtonUntilThereIsText)
{
    OpenTeams(Tab::Search);
    EXPECT_TRUE(Teams().m_searchPanel->GetNode()->ActiveSelf());
    EXPECT_EQ(Teams().m_searchButton->CurrentTint(), TintableButton::Tint::Unusable);
    EXPECT_FALSE(Teams().m_searchClearButton->GetNode()->ActiveSelf());
    // The grey button still takes the tap; it is the empty text that keeps a request from being
    // sent.
    TapButton(Teams().m_searchButtonTap);
    EXPECT_EQ(Teams().PendingRequests(), 0) << "nothing to look for";

    Teams().m_searchTextfield->SetText("Fox", true);
    EXPECT_EQ(Teams().m_searchButton->CurrentTint(), TintableButton::Tint::Positive);
    EXPECT_TRUE(Teams().m_searchClearButton->GetNode()->ActiveSelf());

    // Clearing has to bring back the whole starting state: no text, grey search button, no clear
    // button.
    TapButton(Teams().m_searchClearButton);
    EXPECT_EQ(Teams().m_searchTextfield->GetText(), "");
    EXPECT_EQ(Teams().m_searchButton->CurrentTint(), TintableButton::Tint::Unusable);
    EXPECT_FALSE(Teams().m_searchClearButton->GetNode()->ActiveSelf());
}

TEST_F(TeamsViewTest, BrokenAnswersShowTheErrorAndNoAnswerTheOfflineNoticeBothWithReload)
{
    // Lives outside the loop, so its request count runs on over the cases and is compared by
    // difference.
    TumbleTest::CannedBackend canned;
    struct Case
    {
        const char* Name;
        std::string Body;
        bool ClosedPort;
        bool DeviceOffline;
        const char* Text;
        NoticePanel::IconType Icon;
    } cases[] = {
        {"garbage", "<html>teams</html>", false, false, "teams.notice.error", NoticePanel::IconType::Error},
        {"cut short", R"({"count": 3, "rows": [{"id": "t1", "name": "Fo)", false, false, "teams.notice.error",
         NoticePanel::IconType::Error},
        {"closed port", "", true, false, "teams.notice.offline", NoticePanel::IconType::Offline},
        {"no network", "<html>", false, true, "teams.notice.offline", NoticePanel::IconType::Offline},
    };
    // Starts on create so that no list is cached yet, and the switch to join below sends the first
    // request to the failing backend.
    OpenTeams(Tab::Create);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        canned.Answer(c.Body);
        Engine::Settings settings = TumbleTest::SocialBackend::Settings(c.ClosedPort ? 1 : canned.Port());
        // Lasts for one pass of the loop, so each case points the client at its own port.
        Engine::ScopedSettings pointed(settings);
        // Set before the tab switch that sends the request. An empty optional lifts the force
        // again for the cases with a network.
        Engine::Reachability::SetForced(
            c.DeviceOffline ? std::optional(Engine::NetworkReachability::NotReachable) : std::nullopt);
        Teams().ToggleOf(Tab::Join)->SetIsOn(true);
        ASSERT_TRUE(WaitFor([&] { return Teams().PendingRequests() == 0; }));
        NoticePanel* notice = Teams().m_noticePanel;
        EXPECT_EQ(TextOf(notice->m_titleLabel), UIText::Localize(c.Text));
        // Which icon shows can only be told by its texture, compared with the two sprites the
        // notice holds.
        EXPECT_EQ(notice->m_icon->GetSprite().Texture,
                  (c.Icon == NoticePanel::IconType::Error ? notice->m_errorIconSP : notice->m_offlineIconSP)
                      .Texture);
        EXPECT_TRUE(Shows(notice->m_actionFragment));
        EXPECT_EQ(notice->ActionID(), TeamsView::CT_ACTION_ID_RELOAD);
        EXPECT_TRUE(Teams().m_listView->Items().empty());

        // Reload asks again (nothing was kept from a failure).
        const int before = canned.Requests();
        notice->OnActionButtonClicked();
        EXPECT_EQ(Teams().PendingRequests(), 1);
        ASSERT_TRUE(WaitFor([&] { return Teams().PendingRequests() == 0; }));
        // A closed port never reaches the canned server, so its count says nothing there. The "no
        // network" case does count one more: the request is still sent, and the forced
        // reachability turns its unreadable answer into the offline notice.
        if (!c.ClosedPort)
        {
            EXPECT_EQ(canned.Requests(), before + 1);
        }
        EXPECT_TRUE(Teams().CachedTeams().empty());
        // Back to create, so that switching to join is a change again in the next case.
        Teams().ToggleOf(Tab::Create)->SetIsOn(true);
        // The forced state is shared by the program and would otherwise reach into later tests.
        Engine::Reachability::SetForced(std::nullopt);
    }
}

TEST_F(TeamsViewTest, TheJumpButtonsShowTheWayTheListCanScrollAndTakeItThere)
{
    OpenTeams();
    ASSERT_TRUE(ListFilled());
    TeamListView* list = Teams().m_listView;
    ASSERT_TRUE(list->CanScroll()) << "the demo world has teams enough to scroll";
    Run(0.3);
    // At the top the list can only go down, so just the lower button shows; after the jump it is
    // the other way round.
    EXPECT_FALSE(list->m_topAnchor->ActiveSelf());
    EXPECT_TRUE(list->m_bottomAnchor->ActiveSelf());
    // The layer's button takes the taps on its disc.
    Tap(CentreOf(list->m_bottomAnchor->Find("Button")));
    Run(0.5);
    EXPECT_TRUE(list->m_topAnchor->ActiveSelf());
    EXPECT_FALSE(list->m_bottomAnchor->ActiveSelf());
    EXPECT_LE(list->CellCount(), 12u) << "only the rows in view have cells";
}

TEST_F(TeamsViewTest, TheFreeLivesHeaderOpensTheTeamsOnCreate)
{
    RaiseReachedLevel(60);
    // With no free life and no team the list holds the header alone, which is why its first cell
    // can be taken as the header below.
    Norva::Features::Economy::Wallet::Set(0, Norva::Features::Economy::Currency::FreeLives, false);
    OpenMain(NavPanel::Lifes);
    auto* lifes = dynamic_cast<SW::Controllers::Views::FreeLifesView*>(Main().Panel(NavPanel::Lifes));
    ASSERT_EQ(lifes->m_listView->Cells().size(), 1u) << "no free life and no team: the header alone";
    Run(0.3);
    auto* header = dynamic_cast<SW::Controllers::Views::FreeLifeListViewCell*>(lifes->m_listView->Cells()[0]);
    TapButton(header->m_button);
    Run(0.2);
    EXPECT_EQ(Main().OpenedPanel(), NavPanel::Teams);
    // The header must pass the tab along: without one, a player who has no team would land on
    // join.
    EXPECT_EQ(Teams().CurrentTab(), Tab::Create);
}

} // namespace
