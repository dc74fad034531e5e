#include "Framework/UI/UIView.hpp"

#include "Engine/Core/Time.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Selectable.hpp"

#include <algorithm>
#include <vector>

namespace Norva::UI
{

void UIView::Awake()
{
    if (auto* rect = GetNode()->GetComponent<Engine::UI::RectTransform>())
        rect->SetAnchoredPosition({0, 0});
    m_Group = GetNode()->GetComponent<Engine::UI::CanvasGroup>();
    if (m_Group == nullptr)
        m_Group = GetNode()->AddComponent<Engine::UI::CanvasGroup>();
    Initialize();
    Enable(false);
    // A view first woken by being opened stays up.
    if (!m_opening)
        GetNode()->SetActive(false);
}

void UIView::Open(std::any parameters)
{
    m_opening = true;
    GetNode()->SetActive(true);
    m_opening = false;
    m_parameters = std::move(parameters);
    m_bOpened = true;
    m_closing = false;
    StartAppear(true);
}

void UIView::Close()
{
    if (m_closing || !GetNode()->ActiveInHierarchy())
        return;
    m_closing = true;
    StartAppear(false);
}

void UIView::StartAppear(bool appear)
{
    m_appear.Stop();
    if (IsActiveAndEnabled())
        m_appear = StartRoutine(Appear(appear));
}

void UIView::OpenComplete()
{
    OnViewOpened();
}

void UIView::CloseComplete()
{
    m_closing = false;
    m_bOpened = false;
    OnViewClosed();
    // A listener may have opened it again.
    if (!m_bOpened)
        GetNode()->SetActive(false);
}

void UIView::Enable(bool enable)
{
    if (m_Group == nullptr)
        return;
    m_Group->Alpha = enable ? 1.0f : 0.0f;
    m_Group->Interactable = enable;
    m_Group->BlocksRaycasts = enable;
    // Controls pick their disabled tint from the groups above only when enabled or switched; a view
    // that opens behind a non-interactable fade would keep its buttons greyed. Switching each one
    // off and on again makes it look at the group now.
    std::vector<Engine::UI::Selectable*> controls;
    GetNode()->GetComponentsInChildren<Engine::UI::Selectable>(controls, true);
    for (Engine::UI::Selectable* control : controls)
    {
        const bool interactable = control->Interactable();
        control->SetInteractable(!interactable);
        control->SetInteractable(interactable);
    }
}

Engine::Routine UIView::Appear(bool appear)
{
    Enable(false);
    if (appear && m_timeBeforeAppearance > 0.0f)
        co_await Engine::RealtimeSeconds(m_timeBeforeAppearance);
    float t = 0.0f;
    while (t < 1.0f)
    {
        t += m_fadingTime > 0.0f ? Engine::Time::UnscaledDeltaTime() / m_fadingTime : 1.0f;
        const float k = std::clamp(t, 0.0f, 1.0f);
        if (m_Group != nullptr)
            m_Group->Alpha = appear ? k : 1.0f - k;
        if (t < 1.0f)
            co_await Engine::NextFrame();
    }
    if (appear)
    {
        Enable(true);
        OpenComplete();
    }
    else
    {
        if (m_timeAfterDisappearance > 0.0f)
            co_await Engine::RealtimeSeconds(m_timeAfterDisappearance);
        CloseComplete();
    }
}

} // namespace Norva::UI
