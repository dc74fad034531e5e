/*
 * Loads the safe's one look by its type name and adds the door's swing to the opening clip.
 */
#include "UI/Rewards/SafeVault.hpp"

#include "Engine/Animation/AnimationClip.hpp"

namespace SW::UI::Rewards
{

void SafeVault::Setup()
{
    (void)Load(CT_TYPE_NAME);
}

// The first key lies 0.2 before begin, so begin must be at least 0.2 to keep the key times from
// going negative.
void SafeVault::AddOpeningMotion(Engine::AnimationClip& clip, float begin) const
{
    // Unlatches with a small give, then swings wide and settles.
    clip.AddCurve("Bounce/Model/Door", "localEulerAngles.y",
                  Keys({{begin - 0.2f, 0.0f},
                        {begin - 0.08f, -14.0f},
                        {begin, -12.0f},
                        {begin + 0.3f, -128.0f},
                        {begin + 0.48f, -110.0f},
                        {begin + 0.62f, -116.0f}}));
}

} // namespace SW::UI::Rewards
