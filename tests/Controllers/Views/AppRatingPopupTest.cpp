// The rating prompt on the program's own scene: when the home screen opens it, what each answer
// stores and reports, and when the review follows.
#include "Controllers/Views/AppRatingPopup.hpp"

#include "Appendix/OpenerScript.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Controllers/Views/GameAnalytics.hpp"
#include "Controllers/Views/GameViewFixture.hpp"
#include "Controllers/Views/HomeView.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Engine/Platform/Settings.hpp"
#include "Features/Reviews/AppReviewManager.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"
#include "Models/Game/GameResult.hpp"
#include "Storage/PrefStorage.hpp"

#include <gtest/gtest.h>

namespace
{
using namespace SW::Controllers::Views;
using SW::Appendix::Player;
using SW::Appendix::Rating;
using SW::Appendix::Timeline;

// The last test compares the address the opener received with this whole string, so the page has
// to reach it unchanged.
constexpr const char* kReviewPage = "https://tumble.example/review";

// Gives the tests two ways to the popup: ShowResult goes through the main view and leaves the
// decision to the home screen, while OpenPrompt opens it directly, whatever level is reached. The
// helpers return void because gtest's ASSERT macros can only be used in functions that return
// nothing.
class AppRatingPopupTest : public TumbleTest::GameViewFixture
{
protected:
    AppRatingPopup& Popup() { return *dynamic_cast<AppRatingPopup*>(View(AppRatingPopup::CT_VIEW_ID)); }
    MainView& Main() { return *dynamic_cast<MainView*>(View(MainView::CT_VIEW_ID)); }
    HomeView& Home() { return *dynamic_cast<HomeView*>(Main().Panel(NavPanel::Home)); }

    // The build settings' review page for the scene's review flow (none: the default).
    void UseReviewPage(const std::string& url)
    {
        Engine::Settings settings = Engine::Settings::Current();
        settings.ReviewUrl = url;
        // The old scope ends before the new one is built. With a plain assignment the new object
        // would be constructed first and the old one destroyed after it, so the two would overlap.
        // The settings were copied before this, so they carry over everything but the review page.
        m_settings.reset();
        m_settings = std::make_unique<Engine::ScopedSettings>(settings);
        // The flow takes the page when it first needs one.
        Popup().m_appReviewManager->SetReviewClient(nullptr);
    }

    // The home screen after a won level, as the game view hands it over (the main view closes first,
    // as it does for the level).
    void ShowResult()
    {
        if (View(MainView::CT_VIEW_ID)->IsOpened())
        {
            m_refs.UI->CloseCurrentView();
            ASSERT_TRUE(RunUntil([&] { return !View(MainView::CT_VIEW_ID)->IsOpened(); }, 3.0));
        }
        // The level is built from the same parameters that go into the result, so the two agree on
        // what was played.
        SW::Models::Game::GameParams params = Player::GetNextGameParams();
        std::optional<SW::Models::Game::Level> level;
        ASSERT_TRUE(SW::Models::Game::Level::TryCreateFallback(params, level));
        m_refs.UI->OpenView(
            MainView::CT_VIEW_ID,
            SW::Models::Game::GameResult{
                params, *level, {}, SW::Models::Game::GameplayStopReason::LevelSuccess, {}, {}});
        // Waiting only for the end would succeed at once, before the home screen has begun to
        // apply the result; hence first the start, then the end.
        ASSERT_TRUE(RunUntil([&] { return Home().IsApplyingResults(); }, 5.0));
        ASSERT_TRUE(RunUntil([&] { return !Home().IsApplyingResults(); }, 10.0));
        // Time for a prompt to appear. The checks that none is open would mean little if made in
        // the very frame the results finish.
        Run(0.5);
    }

    void OpenPrompt()
    {
        m_refs.UI->OpenViewAdditive(AppRatingPopup::CT_VIEW_ID);
        ASSERT_TRUE(RunUntil([&] { return IsReady(AppRatingPopup::CT_VIEW_ID); }, 3.0));
    }

