/*
 * Declares the node references, look settings and state behind one booster button. The public
 * pointers are filled by whoever builds the button, and the methods test them for null, so a
 * layout may leave parts out. Selection and lock are private flags changed through ToggleSelection
 * and ToggleAvailability, while the tweens and tokens keep running effects and subscriptions
 * reachable so they can be ended.
 */
#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Tween.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"
#include "Models/Game/Booster.hpp"

namespace SW::UI
{

// One booster of the pre-level choice: its picture, stock, chosen mark, infinite badge, lock, plus sign.
// Clicks are handled by the BoosterFragment that holds it.
class BoosterButton : public Engine::Component
{
public:
    Engine::Node* m_chip = nullptr;
    Engine::UI::Text* m_chipLabel = nullptr;
    Engine::UI::Button* m_button = nullptr;
    Engine::UI::Image* m_background = nullptr;
    Engine::UI::CanvasGroup* m_group = nullptr;
    Engine::Node* m_icon = nullptr;
    Engine::Node* m_additionalIcon = nullptr;
    Engine::UI::Image* m_additionalIconImage = nullptr;
    Engine::Node* m_infiniteChip = nullptr;
    Engine::Node* m_lockPanel = nullptr;
    Engine::Node* m_unlockPanel = nullptr;
    Engine::UI::Text* m_lockLabel = nullptr;
    // Landing point for particles; the button's own node is used when null.
    Engine::Node* m_particleReceiver = nullptr;
    Engine::Node* m_unmaskTarget = nullptr;
    Engine::Node* m_shiny = nullptr;
    Engine::Node* m_vfx = nullptr;
    Models::Game::Booster m_booster = Models::Game::Booster::A;
    // When false, Start and balance events don't redraw; ToggleSelection and direct Refresh calls
    // still do.
    bool m_autoRefresh = true;
    // The corner icon's two faces (a plus sign and a check mark) and the two backgrounds.
    Engine::UI::Sprite m_purchaseIconSP;
    Engine::UI::Sprite m_selectionIconSP;
    Engine::Color m_normalBackgroundSP{0.99f, 0.96f, 0.92f, 1.0f};
    Engine::Color m_selectionBackgroundSP{0.36f, 0.78f, 0.36f, 1.0f};

    bool Interactable() const;
    void SetInteractable(bool interactable);
    void Refresh();
    // minLevel is only printed on the lock label; available alone decides the lock.
    void ToggleAvailability(bool available, int minLevel);
    void ToggleSelection(bool selected, bool vfx);
    void AnimateHighlight(float duration);
    Engine::Vector3 ParticleReceiverPosition() const;
    Engine::Node* UnmaskTarget() const { return m_unmaskTarget; }

    bool IsSelected() const { return m_selected; }
    bool IsLocked() const { return m_locked; }
    bool ShowsPlus() const;
    bool ShowsInfiniteBadge() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClicked();
    void PlayVfx();

    bool m_selected = false;
    bool m_locked = false;
    // Which face Refresh last gave the corner icon; ShowsPlus also needs the icon to be active.
    bool m_showsPlus = false;
    Engine::Tween m_highlightTween;
    Engine::Tween m_lockShake;
    Engine::Tween m_vfxTween;
    Engine::EventToken m_clickToken;
    Engine::EventToken m_balanceToken;
};

} // namespace SW::UI
