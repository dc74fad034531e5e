#pragma once

#include "Engine/Core/Event.hpp"
#include "Framework/UI/BasePopupView.hpp"
#include "Framework/UI/UIManager.hpp"

#include <vector>

namespace Engine::UI
{
class Button;
class Text;
} // namespace Engine::UI
namespace SW::UI
{
class CurrencyCounter;
class LifeCounter;
} // namespace SW::UI

namespace SW::Controllers::Views
{

// Offered when the player has no life left: all lives back for coins, and the wait for the next.
// Opened with true from a lost level's retry, false from the home screen.
class OutOfLifePopup : public Norva::UI::BasePopupView
{
public:
    static constexpr const char* CT_VIEW_ID = "p_outoflife";
    // Opened with whether the player comes from a lost level's retry.
    static constexpr Norva::UI::ViewKey<bool> CT_VIEW{CT_VIEW_ID};
    static constexpr int CT_REFILL_PRICE = 100;

    Engine::UI::Text* m_refillQualifier = nullptr;
    Engine::UI::Text* m_freeLifesQualifier = nullptr;
    Engine::UI::Button* m_freeLifesButton = nullptr;
    Engine::UI::Button* m_refillButton = nullptr;
    Engine::UI::Button* m_closeButton = nullptr;
    SW::UI::CurrencyCounter* m_coinsCounter = nullptr;
    SW::UI::LifeCounter* m_lifeCounter = nullptr;
    bool m_fromGame = false;
    int m_refillPrice = CT_REFILL_PRICE;

    OutOfLifePopup() { m_viewId = CT_VIEW_ID; }

    bool ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback) override;
    void OnRefillButtonClicked();

    static OutOfLifePopup* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
