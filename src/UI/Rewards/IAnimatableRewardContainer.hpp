#pragma once

#include "Engine/Core/Math.hpp"

#include <functional>

namespace SW::UI::Rewards
{

// What the reward overlay asks of the gift box, the treasure chest and the safe vault.
class IAnimatableRewardContainer
{
public:
    using Callback = std::function<void()>;
    virtual ~IAnimatableRewardContainer() = default;

    // Loops the idle clip ("GiftBox_Idle_ANIM" ...).
    virtual void AnimateIdle() = 0;
    // Plays the opening clip ("GiftBox_Opening_ANIM" ...): its event starts the opening's
    // particles and calls `_onContainerOpeningBegan`; its end calls `_onOpeningComplete`.
    virtual void AnimateOpening(Callback _onContainerOpeningBegan, Callback _onOpeningComplete) = 0;
    // Where rewards fly out from (world position, on the interface: screen pixels).
    virtual Engine::Vector3 GetRewardSourcePosition() const = 0;
    // Stops particles and animation.
    virtual void Clear() = 0;
};

} // namespace SW::UI::Rewards
