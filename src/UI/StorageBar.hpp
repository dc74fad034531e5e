#pragma once

#include "Engine/Core/Vector.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Tween.hpp"
#include "Engine/UI/CanvasGroup.hpp"

#include <vector>

namespace SW::UI
{

class ComboBar;
class StorageSlot;

// The bar of slots collected items fly into: 7 ordinary slots, 3 extra ones shown with the extra
// storage, and a red warning layer that pulses while the bar is close to full.
class StorageBar : public Engine::Component
{
public:
    ComboBar* m_comboBar = nullptr;
    std::vector<StorageSlot*> m_slots;
    std::vector<StorageSlot*> m_extraSlots;
    Engine::Node* m_extraContainer = nullptr;
    Engine::UI::CanvasGroup* m_warningGroup = nullptr;
    Engine::UI::CanvasGroup* m_extraWarningGroup = nullptr;
    Engine::Node* m_particleReceiver = nullptr;

    void Setup(bool extraStorage);
    // The ordinary slots, then the extra ones when the extra storage is on: an item's storage index.
    std::vector<StorageSlot*> ActiveSlots() const;
    bool ExtraStorageAvailable() const { return m_extraStorage; }
    Engine::Vector3 ParticleReceiverPosition() const;
    void Clear() { ToggleWarning(false, false, 0.2f); }

    void ToggleWarning(bool enable, bool animated, float duration);
    void SetWarningRatio(float ratio);
    float WarningRatio() const { return m_warningRatio; }
    bool IsWarningPulsing() const { return m_warningPulsing && m_warningTween.IsActive(); }

protected:
    void OnDisable() override;

private:
    bool m_extraStorage = false;
    float m_warningRatio = 0.0f;
    Engine::Tween m_warningTween;
    bool m_warningPulsing = false;
};

} // namespace SW::UI
