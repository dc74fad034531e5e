#pragma once

#include "UI/Rewards/RewardContainer.hpp"

namespace SW::UI::Rewards
{

// A steel safe full of gold: its door unlatches and swings open towards the viewer.
class SafeVault : public RewardContainer
{
public:
    static constexpr std::string_view CT_TYPE_NAME = "Default";

    SafeVault() : RewardContainer("SafeVault") {}

    void Setup();

protected:
    void AddOpeningMotion(Engine::AnimationClip& clip, float begin) const override;
    float OpeningEventTime() const override { return 0.62f; }
    float OpeningLength() const override { return 1.3f; }
};

} // namespace SW::UI::Rewards
