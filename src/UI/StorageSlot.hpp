#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/UI/CanvasGroup.hpp"

namespace SW::UI
{

// One place of the storage bar: a frame the collected item flies into, with its own red layer.
class StorageSlot : public Engine::Component
{
public:
    Engine::UI::CanvasGroup* m_warningGroup = nullptr;

    // The red layer shows exactly when ratio > 0, with that opacity.
    void SetWarningRatio(float ratio);
    void Clear() { SetWarningRatio(0.0f); }
};

} // namespace SW::UI
