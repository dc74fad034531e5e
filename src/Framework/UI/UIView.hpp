#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Core/RoutineScheduler.hpp"
#include "Engine/Scene/Component.hpp"

#include <any>
#include <string>

namespace Engine::UI
{
class CanvasGroup;
class RectTransform;
} // namespace Engine::UI

namespace Norva::UI
{

// Base of every screen: opens and closes with a fade of its canvas group on unscaled time. A view
// starts hidden; IsOpened stays true while it fades out, until closing completes.
class UIView : public Engine::Component
{
public:
    Engine::Event<> OnViewOpened;
    Engine::Event<> OnViewClosed;

    std::string m_viewId;
    float m_fadingTime = 0.5f;
    float m_timeBeforeAppearance = 0.0f;
    float m_timeAfterDisappearance = 0.0f;

    const std::string& Id() const { return m_viewId; }
    bool IsOpened() const { return m_bOpened; }
    bool IsClosing() const { return m_closing; }
    const std::any& Parameters() const { return m_parameters; }
    Engine::UI::CanvasGroup* Group() const { return m_Group; }

    virtual void Initialize() {}
    virtual void Open(std::any parameters);
    virtual void Close();
    virtual void OpenComplete();
    virtual void CloseComplete();
    virtual void Enable(bool enable);

protected:
    void Awake() override;
    // The fade: one step per frame, real time.
    virtual Engine::Routine Appear(bool appear);
    void StartAppear(bool appear);

    std::any m_parameters;
    Engine::UI::CanvasGroup* m_Group = nullptr;
    bool m_bOpened = false;

private:
    Engine::RoutineHandle m_appear;
    bool m_opening = false;
    bool m_closing = false;
};

} // namespace Norva::UI
