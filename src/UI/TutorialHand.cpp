/*
 * Builds a group, a turned hand picture inside it and a looping clip for the picture. The clip
 * finds the hand by its child name and writes its anchored position and scale, so callers move the
 * group instead. Nothing plays until they start the clip.
 */
#include "UI/TutorialHand.hpp"

#include "Engine/Animation/Animation.hpp"
#include "Engine/Animation/AnimationClip.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "UI/HudIcons.hpp"
#include "UI/UIBuilder.hpp"

#include <cmath>
#include <memory>

namespace SW::UI
{

TutorialHand::Parts TutorialHand::Build(Engine::Node* parent, const char* name, float angle,
                                        Engine::Vector2 offset)
{
    Parts parts;
    UIBuilder group = UIBuilder(parent).Place(name, {0.5f, 0.5f}, {1, 1});
    group.Rect()->SetPivot({0.5f, 0.5f});
    parts.Group = group.Rect();

    UIBuilder hand = group.Place("Hand", {0.5f, 0.5f}, {CT_SIZE, CT_SIZE}, offset);
    hand.Rect()->SetPivot(HudIcons::CT_HAND_FINGERTIP);
    hand.Node()->SetLocalEulerAngles({0, 0, angle});
    hand.Icon(HudIcons::CT_HAND);
    parts.Hand = hand.Node();

    // The finger lifts back along the way it points, comes down on the spot, presses, lifts again.
    const float radians = angle * 3.14159265f / 180.0f;
    // Upward turned by the angle is (-sin, cos), and this is its opposite: 40 degrees give about
    // (21.9, -26.0), down and to the right.
    const Engine::Vector2 lift{std::sin(radians) * CT_TAP_LIFT, -std::cos(radians) * CT_TAP_LIFT};
    auto clip = std::make_shared<Engine::AnimationClip>(CT_TAP_CLIP, 1.2f);
    clip->Wrap = Engine::AnimationClip::WrapMode::Loop;
    // First and last keys are equal, so the loop restarts without a jump.
    auto along = [](float rest, float lifted)
    {
        Engine::AnimationCurve curve;
        curve.AddKey(0.0f, rest + lifted);
        curve.AddKey(0.45f, rest);
        curve.AddKey(0.7f, rest);
        curve.AddKey(1.2f, rest + lifted);
        return curve;
    };
    clip->AddCurve("Hand", "anchoredPosition.x", along(offset.x, lift.x));
    clip->AddCurve("Hand", "anchoredPosition.y", along(offset.y, lift.y));
    // Shrinks and recovers while the finger rests, from 0.45 to 0.7 s; the fingertip pivot stays
    // on the spot.
    Engine::AnimationCurve press;
    press.AddKey(0.0f, 1.0f);
    press.AddKey(0.45f, 1.0f);
    press.AddKey(0.55f, 0.88f);
    press.AddKey(0.7f, 1.0f);
    press.AddKey(1.2f, 1.0f);
    clip->AddCurve("Hand", "localScale", press);
    parts.Animation = group.Node()->AddComponent<Engine::Animation>();
    parts.Animation->UnscaledTime = true;
    parts.Animation->AddClip(clip);
    return parts;
}

} // namespace SW::UI
