#pragma once

#include "Engine/Platform/ReviewClient.hpp"

namespace Engine::Platform
{

// The review on a desktop, which has no store review sheet: the game's review page in the browser.
// Without a page (the settings name none by default), or with one that is not an http or https
// address, every request answers that the review is unavailable: nothing pretends to have worked.
class ReviewPage final : public ReviewClient
{
public:
    explicit ReviewPage(std::string url) : m_url(std::move(url)) {}

    void RequestReview(RequestCallback onComplete) override;
    // Opens the page; `launched` tells whether the browser took it.
    void LaunchReviewFlow(const ReviewRequest& request, FlowCallback onComplete) override;

    const std::string& Url() const { return m_url; }

private:
    std::string m_url;
};

} // namespace Engine::Platform
