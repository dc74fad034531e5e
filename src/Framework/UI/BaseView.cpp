/*
 * Chains a view's animations to its lifecycle. CloseAnimated stores its callback and plays the
 * animation, whose end calls Close; the callback then waits for CloseComplete. Opening is shorter:
 * its callback runs as soon as the open animation ends.
 */
#include "Framework/UI/BaseView.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Framework/UI/ViewAnimationPlayer.hpp"

namespace Norva::UI
{

void BaseView::Awake()
{
    m_animations = GetNode()->GetComponent<ViewAnimationPlayer>();
    // Added on demand because later methods use m_animations without a null test.
    if (m_animations == nullptr)
        m_animations = GetNode()->AddComponent<ViewAnimationPlayer>();
    UIView::Awake();
    m_canvasGroup = GetNode()->GetComponent<Engine::UI::CanvasGroup>();
}

void BaseView::OpenAnimated(std::function<void()> _onComplete)
{
    m_onOpenCompleted = std::move(_onComplete);
    m_animations->Play(m_openAnimation, [this] { OnOpenAnimationFinished(); });
}

void BaseView::CloseAnimated(std::function<void()> _onComplete)
{
    m_onCloseCompleted = std::move(_onComplete);
    m_animations->Play(m_closeAnimation, [this] { OnCloseAnimationFinished(); });
}

void BaseView::OnOpenAnimationFinished()
{
    // The field is emptied before the call, so the callback runs once and may itself store a new
    // one.
    if (auto callback = std::exchange(m_onOpenCompleted, nullptr))
        callback();
}

void BaseView::OnCloseAnimationFinished()
{
    Close();
}

void BaseView::Close()
{
    UIView::Close();
    m_animations->Stop();
}

void BaseView::CloseComplete()
{
    UIView::CloseComplete();
    if (auto callback = std::exchange(m_onCloseCompleted, nullptr))
        callback();
}

} // namespace Norva::UI
