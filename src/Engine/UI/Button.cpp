/*
 * Turns a pointer click into OnClick while enabled and interactable.
 */
#include "Engine/UI/Button.hpp"

namespace Engine::UI
{

void Button::OnPointerClick(PointerEventData&)
{
    if (IsActiveAndEnabled() && IsInteractable())
        OnClick();
}

} // namespace Engine::UI
