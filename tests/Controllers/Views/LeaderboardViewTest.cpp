// The rankings panel and the star tournament preview, on the program's own scene against a real
// tumble-server with a demo world: the lock, the three rankings and their cache, the footer, the
// rows' medals, fonts and shine, and the failure notices.
#include "Controllers/Views/LeaderboardView.hpp"

#include "Controllers/Views/LeaderboardListView.hpp"
#include "Controllers/Views/LeaderboardListViewCell.hpp"
#include "Controllers/Views/SocialFixture.hpp"
#include "Controllers/Views/StarTournamentPopup.hpp"
#include "Controllers/Views/TournamentMemberListView.hpp"
#include "Controllers/Views/TournamentMemberListViewCell.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"
#include "Engine/UI/Toggle.hpp"
#include "Features/Localization/LocaleManager.hpp"
#include "UI/ShinyEffect.hpp"
#include "UI/UIText.hpp"

#include <gtest/gtest.h>

namespace
{
using SW::Appendix::Leaderboard;
using SW::Appendix::LeaderboardRow;
using SW::Appendix::LeaderboardType;
using SW::Controllers::Views::LeaderboardListViewCell;
using SW::Controllers::Views::StarTournamentPopup;
using SW::Controllers::Views::TournamentMemberListViewCell;
using SW::UI::NoticePanel;
using SW::UI::UIText;

// Runs the rankings panel against a backend, moving from a tab toggle through a request to the
// list, the footer or a notice. Tests pick a ranking through ToggleOf, wait with Answered until
// the panel has no request left, and then read the rows by rank. Those that need to see a request
// in flight start on the lifes panel, switch over and check before waiting. The footer rule is
// tested apart from this, on boards built by hand.
class LeaderboardViewTest : public TumbleTest::SocialFixture
{
protected:
    // Level 30 is past the lock, which still holds at 21 and names 22 in its notice, so the panel
    // really asks for its ranking.
    void OpenRankings()
    {
        RaiseReachedLevel(30);
        OpenMain(NavPanel::Leaderboards);
    }
    // World is the default branch, so any type other than the local and teams rankings gets the
    // world toggle.
    Engine::UI::Toggle* ToggleOf(LeaderboardType type)
    {
        switch (type)
        {
        case LeaderboardType::Local_Monthly:
            return Leaderboards().m_localTabToggle;
        case LeaderboardType::Teams_Monthly:
            return Leaderboards().m_teamsTabToggle;
        default:
            return Leaderboards().m_worldTabToggle;
        }
    }
    // Waits on the panel's own request count. With nothing pending it is satisfied straight away,
    // so it doesn't prove that a request was made; tests that care check PendingRequests() first.
    bool Answered()
    {
        return WaitFor([&] { return Leaderboards().PendingRequests() == 0; });
    }
    // A month's score for this device, posted on the real clock (the backend checks its checksum).
    void PostScore(int stars)
    {
        // The fixture's time is saved here and put back after the post. The restore comes before
        // the assertion, so a failed post can't leave the test running on the system clock, and
        // the time spent posting doesn't show on the test's clock.
        const double now = Engine::Clock::NowUnixPrecise();
        Engine::Clock::UseSystemTime();
        const Call posted =
            Backend([&](auto ok, auto fail)
                    { API::Instance().PostScore({}, Player::GetUserID(), stars, 30, ok, fail); });
        Engine::Clock::SetNow(now);
        ASSERT_TRUE(posted.Succeeded) << posted.Code;
    }
    // An item's index in the list is also the index of its cell, so the rank is searched in the
    // items and the cell fetched by position. The result is nullptr when no item has that rank, so
    // callers check it before use.
    LeaderboardListViewCell* CellOfRank(int rank)
    {
        auto* list = Leaderboards().m_listView;
        for (std::size_t i = 0; i < list->Items().size(); ++i)
            if (list->Items()[i].Row.Rank == rank)
                return dynamic_cast<LeaderboardListViewCell*>(list->CellAt(static_cast<int>(i)));
        return nullptr;
    }
};

// Level 21 is the last locked level, one below the 22 in the notice. Every tab is tried, since
// each one could send a request of its own.
TEST_F(LeaderboardViewTest, BelowLevel22EveryTabIsLockedAndNothingIsAsked)
{
    RaiseReachedLevel(21);
    // Requests left over from the setup must be finished first, or the check for zero pending API
    // requests below would count them.
    ASSERT_TRUE(Idle());
    OpenMain(NavPanel::Leaderboards);
    for (LeaderboardType type :
         {LeaderboardType::World_Monthly, LeaderboardType::Local_Monthly, LeaderboardType::Teams_Monthly})
    {
        ToggleOf(type)->SetIsOn(true);
        Run(0.1);
        EXPECT_EQ(Leaderboards().CurrentType(), type);
        EXPECT_EQ(TextOf(Leaderboards().m_noticePanel->m_titleLabel),
                  Engine::Format(UIText::Localize("leaderboards.notice.locked.format"), 22));
        EXPECT_FALSE(Shows(Leaderboards().m_noticePanel->m_actionFragment));
        EXPECT_EQ(Leaderboards().PendingRequests(), 0);
        // The panel's count and the API's are both checked, so a request sent around the panel's
        // own counting would show up too.
        EXPECT_EQ(API::Instance().PendingRequests(), 0u);
        EXPECT_TRUE(Leaderboards().m_listView->Items().empty());
    }
}

TEST_F(LeaderboardViewTest, TheFirstThreeShineWithMedalsAndTheRestShowSmallerNumbers)
{
    RaiseReachedLevel(30);
    // Starting on another panel keeps the switch to the rankings, and so the request, inside the
    // test. The loading notice can then be read right after OpenPanel, before the answer replaces
    // it.
    OpenMain(NavPanel::Lifes);
    Main().OpenPanel(NavPanel::Leaderboards, {});
    EXPECT_EQ(TextOf(Leaderboards().m_noticePanel->m_titleLabel),
              UIText::Localize("leaderboards.notice.loading"));
    ASSERT_TRUE(Answered());
    ASSERT_GE(Leaderboards().m_listView->Items().size(), 4u);
    EXPECT_FALSE(Shows(Leaderboards().m_noticePanel));
    Run(0.1);
    for (int rank = 1; rank <= 5; ++rank)
    {
        SCOPED_TRACE(rank);
        LeaderboardListViewCell* cell = CellOfRank(rank);
        ASSERT_NE(cell, nullptr);
        // Ranks 1 to 3 show an icon and a running shine instead of the number; from rank 4 on the
        // number shows and the shine stands still.
        const bool medal = rank <= 3;
        EXPECT_EQ(cell->m_rankIcon->GetNode()->ActiveSelf(), medal);
        EXPECT_EQ(cell->m_rankLabel->GetNode()->ActiveSelf(), !medal);
        EXPECT_FLOAT_EQ(cell->m_rankLabel->BestFitMax, medal ? LeaderboardListViewCell::CT_MEDAL_RANK_FONT_MAX
                                                             : LeaderboardListViewCell::CT_RANK_FONT_MAX);
        EXPECT_EQ(cell->m_rankShinyVFX->IsPlaying(), medal);
        // The pause grows with the rank, so neighbouring rows don't shine in step: 2.25 for rank
        // 1, 2.5 for rank 2 and 3.25 for rank 5. It is set on rows without a medal as well.
        EXPECT_FLOAT_EQ(cell->m_rankShinyVFX->Pause(), 2.0f + 0.25f * static_cast<float>(rank));
        if (medal)
        {
            const Engine::UI::Sprite& expected = rank == 1   ? cell->m_firstRankIconSP
                                                 : rank == 2 ? cell->m_secondRankIconSP
                                                             : cell->m_thirdRankIconSP;
            EXPECT_EQ(cell->m_rankIcon->GetSprite().Texture, expected.Texture);
        }
        // The top five are other players, so none of them carries the background that marks this
        // device's player.
        EXPECT_FALSE(cell->ShowsPlayerBackground());
    }
    EXPECT_LT(CellOfRank(4)->m_rankLabel->BestFitMax, CellOfRank(1)->m_rankLabel->BestFitMax);
}

// Calls FooterRow directly with boards made by hand, so each combination of rank, team and listed
// rows can be tried without a server or an open panel.
TEST_F(LeaderboardViewTest, TheFooterShowsOnlyForAPlayerRankedOutsideTheRows)
{
    struct Case
    {
        const char* Name;
        LeaderboardType Type;
        std::optional<std::string> Team; // the device's team
        Leaderboard Board;
        bool Footer;
    };
    const std::string me = Player::GetUserID();
    // A score is filled in only together with its rank: 100 for the player, 900 for the team. A
    // missing rank therefore means a missing score, and the footer checks below can expect these
    // fixed numbers.
    auto board =
        [](std::optional<int> playerRank, std::optional<int> teamRank, std::vector<LeaderboardRow> rows)
    {
        Leaderboard b;
        b.PlayerRank = playerRank;
        b.PlayerScore = playerRank ? std::optional(100) : std::nullopt;
        b.TeamRank = teamRank;
        b.TeamScore = teamRank ? std::optional(900) : std::nullopt;
        b.Rows = std::move(rows);
        return b;
    };
    // The arguments run player id, name, team id, team name, rank, score, level. A team's row has
    // an empty player id and is recognised by its team id, which is why myTeam carries t1 in third
    // place.
    const LeaderboardRow other("someone", "Someone", "t9", "Nines", 1, 5000, 40);
    const LeaderboardRow mine(me, "Me", "", "", 2, 4000, 30);
    const LeaderboardRow myTeam("", "Mine", "t1", "", 1, 9000, 0);
    // A footer needs a rank and no row of one's own. Rank 420 with only another player listed
    // gives one; rank 2 with the device's row among the rows gives none. In the teams ranking a
    // rank of 7 is not enough by itself: without a team there is still no footer.
    const Case cases[] = {
        {"ranked, not listed", LeaderboardType::World_Monthly, std::nullopt,
         board(420, std::nullopt, {other}), true},
        {"listed", LeaderboardType::Local_Monthly, std::nullopt, board(2, std::nullopt, {other, mine}),
         false},
        {"not ranked", LeaderboardType::World_Monthly, std::nullopt,
         board(std::nullopt, std::nullopt, {other}), false},
        {"teams without a team", LeaderboardType::Teams_Monthly, std::nullopt,
         board(std::nullopt, 7, {other}), false},
        {"own team not listed", LeaderboardType::Teams_Monthly, "t1", board(std::nullopt, 7, {other}), true},
        {"own team listed", LeaderboardType::Teams_Monthly, "t1", board(std::nullopt, 1, {myTeam}), false},
        {"own team unranked", LeaderboardType::Teams_Monthly, "t1",
         board(std::nullopt, std::nullopt, {other}), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The team is kept on the player and carries over from one case to the next, so each case
        // sets it anew. Leaving is attempted only when there is a team, because the id is read
        // from it.
        if (c.Team)
            Player::JoinTeam(*c.Team, "My team");
        else if (Player::HasTeam())
            Player::LeaveTeam(*Player::GetTeamID());
        const auto footer = LeaderboardView::FooterRow(c.Type, c.Board);
        ASSERT_EQ(footer.has_value(), c.Footer);
        if (!footer)
            continue;
        if (c.Type == LeaderboardType::Teams_Monthly)
        {
            // For a team the footer reuses the player fields: PlayerID holds the team's id and
            // PlayerName its name. The level is 0, as a team has none.
            EXPECT_EQ(footer->PlayerID, *c.Team);
            EXPECT_EQ(footer->PlayerName, "My team");
            EXPECT_EQ(footer->Rank, 7);
            EXPECT_EQ(footer->Score, 900);
            EXPECT_EQ(footer->Level, 0);
        }
        else
        {
            // Name and level come from the device's player and not from the board, which holds
            // only rank and score for them.
            EXPECT_EQ(footer->PlayerID, me);
            EXPECT_EQ(footer->PlayerName, Player::GetUsername());
            EXPECT_EQ(footer->Rank, 420);
            EXPECT_EQ(footer->Score, 100);
            EXPECT_EQ(footer->Level, Player::GetReachedLevel());
        }
    }
}

TEST_F(LeaderboardViewTest, APlayerBelowTheTopRowsFindsTheirRankInTheFooter)
{
    // The score is posted before the panel opens, so the first ranking it fetches already includes
    // this player.
    PostScore(12);
    OpenRankings();
    ASSERT_TRUE(Answered());
    ASSERT_TRUE(Leaderboards().IsFooterShown());
    LeaderboardListViewCell* footer = Leaderboards().m_rankFooter;
    EXPECT_TRUE(footer->ShowsPlayerBackground());
    EXPECT_EQ(TextOf(footer->m_nameLabel), Player::GetUsername());
    EXPECT_EQ(TextOf(footer->m_scoreLabel), "12");
    // The rank must lie beyond 100. std::stoi throws when the label doesn't start with a number,
    // so an empty label fails the test as well.
    EXPECT_GT(std::stoi(TextOf(footer->m_rankLabel)), 100);
    // The list's tail grows by the footer's height, so its last row can be scrolled clear of the
    // footer lying over it.
    EXPECT_FLOAT_EQ(Leaderboards().m_listView->PaddingTail(),
                    footer->GetNode()->GetComponent<Engine::UI::RectTransform>()->Size().y +
                        Leaderboards().m_listPaddingTail);

    // A player without a team never gets a footer in the teams ranking.
    ToggleOf(LeaderboardType::Teams_Monthly)->SetIsOn(true);
    ASSERT_TRUE(Answered());
    ASSERT_FALSE(Leaderboards().m_listView->Items().empty());
    EXPECT_FALSE(Leaderboards().IsFooterShown());
    // With the footer gone the tail falls back to the plain padding, without the footer's height.
    EXPECT_FLOAT_EQ(Leaderboards().m_listView->PaddingTail(), 20.0f);
}

// Checks the cache by counting requests right after each switch, before any wait: zero means the
// kept ranking was used, one means it was asked for again.
TEST_F(LeaderboardViewTest, EachRankingIsKeptAndALateAnswerIsKeptButNotShown)
{
    RaiseReachedLevel(30);
    OpenMain(NavPanel::Lifes);
    Main().OpenPanel(NavPanel::Leaderboards, {});
    ASSERT_EQ(Leaderboards().PendingRequests(), 1);
    // World is on its way; the teams ranking is asked for before it answers.
    ToggleOf(LeaderboardType::Teams_Monthly)->SetIsOn(true);
    ASSERT_TRUE(Answered());
    Run(0.1);
    // Both answers are kept although only the teams ranking was on show when they arrived.
    EXPECT_EQ(Leaderboards().CachedLeaderboards().size(), 2u);
    ASSERT_FALSE(Leaderboards().m_listView->Items().empty());
    // An empty player id marks a team's row, so the first row tells which ranking the list is
    // showing.
    EXPECT_TRUE(Leaderboards().m_listView->Items().front().Row.PlayerID.empty()) << "teams rows are shown";
    const auto teamsShown = Leaderboards().m_listView->Items().size();

    ToggleOf(LeaderboardType::World_Monthly)->SetIsOn(true);
    EXPECT_EQ(Leaderboards().PendingRequests(), 0) << "world came while teams were shown: kept";
    EXPECT_FALSE(Leaderboards().m_listView->Items().front().Row.PlayerID.empty());
    ToggleOf(LeaderboardType::Teams_Monthly)->SetIsOn(true);
    EXPECT_EQ(Leaderboards().PendingRequests(), 0);
    EXPECT_EQ(Leaderboards().m_listView->Items().size(), teamsShown);

    // One second past the expiry makes both kept rankings stale, since they were fetched before
    // this jump. Switching to world then has to send a new request.
    Engine::Clock::Advance(Leaderboards().m_cacheExpirationInSeconds + 1);
    ToggleOf(LeaderboardType::World_Monthly)->SetIsOn(true);
    EXPECT_EQ(Leaderboards().PendingRequests(), 1) << "a stale ranking is asked for again";
    ASSERT_TRUE(Answered());
}

TEST_F(LeaderboardViewTest, TheCountryTabIsNamedAfterTheGameLocalesRegionInItsLanguage)
{
    using Norva::Features::Localization::Locale;
    using Norva::Features::Localization::LocaleManager;
    struct Case
    {
        const char* Identifier;
        const char* Caption;
    } cases[] = {
        {"en-US", "United States"}, {"fr-FR", "France"}, {"de-DE", "Deutschland"}, {"ja-JP", "日本"}};
    RaiseReachedLevel(30);
    OpenMain(NavPanel::Lifes);
    // The language is changed while the lifes panel is showing and the rankings are opened
    // afterwards, so the caption has to be refreshed on opening. It takes both the region and the
    // language from the locale: de-DE gives Deutschland, not Germany.
    for (const Case& c : cases)
    {
        LocaleManager::SelectLocale(std::make_shared<const Locale>(std::string_view(c.Identifier)));
        Main().OpenPanel(NavPanel::Leaderboards, {});
        Run(0.1);
        EXPECT_EQ(TextOf(Leaderboards().m_localTabLabel), c.Caption) << c.Identifier;
        Main().OpenPanel(NavPanel::Lifes, {});
        // The caption is checked without waiting for the ranking, so the request that opening may
        // have started is left to finish here, before the next locale is chosen.
        ASSERT_TRUE(Idle());
    }
}

// Three unusable bodies must lead to the error notice, and a connection that gets no answer to the
// offline one. Both offer the same reload action.
TEST_F(LeaderboardViewTest, BrokenAnswersShowTheErrorAndNoAnswerTheOfflineNoticeBothWithReload)
{
    TumbleTest::CannedBackend canned;
    struct Case
    {
        const char* Name;
        std::string Body;
        bool ClosedPort;
        const char* Text;
        NoticePanel::IconType Icon;
    } cases[] = {
        {"garbage", "not a ranking", false, "leaderboards.notice.error", NoticePanel::IconType::Error},
        {"cut short", R"({"playerRank": {"rank": 4, "sco)", false, "leaderboards.notice.error",
         NoticePanel::IconType::Error},
        {"wrong shape", R"({"leaderboard": {"rank": 1}})", false, "leaderboards.notice.error",
         NoticePanel::IconType::Error},
        {"closed port", "", true, "leaderboards.notice.offline", NoticePanel::IconType::Offline},
    };
    RaiseReachedLevel(30);
    OpenMain(NavPanel::Lifes);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        canned.Answer(c.Body);
        // The redirected settings last until the end of this pass. They must be in place before
        // the panel opens, and they still hold for the reload, so the second request fails in the
        // same way.
        Engine::ScopedSettings pointed(TumbleTest::SocialBackend::Settings(c.ClosedPort ? 1 : canned.Port()));
        Main().OpenPanel(NavPanel::Leaderboards, {});
        ASSERT_TRUE(Answered());
        NoticePanel* notice = Leaderboards().m_noticePanel;
        EXPECT_EQ(TextOf(notice->m_titleLabel), UIText::Localize(c.Text));
        EXPECT_EQ(notice->m_icon->GetSprite().Texture,
                  (c.Icon == NoticePanel::IconType::Error ? notice->m_errorIconSP : notice->m_offlineIconSP)
                      .Texture);
        EXPECT_EQ(notice->ActionID(), LeaderboardView::CT_ACTION_ID_RELOAD);
        EXPECT_TRUE(Leaderboards().m_listView->Items().empty());
        EXPECT_FALSE(Leaderboards().IsFooterShown());
        // The action is called directly, without a tap, and the count is read before the answer
        // can arrive.
        notice->OnActionButtonClicked();
        EXPECT_EQ(Leaderboards().PendingRequests(), 1) << "reload asks again";
        ASSERT_TRUE(Answered());
        // A failed answer is never kept. If it were, the next case would open on the cache and
        // send no request to its own body or port.
        EXPECT_TRUE(Leaderboards().CachedLeaderboards().empty());
        // Leaving the panel makes the next case open it anew, which starts a fresh request.
        Main().OpenPanel(NavPanel::Lifes, {});
    }
}

