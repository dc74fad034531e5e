/*
 * Loads a chest's look under the name of its type and adds the lid's movements to the clips: a
 * swing for the opening and a rattle for the idle.
 */
#include "UI/Rewards/TreasureChest.hpp"

#include "Engine/Animation/AnimationClip.hpp"

namespace SW::UI::Rewards
{

std::string_view TreasureChest::TypeName(Type type)
{
    return WrappedName(type, CT_TYPE_NAMES);
}

void TreasureChest::Setup(Type type)
{
    // Kept as given, while the name wraps round: 6 loads "StarChest".
    m_type = type;
    (void)Load(TypeName(type));
}

void TreasureChest::AddOpeningMotion(Engine::AnimationClip& clip, float begin) const
{
    clip.AddCurve(
        "Bounce/Model/Lid", "localEulerAngles.x",
        Keys({{begin, 0.0f}, {begin + 0.18f, -122.0f}, {begin + 0.32f, -102.0f}, {begin + 0.45f, -110.0f}}));
}

// The first and last keys are both 0, so the motion can repeat without a jump.
void TreasureChest::AddIdleMotion(Engine::AnimationClip& clip) const
{
    // The lid rattles now and then, as if the coins inside pushed it.
    clip.AddCurve("Bounce/Model/Lid", "localEulerAngles.x",
                  Keys({{0.0f, 0.0f},
                        {0.7f, 0.0f},
                        {0.78f, -7.0f},
                        {0.86f, 0.0f},
                        {0.94f, -3.0f},
                        {1.02f, 0.0f},
                        {1.6f, 0.0f}}));
}

} // namespace SW::UI::Rewards
