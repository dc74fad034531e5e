/*
 * Keeps a list of toggles exclusive: a toggle that turns on reports here, and the others are
 * switched off through their own SetIsOn, which does not report back when turning off.
 */
#include "Engine/UI/ToggleGroup.hpp"

#include "Engine/UI/Toggle.hpp"

#include <algorithm>

namespace Engine::UI
{

void ToggleGroup::Register(Toggle* toggle)
{
    if (std::find(m_toggles.begin(), m_toggles.end(), toggle) == m_toggles.end())
        m_toggles.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle)
{
    std::erase(m_toggles, toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle)
{
    // Iterates a copy, because SetIsOn raises events whose handlers may register or unregister
    // toggles.
    const auto toggles = m_toggles;
    for (Toggle* t : toggles)
        if (t != toggle && t->IsOn())
            t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const
{
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const
{
    for (Toggle* t : m_toggles)
        if (t->IsOn())
            return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify)
{
    const auto toggles = m_toggles;
    for (Toggle* t : toggles)
        t->SetIsOn(false, notify);
}

void ToggleGroup::OnDestroy()
{
    // SetGroup(nullptr) calls Unregister, which erases from m_toggles, so the loop needs a copy.
    const auto toggles = m_toggles;
    for (Toggle* t : toggles)
        t->SetGroup(nullptr);
}

} // namespace Engine::UI
