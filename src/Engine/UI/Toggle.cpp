/*
 * Holds an on/off state and keeps its group and graphic in step with it: clicks and group changes
 * both lead through the same state, and the event comes last.
 */
#include "Engine/UI/Toggle.hpp"

#include "Engine/UI/ToggleGroup.hpp"
#include "Engine/UI/Widget.hpp"

namespace Engine::UI
{

void Toggle::SetIsOn(bool on, bool notify)
{
    if (m_isOn == on)
        return;
    // Stored before the group is told, so handlers of the toggles being switched off already read
    // this one as on.
    m_isOn = on;
    if (on && m_group != nullptr)
        m_group->NotifyToggleOn(this);
    RefreshGraphic();
    if (notify)
        OnValueChanged(on);
}

void Toggle::SetGroup(ToggleGroup* group)
{
    if (m_group == group)
        return;
    if (m_group != nullptr)
        m_group->Unregister(this);
    m_group = group;
    if (m_group != nullptr)
    {
        m_group->Register(this);
        // A toggle that joins while on wins: the member that was on is switched off.
        if (m_isOn)
            m_group->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData&)
{
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    if (m_isOn && m_group != nullptr && !m_group->AllowSwitchOff)
        return;
    SetIsOn(!m_isOn);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    RefreshGraphic();
}

void Toggle::OnDestroy()
{
    if (m_group != nullptr)
        m_group->Unregister(this);
    m_group = nullptr;
}

void Toggle::RefreshGraphic()
{
    if (Graphic != nullptr)
        Graphic->SetEnabled(m_isOn);
}

} // namespace Engine::UI
