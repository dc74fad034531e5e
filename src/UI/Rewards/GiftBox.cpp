/*
 * Picks a gift box's look by its tier name and adds the lid's flight to the opening clip that the
 * base class builds.
 */
#include "UI/Rewards/GiftBox.hpp"

#include "Engine/Animation/AnimationClip.hpp"

namespace SW::UI::Rewards
{

std::string_view GiftBox::TypeName(Type type)
{
    return WrappedName(type, CT_TYPE_NAMES);
}

void GiftBox::Setup(Type type)
{
    m_type = type;
    (void)Load(TypeName(type));
}

void GiftBox::AddOpeningMotion(Engine::AnimationClip& clip, float begin) const
{
    const RewardContainerPart* lid = Look() ? Look()->FindPart("Lid") : nullptr;
    if (lid == nullptr)
        return;
    // Load places the lid at its pivot, so the height curve starts from the same y; starting from
    // 0 would make the lid jump.
    const float y = lid->Pivot.y;
    clip.AddCurve("Bounce/Model/Lid", "anchoredPosition.y",
                  Keys({{begin, y}, {begin + 0.22f, y + 0.55f}, {begin + 0.6f, y + 0.8f}}));
    clip.AddCurve("Bounce/Model/Lid", "localEulerAngles.x",
                  Keys({{begin, 0.0f}, {begin + 0.22f, -40.0f}, {begin + 0.6f, -75.0f}}));
    clip.AddCurve("Bounce/Model/Lid", "localEulerAngles.z", Keys({{begin, 0.0f}, {begin + 0.6f, 28.0f}}));
    // The lid shrinks only in the second half of its flight and is gone as the other curves end.
    clip.AddCurve("Bounce/Model/Lid", "localScale", Keys({{begin + 0.3f, 1.0f}, {begin + 0.6f, 0.0f}}));
}

} // namespace SW::UI::Rewards
