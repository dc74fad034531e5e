/*
 * Declares a badge component whose parts are wired from outside through public pointers; the
 * methods skip parts left null, and a token keeps the reachability subscription while the badge is
 * enabled.
 */
#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/UI/Sprite.hpp"

#include <optional>
#include <string>

namespace Engine::UI
{
class CanvasGroup;
class Image;
class Text;
} // namespace Engine::UI

namespace SW::UI
{

// A home-screen badge (a feature's button with its title) that dims itself while offline.
class ActionBadge : public Engine::Component
{
public:
    Engine::UI::Image* m_icon = nullptr;
    Engine::UI::Image* m_buttonBackground = nullptr;
    Engine::UI::CanvasGroup* m_canvasGroup = nullptr;
    Engine::Node* m_offlineOverlay = nullptr;
    Engine::UI::Text* m_titleLabel = nullptr;
    // While false, reachability changes are ignored; ToggleOffline still works when called
    // directly.
    bool m_offlineCheck = false;

    void Setup(const std::string& title);
    void ToggleButtonBackground(bool enable, std::optional<Engine::UI::Sprite> picture = std::nullopt);
    void ToggleOffline(bool enable);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::EventToken m_reachabilityToken;
};

} // namespace SW::UI
