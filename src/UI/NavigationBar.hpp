#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Tween.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI
{
class CanvasGroup;
class RectTransform;
} // namespace Engine::UI

namespace SW::UI
{

class NavigationBarButton;

// The bar at the bottom of the main view: a highlight that slides to the selected button, which
// widens and shows its caption while the others shrink to their icons.
class NavigationBar : public Engine::Component
{
public:
    // The selected button's width (canvas units); the others share the rest.
    static constexpr float CT_SELECTED_WIDTH = 360.0f;

    Engine::UI::RectTransform* m_selector = nullptr;
    Engine::UI::RectTransform* m_container = nullptr;
    std::vector<Engine::UI::CanvasGroup*> m_separators;
    std::vector<NavigationBarButton*> m_buttons;
    float m_slideCursor = 0.5f;
    float m_selectorMargin = 9.0f;

    // Raised with the button's index when one is tapped.
    Engine::Event<int> OnItemClicked;

    void SelectItem(int _index);
    void UpdateCursor(float _cursor);
    float SlideCursor() const { return m_slideCursor; }
    bool IsSliding() const { return m_slideTween.IsPlaying(); }

    struct Entry
    {
        std::string Name;
        std::string_view Icon;
        std::string CaptionKey;
    };
    // A bar filling `parent` with one button per entry.
    static NavigationBar* Create(Engine::Node* parent, const std::vector<Entry>& entries);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    Engine::Tween m_slideTween;
    float m_internalSlideCursor = -1.0f;
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::UI
