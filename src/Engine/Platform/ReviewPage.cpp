#include "Engine/Platform/ReviewPage.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/Browser.hpp"

namespace Engine::Platform
{

void ReviewPage::RequestReview(RequestCallback onComplete)
{
    if (m_url.empty())
    {
        onComplete(std::nullopt, "no review page is set");
        return;
    }
    if (!Browser::IsAllowedUrl(m_url))
    {
        // A setting gone wrong, unlike a page never set.
        Log::Warning("[Platform]",
                     "the review page is not an http or https address: the review is unavailable");
        onComplete(std::nullopt, "the review page is not an http or https address");
        return;
    }
    onComplete(ReviewRequest{m_url}, "");
}

void ReviewPage::LaunchReviewFlow(const ReviewRequest& request, FlowCallback onComplete)
{
    // Only a request this page handed out opens anything.
    const bool launched = !m_url.empty() && request.Token == m_url && Browser::OpenUrl(m_url);
    onComplete(launched);
}

} // namespace Engine::Platform