TEST_F(LeaderboardViewTest, TheTournamentPreviewShowsTenNonamesAtAThousandAndNoTimeLeft)
{
    OpenRankings();
    TapButton(Leaderboards().m_tournamentButton);
    ASSERT_TRUE(RunUntil([&] { return IsReady(StarTournamentPopup::CT_VIEW_ID); }, 3.0));
    auto* popup = dynamic_cast<StarTournamentPopup*>(View(StarTournamentPopup::CT_VIEW_ID));
    // The timer shows zero days, hours and minutes, put through the same localized format as a
    // running one would be.
    EXPECT_EQ(TextOf(popup->m_timerLabel), Engine::Format(UIText::Localize("time.DHM.format"), 0, 0, 0));
    const auto& cells = popup->m_membersListView->Cells();
    ASSERT_EQ(cells.size(), 10u);
    // The cells are in rank order, so index 0 has to show rank 1 and index 9 rank 10.
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        auto* cell = dynamic_cast<TournamentMemberListViewCell*>(cells[i]);
        EXPECT_EQ(TextOf(cell->m_rankLabel), std::to_string(i + 1));
        EXPECT_EQ(TextOf(cell->m_nameLabel), UIText::Localize("tournament.member.placeholder"));
        EXPECT_EQ(TextOf(cell->m_scoreLabel), "1000");
    }
    // The tier falls by one per rank from 6 and stops at 1: rank 1 gives 6, rank 5 gives 2, and
    // ranks 6 to 10 all give 1.
    const int tiers[] = {6, 5, 4, 3, 2, 1, 1, 1, 1, 1};
    for (int rank = 1; rank <= 10; ++rank)
        EXPECT_EQ(TournamentMemberListViewCell::GiftTierOf(rank), tiers[rank - 1]) << rank;
    auto* first = dynamic_cast<TournamentMemberListViewCell*>(cells[0]);
    // Ties the mapping to what is drawn: rank 1 has tier 6, so the first cell must show the tier 6
    // sprite.
    EXPECT_EQ(first->m_giftImage->GetSprite().Texture, first->m_giftTier6SP.Texture);
}

} // namespace
