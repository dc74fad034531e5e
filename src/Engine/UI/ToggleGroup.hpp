#pragma once

#include "Engine/Scene/Component.hpp"

#include <vector>

namespace Engine::UI
{

class Toggle;

// At most one of its toggles is on; with AllowSwitchOff false, the one that is on stays on when
// clicked again.
class ToggleGroup : public Component
{
public:
    bool AllowSwitchOff = false;

    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);

protected:
    void OnDestroy() override;

private:
    std::vector<Toggle*> m_toggles;
};

} // namespace Engine::UI
