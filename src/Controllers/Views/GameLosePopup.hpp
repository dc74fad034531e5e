/*
 * Declares the popup for a lost level, with its three steps, its widgets and the events that
 * report the player's decision. An opening starts with ShouldOpen, which needs a GameResult, and
 * from then on the two click handlers drive the steps. CurrentState and Price let other code, such
 * as the autoplay, read where the popup stands before it taps.
 */
#pragma once

#include "Engine/Core/Event.hpp"
#include "Framework/UI/BasePopupView.hpp"

#include <optional>

namespace Engine::UI
{
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Engine::UI
#include "Models/Game/Catchup.hpp"
#include "Models/Game/GameParams.hpp"
#include "Models/Game/GameResult.hpp"

namespace SW::UI
{
class BoosterFragment;
}

namespace SW::Controllers::Views
{

// "p_gamelose": a paid catch-up first, then what the player loses, then a replay with boosters.
class GameLosePopup : public Norva::UI::BasePopupView
{
public:
    static constexpr const char* CT_VIEW_ID = "p_gamelose";
    static constexpr int CT_TIMEUP_EXTRA_SECONDS = 60;

    // The close button goes through these in order and never back; a new opening starts again at
    // CatchUp.
    enum class State
    {
        CatchUp = 0,
        Losses = 1,
        GameOver = 2,
    };

    // The events are static, so listeners can subscribe without having a popup instance.
    static inline Engine::Event<const Models::Game::GameResult&> OnExitRequested;
    static inline Engine::Event<Models::Game::Catchup> OnCatchupRequested;
    static inline Engine::Event<const Models::Game::GameResult&, const Models::Game::GameParams&>
        OnReplayRequested;

    // The widget pointers are null until Build sets them; they point into the node tree and are
    // not deleted by this class.
    Engine::UI::Text* m_titleLabel = nullptr;
    Engine::UI::Button* m_actionButton = nullptr;
    Engine::UI::Text* m_actionButtonLabel = nullptr;
    Engine::Node* m_lossesDisclaimer = nullptr;
    Engine::UI::RectTransform* m_popupLayout = nullptr;
    Engine::Node* m_actionButtonQualifier = nullptr;
    Engine::UI::Text* m_actionButtonQualifierLabel = nullptr;
    Engine::Node* m_lossesFragment = nullptr;
    SW::UI::BoosterFragment* m_boostersFragment = nullptr;
    Engine::Node* m_catchupTimeupFragment = nullptr;
    Engine::UI::Text* m_catchupTimeupLabel = nullptr;
    Engine::Node* m_catchupFullStorageFragment = nullptr;
    Engine::UI::Text* m_catchupFullStorageLabel = nullptr;
    Engine::UI::Image* m_crownImage = nullptr;
    Engine::Node* m_crownFragment = nullptr;
    Engine::Node* m_starsFragment = nullptr;
    Engine::UI::Text* m_starsLabel = nullptr;
    Engine::Node* m_specialCountersFragment = nullptr;
    Engine::UI::Button* m_closeButton = nullptr;

    GameLosePopup() { m_viewId = CT_VIEW_ID; }

    bool ShouldOpen(const std::any& parameters, std::function<void()>& onOpenCallback) override;
    void OnActionButtonClicked() override;
    void OnCloseButtonClicked() override;

    // 100 after a time-up; after a full bar 100, 150, 200 and then 200 by the full-bar catch-ups used.
    static int CatchupPrice(const Models::Game::GameResult& results);
    State CurrentState() const { return m_currentState; }
    // Coins for the catch-up on offer, 0 before the first opening.
    int Price() const { return m_catchupPrice; }
    float LayoutTopPadding() const { return m_layoutTopPadding; }

    static GameLosePopup* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshUI(State state);
    bool IsTimeUp() const;

    int m_catchupPrice = 0;
    State m_currentState = State::CatchUp;
    // Empty until ShouldOpen accepts a result; both click handlers do nothing more than the click
    // feedback while it is.
    std::optional<Models::Game::GameResult> m_results;
    float m_layoutTopPadding = 70.0f;
    // Click subscriptions, held only between OnEnable and OnDisable.
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
