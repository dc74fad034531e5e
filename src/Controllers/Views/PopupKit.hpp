#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Text.hpp"
#include "Framework/UI/BasePopupView.hpp"

#include <string>

namespace SW::Controllers::Views
{

// The common frame of the level popups: a dimmed backdrop, a rounded panel with a ribbon title and a
// round close button, and big pill buttons. Sizes are on the 1080x1920 reference canvas.
class PopupKit
{
public:
    struct Frame
    {
        Engine::Node* Root = nullptr;      // the view's node, stretched over the safe area
        Engine::Node* Overlay = nullptr;   // the backdrop (tap target)
        Engine::Node* Container = nullptr; // the panel
        Engine::Node* Content = nullptr;   // the panel's inner area below the title
        Engine::UI::Text* Title = nullptr;
        Engine::UI::Button* CloseButton = nullptr;
    };

    // A view node under `parent` with a backdrop and a panel of `panelSize`.
    static Frame BuildFrame(Engine::Node* parent, const std::string& name, Engine::Vector2 panelSize,
                            bool withCloseButton = true);
    // A pill button centred at `position` (anchored at the bottom centre of `parent`).
    static Engine::UI::Button* PillButton(Engine::Node* parent, const std::string& name,
                                          const std::string& label, Engine::Color color,
                                          Engine::Vector2 position, Engine::Vector2 size = {560, 150});
    // Hands the frame to its popup: backdrop and panel, and the backdrop's tap. The popup binds its
    // own close and action buttons.
    static void Attach(Norva::UI::BasePopupView& popup, const Frame& frame, Engine::UI::Button* actionButton);
    // Turns `node` into a rounded chip of a coin and an amount (a price, the coin balance); the
    // amount's label, right of the coin.
    static Engine::UI::Text* CoinChip(Engine::Node* node, Engine::Color color, float fontSize);
    // The label of a button made by PillButton.
    static Engine::UI::Text* ButtonLabel(Engine::UI::Button* button);
};

} // namespace SW::Controllers::Views
