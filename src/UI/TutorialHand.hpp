#pragma once

#include "Engine/Core/Math.hpp"

namespace Engine
{
class Animation;
class Node;
} // namespace Engine
namespace Engine::UI
{
class RectTransform;
}

namespace SW::UI
{

// The pointing hand of the tutorials: a group placed on the spot it points at, the hand picture
// turned so that its fingertip rests on that spot, and a looping tap of the finger.
//
//   TutorialHand::Parts hand = TutorialHand::Build(root, "HandGroup", 135.0f);
//   hand.Group->SetAnchoredPosition(target);   hand.Animation->Play(TutorialHand::CT_TAP_CLIP);
class TutorialHand
{
public:
    static constexpr const char* CT_TAP_CLIP = "TutorialHand_Tap_ANIM";
    static constexpr float CT_SIZE = 170.0f;
    // How far the finger lifts off the spot between two taps.
    static constexpr float CT_TAP_LIFT = 34.0f;

    struct Parts
    {
        Engine::UI::RectTransform* Group = nullptr; // on the spot, centred anchors
        Engine::Node* Hand = nullptr;               // the picture
        Engine::Animation* Animation = nullptr;     // holds CT_TAP_CLIP
    };

    // `angle` turns the upward-pointing hand counter-clockwise, in degrees (135: it points down and
    // to the left, coming from the upper right; 90: it points left). The fingertip rests `offset`
    // away from the group's spot.
    static Parts Build(Engine::Node* parent, const char* name, float angle, Engine::Vector2 offset = {});
};

} // namespace SW::UI
