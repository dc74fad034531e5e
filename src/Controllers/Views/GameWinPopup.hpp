/*
 * Declares a popup that accepts a GameResult on opening, keeps its own copy and uses it for the
 * vote report and for the main view. Build assigns the public widget pointers, and the methods
 * skip those that are null.
 */
#pragma once

#include "Framework/UI/BasePopupView.hpp"

#include <optional>

namespace Engine::UI
{
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Engine::UI
#include "Models/Game/GameResult.hpp"

namespace SW::UI
{
class LevelRatingPanel;
}

namespace SW::Controllers::Views
{

// "p_gamewin": the stars and special items of a won level, a like/dislike rating, and the way on.
class GameWinPopup : public Norva::UI::BasePopupView
{
public:
    static constexpr const char* CT_VIEW_ID = "p_gamewin";

    // Build points this at the panel behind the special item counters, and it is shown only when
    // there are such items.
    Engine::Node* m_starsBackground = nullptr;
    Engine::UI::Text* m_starsLabel = nullptr;
    SW::UI::LevelRatingPanel* m_levelRatingPanel = nullptr;
    Engine::Node* m_specialCountersFragment = nullptr;
    Engine::UI::Button* m_actionButton = nullptr;
    Engine::UI::Button* m_likeButton = nullptr;
    Engine::UI::Button* m_dislikeButton = nullptr;

    GameWinPopup() { m_viewId = CT_VIEW_ID; }

    bool ShouldOpen(const std::any& parameters, std::function<void()>& onOpenCallback) override;
    void OnActionButtonClicked() override;
    void OnLikeButtonClicked(bool like);
    const std::optional<Models::Game::GameResult>& Results() const { return m_results; }

    static GameWinPopup* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Empty until ShouldOpen first accepts a result; a refused opening leaves the previous one in
    // place.
    std::optional<Models::Game::GameResult> m_results;
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
