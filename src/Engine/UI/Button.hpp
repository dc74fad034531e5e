#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/UI/Selectable.hpp"

namespace Engine::UI
{

// Raises OnClick when pressed and released over it while interactable.
class Button : public Selectable, public IPointerClickHandler
{
public:
    Event<> OnClick;

    void OnPointerClick(PointerEventData& data) override;
};

} // namespace Engine::UI
