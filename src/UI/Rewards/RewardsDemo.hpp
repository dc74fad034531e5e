#pragma once

#include "Engine/Core/Routine.hpp"
#include "Engine/Scene/Component.hpp"

namespace Engine::Resources
{
class ResourceCache;
}

namespace SW::UI::Rewards
{

// Looks at the reward containers: `tumble --demo rewards` lays every gift box, chest and the safe,
// closed and opened, on one sheet; `tumble --demo reward-overlay` opens a star chest of three payouts
// in the reward overlay and taps it open after a second (screenshots with --screenshot/--at).
class RewardsDemo : public Engine::Component
{
public:
    static bool BuildSheet(Engine::Resources::ResourceCache& resources);
    static bool BuildOverlay(Engine::Resources::ResourceCache& resources);

protected:
    void Start() override;

private:
    Engine::Routine Script();
};

} // namespace SW::UI::Rewards
