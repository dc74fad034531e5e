#pragma once

#include "Framework/UI/BaseView.hpp"

#include <any>
#include <functional>

namespace Engine::UI
{
class RectTransform;
}

namespace Norva::UI
{

// A popup: a dimmed backdrop, a panel, close and action buttons. A backdrop tap closes it when
// m_overlayShouldClose, else shakes the panel.
class BasePopupView : public BaseView
{
public:
    Engine::UI::RectTransform* m_overlay = nullptr;
    Engine::UI::RectTransform* m_popupContainer = nullptr;
    bool m_overlayShouldClose = false;

    void Open(std::any _parameters) override;

    virtual void ResetPopup() {}
    // Reads the parameters; false refuses the opening (the popup closes again at once).
    virtual bool ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback);
    virtual void OnCloseButtonClicked();
    virtual void OnActionButtonClicked();
    virtual void OnOverlayClicked();
    virtual void OverlayMissClickFeedback();

protected:
    Engine::Tween m_shakeTween;
};

} // namespace Norva::UI
