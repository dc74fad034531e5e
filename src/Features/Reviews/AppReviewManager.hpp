#pragma once

#include "Engine/Core/Routine.hpp"
#include "Engine/Platform/ReviewClient.hpp"
#include "Engine/Scene/Component.hpp"

#include <memory>
#include <optional>

namespace Norva::Features::Reviews
{

// The rating flow's review: asks the platform's review client for a review request ahead of time
// (when the rating prompt opens) and, after a "like", launches the review with it. Without a
// prepared request nothing is shown: a failed or refused request means no review, never a pretend
// one. One scene object.
//
//   reviews->PreloadReview();            // the prompt opened
//   reviews->DisplayReviewEventually();  // the player liked the game and the prompt has closed
//
// The client is the desktop's ReviewPage on the build settings' "review_url" unless one is set.
class AppReviewManager : public Engine::Component
{
public:
    void SetReviewClient(std::shared_ptr<Engine::Platform::ReviewClient> client);

    // Stops a running request and asks for a new one; its answer replaces the prepared request (none
    // on an error).
    void PreloadReview();
    // Stops a running request; with a prepared request, launches the review and drops the request
    // once the review has ended. Without one, nothing happens.
    void DisplayReviewEventually();

    bool HasPreparedReview() const { return m_playReviewInfo.has_value(); }
    bool IsRequestRunning() const { return m_requestRoutine.IsRunning(); }

private:
    Engine::Platform::ReviewClient& Client();
    Engine::Routine RequestReviewRoutine();
    Engine::Routine LaunchReviewRoutine(Engine::Platform::ReviewClient::ReviewRequest request);

    std::shared_ptr<Engine::Platform::ReviewClient> m_reviewManager;
    std::optional<Engine::Platform::ReviewClient::ReviewRequest> m_playReviewInfo;
    Engine::RoutineHandle m_requestRoutine;
};

} // namespace Norva::Features::Reviews
