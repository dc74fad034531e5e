/*
 * Shows or hides a slot's warning layer and sets its opacity, clamped between 0 and 1.
 */
#include "UI/StorageSlot.hpp"

#include "Engine/Scene/Node.hpp"

#include <algorithm>

namespace SW::UI
{

void StorageSlot::SetWarningRatio(float ratio)
{
    if (m_warningGroup == nullptr)
        return;
    m_warningGroup->GetNode()->SetActive(ratio > 0.0f);
    m_warningGroup->Alpha = std::clamp(ratio, 0.0f, 1.0f);
}

} // namespace SW::UI
