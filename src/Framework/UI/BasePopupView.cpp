/*
 * Runs a popup's opening and its reactions to taps. Open starts the base view, resets the popup,
 * then lets ShouldOpen choose between the opening animation and an immediate Close; both button
 * handlers leave through CloseAnimated.
 */
#include "Framework/UI/BasePopupView.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Engine/Tween/Tween.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/UiTweens.hpp"

namespace Norva::UI
{

void BasePopupView::Open(std::any _parameters)
{
    // Kept because the original is moved into UIView::Open, while ShouldOpen still has to read the
    // parameters.
    const std::any parameters = _parameters;
    UIView::Open(std::move(_parameters));
    ResetPopup();
    std::function<void()> callback;
    if (ShouldOpen(parameters, callback))
        OpenAnimated(std::move(callback));
    else
        Close();
}

bool BasePopupView::ShouldOpen(const std::any&, std::function<void()>& onOpenCallback)
{
    onOpenCallback = nullptr;
    return true;
}

void BasePopupView::OnCloseButtonClicked()
{
    SW::Appendix::Feedbacks::Click();
    CloseAnimated(nullptr);
}

void BasePopupView::OnActionButtonClicked()
{
    SW::Appendix::Feedbacks::Click();
    CloseAnimated(nullptr);
}

void BasePopupView::OnOverlayClicked()
{
    if (m_overlayShouldClose)
        OnCloseButtonClicked();
    else
        OverlayMissClickFeedback();
}

void BasePopupView::OverlayMissClickFeedback()
{
    SW::Appendix::Feedbacks::ClickUnavailable();
    if (m_popupContainer == nullptr)
        return;
    // Stopping the running shake and returning to the origin makes quick repeated taps start from
    // rest, not from an offset; the panel's resting position must therefore be (0, 0).
    m_shakeTween.Kill(false);
    m_popupContainer->SetAnchoredPosition({0, 0});
    m_shakeTween = Engine::UI::UiTweens::ShakeAnchorPos(m_popupContainer, 0.5f, 10.0f, 20, 90.0f, false, true)
                       .SetEase(Engine::Ease::InOutBack)
                       .SetUnscaled(true);
}

} // namespace Norva::UI
