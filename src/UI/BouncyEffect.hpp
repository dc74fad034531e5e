/*
 * Press and release share one tween on one target, and the public fields set which node moves, how
 * far and how fast.
 */
#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Tween.hpp"
#include "Engine/UI/PointerEventData.hpp"

namespace SW::UI
{

// A squash on press and a springy release.
class BouncyEffect : public Engine::Component,
                     public Engine::UI::IPointerDownHandler,
                     public Engine::UI::IPointerUpHandler
{
public:
    Engine::Node* m_transform = nullptr;
    Engine::Vector3 m_downScale{0.8f, 0.8f, 0.8f};
    // An absolute scale, not a factor: release tweens to exactly this value, so a node that rests
    // at 1.5 needs 1.5 here.
    Engine::Vector3 m_upScale{1, 1, 1};
    float m_upOvershoot = 4.0f;
    float m_upDuration = 0.2f;
    float m_downDuration = 0.1f;

    void OnPointerDown(Engine::UI::PointerEventData& data) override;
    void OnPointerUp(Engine::UI::PointerEventData& data) override;

protected:
    void OnDestroy() override { m_tween.Kill(false); }

private:
    Engine::Node* Target() const;
    Engine::Tween m_tween;
};

} // namespace SW::UI