    // Keeps the changed settings in force between calls, until the next UseReviewPage or the end
    // of the test.
    std::unique_ptr<Engine::ScopedSettings> m_settings;
};

// Three results in a row on one scene, at levels 14, 15 and 16, so what the second one records is
// still there for the third.
TEST_F(AppRatingPopupTest, TheHomeScreenAsksOnceAfterALevelResultFromTheThreshold)
{
    RaiseReachedLevel(14);
    // The weekly challenge's introduction, told after results too, has been read.
    Norva::Features::Metagameplay::WeeklyChallengeLedger::Sync();
    Norva::Features::Metagameplay::WeeklyChallengeLedger::MarkIntroductionAsDisplayed();
    ShowResult();
    EXPECT_FALSE(IsOpen(AppRatingPopup::CT_VIEW_ID)) << "below the remote-config threshold of 15";

    // The threshold itself counts: 14 stays silent and 15 asks.
    RaiseReachedLevel(15);
    ShowResult();
    ASSERT_TRUE(RunUntil([&] { return IsReady(AppRatingPopup::CT_VIEW_ID); }, 3.0));
    // Closing without a rating is enough to mark the prompt as shown.
    TapButton(Popup().m_closeButton);
    ASSERT_TRUE(RunUntil([&] { return !View(AppRatingPopup::CT_VIEW_ID)->IsOpened(); }, 3.0));
    EXPECT_TRUE(Timeline::HasTriggered(Timeline::Event::AppRating_PrePopup));

    // Level 16 passes the threshold, so only the recorded event can keep the prompt away here.
    RaiseReachedLevel(16);
    ShowResult();
    EXPECT_FALSE(IsOpen(AppRatingPopup::CT_VIEW_ID)) << "asked once";
}

TEST_F(AppRatingPopupTest, EachAnswerIsStoredReportedAndMarksThePrompt)
{
    RaiseReachedLevel(20);
    struct Case
    {
        // A pointer to member names the button without needing a popup; it is applied to the live
        // one at the moment of the tap.
        Engine::UI::Button* AppRatingPopup::*Button;
        Rating Expected;
        const char* Report;
    };
    const Case cases[] = {
        {&AppRatingPopup::m_likeButton, Rating::Like, "app_rating_like"},
        {&AppRatingPopup::m_dislikeButton, Rating::Dislike, "app_rating_dislike"},
        {&AppRatingPopup::m_closeButton, Rating::None, "app_rating_none"},
    };
    for (const Case& c : cases)
    {
        // Unknown differs from all three expected ratings, None included, so an answer that stores
        // nothing fails in every case.
        Player::SetAppRating(Rating::Unknown);
        Keel::Storage::PrefStorage::Delete(*Timeline::GetEventKey(Timeline::Event::AppRating_PrePopup));
        // Proves that deleting the key made the event due again. Otherwise the last check of the
        // pass could succeed on what the previous case left behind.
        ASSERT_TRUE(Timeline::MustTriggerEvent(Timeline::Event::AppRating_PrePopup));
        OpenPrompt();
        std::vector<SW::Controllers::Game::PerkUseReport> reports;
        // Subscribed once the popup is ready, so only reports from the answer are collected. The
        // token is declared after the vector its callback fills and is therefore destroyed before
        // it.
        auto token = GameAnalytics::OnReported.Subscribe(
            [&](const SW::Controllers::Game::PerkUseReport& report) { reports.push_back(report); });
        TapButton(Popup().*c.Button);
        // Two taps while it closes are one answer.
        TapButton(Popup().*c.Button);
        ASSERT_TRUE(RunUntil([&] { return !View(AppRatingPopup::CT_VIEW_ID)->IsOpened(); }, 3.0)) << c.Report;
        EXPECT_EQ(Player::GetAppRating(), c.Expected) << c.Report;
        // One report in spite of two taps. The assertion also ends the test before an empty vector
        // would be indexed below.
        ASSERT_EQ(reports.size(), 1u) << c.Report;
        EXPECT_EQ(reports[0].Name, c.Report);
        EXPECT_EQ(reports[0].Parameters["rank"], 20) << c.Report;
        EXPECT_EQ(reports[0].Parameters["version"], Player::GetContentVersion()) << c.Report;
        EXPECT_FALSE(Timeline::MustTriggerEvent(Timeline::Event::AppRating_PrePopup)) << c.Report;
    }
}

// The first three cases each lack one thing the last one has, either the like or the page, so
// neither is enough alone.
TEST_F(AppRatingPopupTest, OnlyALikeWithAPreparedRequestOpensTheReview)
{
    TumbleTest::OpenerScript opener;
    RaiseReachedLevel(20);
    struct Case
    {
        const char* Name;
        std::string Page;
        Engine::UI::Button* AppRatingPopup::*Button;
        bool Reviewed;
    };
    const Case cases[] = {
        {"a dislike", kReviewPage, &AppRatingPopup::m_dislikeButton, false},
        {"closing", kReviewPage, &AppRatingPopup::m_closeButton, false},
        {"a like without a review page", "", &AppRatingPopup::m_likeButton, false},
        {"a like", kReviewPage, &AppRatingPopup::m_likeButton, true},
    };
    for (const Case& c : cases)
    {
        opener.Clear();
        // The page is set before the popup opens, because the request is expected to be prepared
        // by the time the popup is ready.
        UseReviewPage(c.Page);
        OpenPrompt();
        // Checked before the tap: a dislike and a close also have a request ready, so it is the
        // answer that holds the review back, not a missing request.
        EXPECT_EQ(Popup().m_appReviewManager->HasPreparedReview(), !c.Page.empty()) << c.Name;
        TapButton(Popup().*c.Button);
        ASSERT_TRUE(RunUntil([&] { return !View(AppRatingPopup::CT_VIEW_ID)->IsOpened(); }, 3.0)) << c.Name;
        Run(0.2);
        // The like expects an address and passes 3000 ms; the other three expect none and pass 300
        // ms.
        EXPECT_EQ(opener.Opened(std::chrono::milliseconds(c.Reviewed ? 3000 : 300)),
                  c.Reviewed ? kReviewPage : "")
            << c.Name;
        if (c.Reviewed)
        {
            EXPECT_FALSE(Popup().m_appReviewManager->HasPreparedReview()) << "a request serves one review";
        }
    }
}

} // namespace
