#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Tween/Path.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "Engine/Tween/Tween.hpp"

#include <functional>
#include <vector>

namespace Engine
{

class Node;

enum class RotateMode
{
    Fast,          // the shortest way to the target rotation
    FastBeyond360, // Euler angles interpolated: (0, 360, 0) is one full turn
};

// Shortcuts that create and start tweens. Shortcuts on a node are linked to it (killed when it is
// destroyed); the generic ones are not.
class Tweens
{
public:
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                    float duration);
    // From `from` to `to`, whatever the current value.
    static Tween FromTo(float from, float to, float duration, std::function<void(float)> setter);
    // Calls `callback` after `seconds`.
    static Tween Delay(float seconds, std::function<void()> callback, bool unscaled = false);

    static Tween Move(Node* node, Vector3 position, float duration);
    static Tween LocalMove(Node* node, Vector3 position, float duration);
    static Tween Rotate(Node* node, Vector3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Node* node, Vector3 eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Node* node, Quaternion rotation, float duration);
    static Tween Scale(Node* node, Vector3 scale, float duration);
    static Tween Scale(Node* node, float scale, float duration);

    // Moves away along `punch` and springs back to the start, `vibrato` times; elasticity 0 only
    // goes back, 1 swings as far the other way.
    static Tween PunchPosition(Node* node, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchScale(Node* node, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    static Tween PunchRotation(Node* node, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    // Random jolts of up to `strength`, `vibrato` per second, each within `randomness` degrees of
    // the reverse of the last; ends at the start value.
    static Tween ShakePosition(Node* node, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    static Tween ShakePosition(Node* node, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    static Tween ShakeRotation(Node* node, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Node* node, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    // Generic forms on any Vector3 property (interface positions, ...).
    static Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                       float duration, int vibrato = 10, float elasticity = 1.0f);
    static Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                       Vector3 strength, int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                       bool fadeOut = true);

    // Through `waypoints` from the node's position when the tween starts. With `lookAhead` > 0 the
    // node turns to face the point that much further along the path.
    static Tween Path(Node* node, std::vector<Vector3> waypoints, float duration,
                      PathType type = PathType::Linear, int resolution = 10, float lookAhead = 0.0f);
    static Tween LocalPath(Node* node, std::vector<Vector3> waypoints, float duration,
                           PathType type = PathType::Linear, int resolution = 10);

    // Offsets of a punch at eased progress t (for tests and custom use).
    static Vector3 PunchOffset(Vector3 punch, float t, int vibrato, float elasticity);
};

} // namespace Engine
