#pragma once

#include "Framework/UI/UIView.hpp"
#include "Framework/UI/ViewAnimation.hpp"

#include <functional>

namespace Engine::UI
{
class CanvasGroup;
}

namespace Norva::UI
{

class ViewAnimationPlayer;

// A view with open and close animations. A callback given to CloseAnimated runs once the view has
// played its close animation, faded out and been deactivated.
class BaseView : public UIView
{
public:
    ViewAnimation m_openAnimation;
    ViewAnimation m_closeAnimation;

    virtual void OpenAnimated(std::function<void()> _onComplete);
    virtual void CloseAnimated(std::function<void()> _onComplete);

    // The end events of the two animations.
    void OnOpenAnimationFinished();
    void OnCloseAnimationFinished();

    void Close() override;
    void CloseComplete() override;

    ViewAnimationPlayer* Animations() const { return m_animations; }

protected:
    void Awake() override;

    ViewAnimationPlayer* m_animations = nullptr;
    Engine::UI::CanvasGroup* m_canvasGroup = nullptr;
    std::function<void()> m_onOpenCompleted;
    std::function<void()> m_onCloseCompleted;
};

} // namespace Norva::UI
