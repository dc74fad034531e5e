/*
 * Declares a popup view that offers one perk, either a Joker or a Booster, held in a variant that
 * starts out empty. The type of the perk selects the RefreshUI overload, and Perk() gives read
 * access to what is held. The widget pointers start as null, so nothing may use them before they
 * are set.
 */
#pragma once

#include "Engine/Core/Event.hpp"
#include "Framework/UI/BasePopupView.hpp"

#include <variant>

namespace Engine::UI
{
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Engine::UI
#include "Models/Game/Booster.hpp"
#include "Models/Game/Joker.hpp"

namespace SW::Controllers::Views
{

// "p_perkbuy": a pack of three jokers or boosters for coins. Opened with a Joker or a Booster.
class PerkBuyPopup : public Norva::UI::BasePopupView
{
public:
    static constexpr const char* CT_VIEW_ID = "p_perkbuy";
    static constexpr int CT_PACK_SIZE = 3;

    // After every closing, bought or not.
    static inline Engine::Event<> OnPopupClosed;

    Engine::UI::Image* m_icon = nullptr;
    Engine::UI::Text* m_titleLabel = nullptr;
    Engine::UI::Text* m_coinsCounter = nullptr;
    Engine::UI::Text* m_counterLabel = nullptr;
    Engine::UI::Text* m_descriptionLabel = nullptr;
    Engine::UI::Text* m_actionButtonQualifierLabel = nullptr;
    Engine::UI::Button* m_actionButton = nullptr;
    Engine::UI::Button* m_closeButton = nullptr;

    // The id belongs to the base class, so it is assigned in the body; an initializer list cannot
    // name an inherited member.
    PerkBuyPopup() { m_viewId = CT_VIEW_ID; }

    bool ShouldOpen(const std::any& parameters, std::function<void()>& onOpenCallback) override;
    void RefreshUI(Models::Game::Booster booster);
    void RefreshUI(Models::Game::Joker joker);
    void OnCloseButtonClicked() override;
    void OnActionButtonClicked() override;

    // Test which alternative is held first: std::get for the other one throws
    // std::bad_variant_access, and before a perk is set the variant holds std::monostate.
    const std::variant<std::monostate, Models::Game::Joker, Models::Game::Booster>& Perk() const
    {
        return m_perk;
    }

    static PerkBuyPopup* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshCoins();

    std::variant<std::monostate, Models::Game::Joker, Models::Game::Booster> m_perk;
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
