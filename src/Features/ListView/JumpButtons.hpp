#pragma once

#include "Appendix/Feedbacks.hpp"
#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"

namespace Norva::Features::ListView
{

// The jump-to-top and jump-to-bottom buttons the lists show and hide by themselves.
struct JumpButtons
{
    static void Show(Engine::Node* anchor, bool visible)
    {
        if (anchor != nullptr && anchor->ActiveSelf() != visible)
            anchor->SetActive(visible);
    }

    // A tap on the anchor's button clicks lightly and then jumps; an anchor without a button does nothing.
    template <typename F> static Engine::EventToken Subscribe(Engine::Node* anchor, F jump)
    {
        auto* button = anchor != nullptr ? anchor->GetComponent<Engine::UI::Button>() : nullptr;
        if (button == nullptr)
            return {};
        return button->OnClick.Subscribe(
            [jump]
            {
                SW::Appendix::Feedbacks::ClickLight();
                jump();
            });
    }
};

} // namespace Norva::Features::ListView
