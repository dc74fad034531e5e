#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Engine::Platform
{

// The platform's in-app review, in its two steps: a review request, handed out by the platform when
// a review may be asked for, and the review flow launched with it. Answers may come in a later
// frame; each callback runs once, on the main thread.
class ReviewClient
{
public:
    // What the platform handed out; the game keeps it and gives it back, nothing more.
    struct ReviewRequest
    {
        std::string Token;
    };
    using RequestCallback =
        std::function<void(std::optional<ReviewRequest> request, const std::string& error)>;
    using FlowCallback = std::function<void(bool launched)>;

    virtual ~ReviewClient() = default;
    // A request, or none with the reason.
    virtual void RequestReview(RequestCallback onComplete) = 0;
    // Launches the review with `request`; `launched` is false when it could not be shown.
    virtual void LaunchReviewFlow(const ReviewRequest& request, FlowCallback onComplete) = 0;
};

} // namespace Engine::Platform
