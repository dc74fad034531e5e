/*
 * Tracks whether a control is pressed and usable, and shows it through a tint and a scale tween. A
 * press shrinks the node relative to m_baseScale, and release, loss of interactability or
 * disabling brings it back to that scale.
 */
#include "Engine/UI/Selectable.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Widget.hpp"

namespace Engine::UI
{

void Selectable::Awake()
{
    if (TargetGraphic == nullptr)
        TargetGraphic = GetNode()->GetComponent<Widget>();
    m_baseScale = GetNode()->LocalScale();
}

void Selectable::OnEnable()
{
    RefreshVisual();
}

void Selectable::OnDisable()
{
    m_pressTween.Kill();
    // With the tween killed nothing would finish the return, so the scale is restored at once.
    if (m_pressed)
        GetNode()->SetLocalScale(m_baseScale);
    m_pressed = false;
}

void Selectable::SetInteractable(bool interactable)
{
    if (m_interactable == interactable)
        return;
    m_interactable = interactable;
    // Releases the press here, since OnPointerUp then finds nothing to undo.
    if (!interactable && m_pressed)
    {
        m_pressed = false;
        AnimateScale(1.0f);
    }
    RefreshVisual();
}

bool Selectable::IsInteractable() const
{
    return m_interactable && CanvasGroup::AllowsInteraction(GetNode());
}

void Selectable::RefreshVisual()
{
    if (TargetGraphic != nullptr)
        TargetGraphic->SetTint(IsInteractable() ? Color::White() : DisabledTint);
}

void Selectable::AnimateScale(float factor)
{
    // Two tweens on the same scale would fight each other.
    m_pressTween.Kill();
    if (PressedScale == 1.0f)
        return;
    const Vector3 target = m_baseScale * factor;
    if (PressDuration <= 0.0f)
    {
        GetNode()->SetLocalScale(target);
        return;
    }
    m_pressTween = Tweens::Scale(GetNode(), target, PressDuration).SetUnscaled().SetEase(Ease::OutQuad);
}

void Selectable::OnPointerDown(PointerEventData&)
{
    // Canvas groups above may have changed since the last refresh.
    RefreshVisual();
    if (!IsInteractable())
        return;
    // During a running tween the node's scale is an in-between value; taking it as the base would
    // shrink the control a little more with each quick press.
    if (!m_pressed)
        m_baseScale = m_pressTween.IsActive() ? m_baseScale : GetNode()->LocalScale();
    m_pressed = true;
    AnimateScale(PressedScale);
}

void Selectable::OnPointerUp(PointerEventData&)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    AnimateScale(1.0f);
}

} // namespace Engine::UI
