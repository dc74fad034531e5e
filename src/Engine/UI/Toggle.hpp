#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/UI/Selectable.hpp"

namespace Engine::UI
{

class ToggleGroup;
class Widget;

// An on/off control. Its Graphic (a check mark) is shown exactly when it is on. In a group, turning
// one on turns the others off.
class Toggle : public Selectable, public IPointerClickHandler
{
public:
    Widget* Graphic = nullptr;
    Event<bool> OnValueChanged;

    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool on, bool notify = true);
    ToggleGroup* Group() const { return m_group; }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void RefreshGraphic();

    bool m_isOn = false;
    ToggleGroup* m_group = nullptr;
};

} // namespace Engine::UI
