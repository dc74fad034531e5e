/*
 * Runs a two-step exchange with the platform's review client: one routine fetches a review
 * request, a second launches the review with it. m_playReviewInfo carries the request from the
 * first to the second, and both share m_requestRoutine, so starting either stops the other. Each
 * routine waits on an answer object that the client's callback fills in through a weak pointer.
 */
#include "Features/Reviews/AppReviewManager.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/ReviewPage.hpp"
#include "Engine/Platform/Settings.hpp"

namespace Norva::Features::Reviews
{

namespace
{
constexpr std::string_view kTag = "[Reviews]";

// A callback's answer, kept apart from the routine: a stopped routine leaves it to the callback alone.
template <typename T> struct Answer
{
    // Callbacks set this last, since the wait looks at nothing else before Value and Error are
    // read.
    bool Done = false;
    T Value{};
    std::string Error;
};
} // namespace

void AppReviewManager::SetReviewClient(std::shared_ptr<Engine::Platform::ReviewClient> client)
{
    m_requestRoutine.Stop();
    m_reviewManager = std::move(client);
}

Engine::Platform::ReviewClient& AppReviewManager::Client()
{
    // The default client is built on first use and then kept, with the review address read at that
    // moment.
    if (!m_reviewManager)
        m_reviewManager =
            std::make_shared<Engine::Platform::ReviewPage>(Engine::Settings::Current().ReviewUrl);
    return *m_reviewManager;
}

void AppReviewManager::PreloadReview()
{
    m_requestRoutine.Stop();
    m_requestRoutine = StartRoutine(RequestReviewRoutine());
}

void AppReviewManager::DisplayReviewEventually()
{
    // Stopping comes before the check, so a request still unanswered is given up and only one
    // prepared earlier can be shown.
    m_requestRoutine.Stop();
    if (!m_playReviewInfo)
    {
        Engine::Log::Info(kTag, "no review request was prepared: no review");
        return;
    }
    m_requestRoutine = StartRoutine(LaunchReviewRoutine(*m_playReviewInfo));
}

Engine::Routine AppReviewManager::RequestReviewRoutine()
{
    using Request = std::optional<Engine::Platform::ReviewClient::ReviewRequest>;
    auto answer = std::make_shared<Answer<Request>>();
    std::weak_ptr<Answer<Request>> weak = answer;
    Client().RequestReview(
        [weak](Request request, const std::string& error)
        {
            if (auto a = weak.lock())
            {
                a->Value = std::move(request);
                a->Error = error;
                a->Done = true;
            }
        });
    // The frame owns the answer; the wait only looks at it.
    const Answer<Request>* pending = answer.get();
    // The client may answer inside RequestReview itself; the routine then goes on without waiting.
    if (!pending->Done)
        co_await Engine::Until([pending]() { return pending->Done; });
    m_playReviewInfo = std::move(answer->Value);
    if (!m_playReviewInfo)
        Engine::Log::Info(kTag, Engine::Format("the review is unavailable: {0}", answer->Error));
}

Engine::Routine AppReviewManager::LaunchReviewRoutine(Engine::Platform::ReviewClient::ReviewRequest request)
{
    auto answer = std::make_shared<Answer<bool>>();
    std::weak_ptr<Answer<bool>> weak = answer;
    Client().LaunchReviewFlow(request,
                              [weak](bool launched)
                              {
                                  if (auto a = weak.lock())
                                  {
                                      a->Value = launched;
                                      a->Done = true;
                                  }
                              });
    const Answer<bool>* pending = answer.get();
    if (!pending->Done)
        co_await Engine::Until([pending]() { return pending->Done; });
    // A request serves one review.
    m_playReviewInfo.reset();
    // The request is gone after a failed launch too, so another try needs PreloadReview first.
    if (!answer->Value)
        Engine::Log::Warning(kTag, "the review could not be shown");
}

} // namespace Norva::Features::Reviews
