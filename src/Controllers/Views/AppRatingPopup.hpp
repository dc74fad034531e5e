#pragma once

#include "Appendix/PlayerRating.hpp"
#include "Engine/Core/Event.hpp"
#include "Framework/UI/BasePopupView.hpp"

#include <string>
#include <vector>

namespace Engine::UI
{
class Button;
} // namespace Engine::UI
namespace Norva::Features::Reviews
{
class AppReviewManager;
}

namespace SW::Controllers::Views
{

// "p_apprating": asked once, after a level result, whether the player enjoys the game. Any answer
// (like, dislike, or the close button's "none") is stored as the player's rating, reported as
// "app_rating_<answer>" and marks the prompt as shown. Only a like goes on to the platform's review,
// and only when the review request asked for on opening was granted.
class AppRatingPopup : public Norva::UI::BasePopupView
{
public:
    static constexpr const char* CT_VIEW_ID = "p_apprating";

    Engine::UI::Button* m_likeButton = nullptr;
    Engine::UI::Button* m_dislikeButton = nullptr;
    Engine::UI::Button* m_closeButton = nullptr;
    // The scene's review flow (set in the scene).
    Norva::Features::Reviews::AppReviewManager* m_appReviewManager = nullptr;

    AppRatingPopup() { m_viewId = CT_VIEW_ID; }

    bool ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback) override;
    void OnCloseButtonClicked() override;
    void OnLikeButtonClicked(bool _like);

    // Stores the answer as the player's last rating and reports it with the reached level and the
    // content version.
    static void SendRating(Appendix::Rating _rating);
    // "like", "dislike", "none" (and "unknown").
    static std::string RatingName(Appendix::Rating _rating);

    static AppRatingPopup* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Answer(Appendix::Rating _rating);

    std::vector<Engine::EventToken> m_tokens;
    bool m_answered = false;
};

} // namespace SW::Controllers::Views
