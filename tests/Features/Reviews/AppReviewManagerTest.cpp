/*
 * Plays the review flow frame by frame: PreloadReview asks for a request, a Step lets the answer
 * arrive, DisplayReviewEventually uses it up, and another Step lets the result show. The first
 * three tests run against the configured review page and read what reached the opener script; the
 * last puts in a client whose answers the test times itself.
 */
#include "Features/Reviews/AppReviewManager.hpp"

#include "Appendix/OpenerScript.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/Browser.hpp"
#include "Engine/Platform/ReviewPage.hpp"
#include "Engine/Platform/Settings.hpp"
#include "Engine/Scene/SceneManager.hpp"

#include <gtest/gtest.h>

using Engine::Platform::ReviewClient;
using Norva::Features::Reviews::AppReviewManager;

namespace
{

// A platform whose answers come when the test gives them, as a store's review service answers in a
// later frame.
class LateReviewClient final : public ReviewClient
{
public:
    // The answer is only stored, and a new request overwrites one still pending.
    void RequestReview(RequestCallback onComplete) override { PendingRequest = std::move(onComplete); }
    void LaunchReviewFlow(const ReviewRequest& request, FlowCallback onComplete) override
    {
        Launched.push_back(request.Token);
        // The flow succeeds at once, within the call; the recorded token tells which request was
        // launched.
        onComplete(true);
    }
    RequestCallback PendingRequest;
    std::vector<std::string> Launched;
};

class AppReviewManagerTest : public ::testing::Test
{
protected:
    AppReviewManager* Manager(const std::string& reviewUrl)
    {
        Engine::Settings settings;
        settings.ReviewUrl = reviewUrl;
        // Assigning alone would build the new object while the old one still lives, and the old
        // one's destructor would then put earlier settings over the new ones.
        m_settings.reset(); // gives back the settings before it first
        m_settings = std::make_unique<Engine::ScopedSettings>(settings);
        return Engine::SceneManager::ActiveScene()->CreateNode("reviews")->AddComponent<AppReviewManager>();
    }

    TumbleTest::OpenerScript m_opener;
    Engine::App m_app;
    // Declared last, so the settings are given back before the app and the opener go away.
    std::unique_ptr<Engine::ScopedSettings> m_settings;
};

} // namespace

TEST_F(AppReviewManagerTest, WithoutAReviewPageTheReviewIsUnavailableAndNothingOpens)
{
    struct Case
    {
        const char* Url;
        const char* Reason;
    };
    const Case cases[] = {
        {"", "the review is unavailable: no review page is set"},
        {"file:///home/player/review.html",
         "the review is unavailable: the review page is not an http or https"},
    };
    for (const Case& c : cases)
    {
        // A capture for each row, so a message from the first URL cannot satisfy the second.
        Engine::Log::Capture capture;
        AppReviewManager* reviews = Manager(c.Url);
        reviews->PreloadReview();
        m_app.Step();
        EXPECT_FALSE(reviews->HasPreparedReview()) << c.Url;
        EXPECT_TRUE(capture.Contains(c.Reason)) << c.Url;
        reviews->DisplayReviewEventually();
        m_app.Step();
        EXPECT_TRUE(capture.Contains("no review request was prepared")) << c.Url;
        EXPECT_EQ(m_opener.Opened(std::chrono::milliseconds(100)), "") << c.Url;
    }
}

TEST_F(AppReviewManagerTest, APreparedReviewOpensTheReviewPageOnce)
{
    AppReviewManager* reviews = Manager("https://tumble.example/review");
    reviews->PreloadReview();
    m_app.Step();
    ASSERT_TRUE(reviews->HasPreparedReview());
    reviews->DisplayReviewEventually();
    m_app.Step();
    EXPECT_EQ(m_opener.Opened(), "https://tumble.example/review");
    EXPECT_FALSE(reviews->HasPreparedReview()) << "a request serves one review";

    // Forgets the first opening, so the empty result below speaks for the second display alone.
    m_opener.Clear();
    reviews->DisplayReviewEventually();
    m_app.Step();
    EXPECT_EQ(m_opener.Opened(std::chrono::milliseconds(100)), "");
}

TEST_F(AppReviewManagerTest, APageTheBrowserCannotOpenIsReportedAndDropped)
{
    AppReviewManager* reviews = Manager("https://tumble.example/review");
    reviews->PreloadReview();
    m_app.Step();
    // Swapped only once the request is prepared, so the failure falls on showing the review. The
    // request is used up all the same.
    Engine::Platform::Browser::SetOpener("/no/such/opener");
    Engine::Log::Capture capture;
    reviews->DisplayReviewEventually();
    m_app.Step();
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "the review could not be shown"), 1u);
    EXPECT_FALSE(reviews->HasPreparedReview());
}

// The player answers before the platform has: the review is not shown, and the late answer is not
// kept for a later one.
TEST_F(AppReviewManagerTest, AReviewIsShownOnlyWhenItsRequestWasPreparedInTime)
{
    // The empty URL does not matter here, since the client set below answers instead.
    AppReviewManager* reviews = Manager("");
    auto client = std::make_shared<LateReviewClient>();
    reviews->SetReviewClient(client);

    reviews->PreloadReview();
    m_app.Step();
    EXPECT_TRUE(reviews->IsRequestRunning());
    // Taken out of the client so that it can still be called after the manager has given up
    // waiting.
    ReviewClient::RequestCallback late = std::move(client->PendingRequest);
    reviews->DisplayReviewEventually();
    // Giving up takes effect inside the display call, before any Step.
    EXPECT_FALSE(reviews->IsRequestRunning());
    late(ReviewClient::ReviewRequest{"late"}, "");
    m_app.Step();
    EXPECT_FALSE(reviews->HasPreparedReview());
    EXPECT_TRUE(client->Launched.empty());

    // In time: a new request replaces nothing until it is answered, then the review launches with it.
    reviews->PreloadReview();
    // No Step comes before this, so it relies on PreloadReview asking the client within the call.
    client->PendingRequest(ReviewClient::ReviewRequest{"in-time"}, "");
    m_app.Step();
    ASSERT_TRUE(reviews->HasPreparedReview());
    reviews->DisplayReviewEventually();
    m_app.Step();
    // Comparing the whole list also shows that the "late" token was never launched.
    EXPECT_EQ(client->Launched, std::vector<std::string>{"in-time"});

    // A refused request leaves none.
    reviews->PreloadReview();
    // No request plus a reason is how a client refuses. The earlier request is already spent, so
    // nothing may remain prepared.
    client->PendingRequest(std::nullopt, "quota reached");
    m_app.Step();
    EXPECT_FALSE(reviews->HasPreparedReview());
}
