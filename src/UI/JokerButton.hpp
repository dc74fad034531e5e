#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Tween.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"
#include "Models/Game/Joker.hpp"

namespace SW::UI
{

// One joker under the storage bar: its picture and stock, a lock with the unlock level while the
// joker is closed, and a plus sign when the stock is empty. The game's reaction to a click is the game
// view's, which listens to m_button itself.
class JokerButton : public Engine::Component
{
public:
    Engine::UI::Button* m_button = nullptr;
    Engine::Node* m_chip = nullptr;
    Engine::UI::Text* m_chipLabel = nullptr;
    Engine::UI::CanvasGroup* m_group = nullptr;
    Engine::Node* m_addButton = nullptr;
    Engine::Node* m_lockPanel = nullptr;
    Engine::Node* m_unlockPanel = nullptr;
    Engine::Node* m_container = nullptr;
    Engine::UI::Image* m_icon = nullptr;
    Engine::UI::Text* m_lockLabel = nullptr;
    Engine::Node* m_particleReceiver = nullptr;
    Engine::Node* m_shiny = nullptr;
    Engine::Node* m_vfx = nullptr;
    Models::Game::Joker m_joker = Models::Game::Joker::A;
    bool m_autoRefresh = true;

    bool Interactable() const;
    void SetInteractable(bool interactable);
    void Refresh();
    void ToggleAvailability(bool available, int minLevel);
    void AnimateHighlight(float duration);
    Engine::Vector3 ParticleReceiverPosition() const;

    bool IsLocked() const { return m_locked; }
    int ShownStock() const { return m_shownStock; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClicked();
    void PlayVfx();

    bool m_locked = false;
    int m_shownStock = 0;
    Engine::Tween m_highlightTween;
    Engine::Tween m_lockShake;
    Engine::Tween m_vfxTween;
    Engine::EventToken m_clickToken;
    Engine::EventToken m_walletToken;
};

} // namespace SW::UI
