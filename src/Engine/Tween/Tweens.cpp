/*
 * Builds tweens from getters, setters and end values and registers them with the main manager.
 * Nothing is applied during the call: start values are read when the tween first starts in a later
 * update, so settings can still be changed on the returned handle. Node shortcuts wrap a raw node
 * pointer in lambdas and rely on the link to stop the tween once the node is gone. Punches and
 * shakes shape their own motion as offsets from the start value, while paths use a core of their
 * own.
 */
#include "Engine/Tween/Tweens.hpp"

#include "Engine/Core/Random.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/Orientation.hpp"
#include "Engine/Tween/TweenManager.hpp"
#include "Engine/Tween/Tweener.hpp"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{
// Shared by the plain value tweens. A negative duration becomes 0, which finishes on the first
// step past any delay. The default ease is read here, so changing it later does not affect
// existing tweens. The manager gets its own shared_ptr to the core. A null link leaves the tween
// unlinked.
template <typename T>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, T end, float duration, Node* link)
{
    auto core = std::make_shared<Detail::TweenerCore<T>>();
    core->Getter = std::move(getter);
    core->Setter = std::move(setter);
    core->To = end;
    core->Duration = std::max(0.0f, duration);
    core->EaseType = Tween::DefaultEase;
    TweenManager::Main().Add(core);
    Tween tween(core);
    if (link != nullptr)
        tween.SetLink(link);
    return tween;
}

// The counterpart of Make for offset tweens, with the same duration, ease and link rules.
Tween MakeOffset(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                 std::function<Vector3(float)> offset, float duration, Node* link)
{
    auto core = std::make_shared<Detail::OffsetTweenerCore>();
    core->Getter = std::move(getter);
    core->Setter = std::move(setter);
    core->Offset = std::move(offset);
    core->Duration = std::max(0.0f, duration);
    core->EaseType = Tween::DefaultEase;
    TweenManager::Main().Add(core);
    Tween tween(core);
    if (link != nullptr)
        tween.SetLink(link);
    return tween;
}

// Shakes are cosmetic: they must not consume draws of the shared, seeded generator.
Random::Generator& ShakeRandom()
{
    static Random::Generator generator(0x5EED);
    return generator;
}

float Random01()
{
    // With a 32-bit draw the shift leaves 24 bits, as many as a float holds exactly. Dividing by
    // 2^24 then gives a value from 0 up to but not including 1, with no rounding up to 1.
    return static_cast<float>(ShakeRandom().Next() >> 8) / 16777216.0f;
}

// Draws points in a cube and keeps those inside the unit ball, so the corners of the cube do not
// favour some directions. About half the draws pass. Points very close to the center are refused
// too, because normalizing them would magnify their coarse steps.
Vector3 RandomUnit()
{
    for (;;)
    {
        const Vector3 v{Random01() * 2.0f - 1.0f, Random01() * 2.0f - 1.0f, Random01() * 2.0f - 1.0f};
        const float m = v.SqrMagnitude();
        if (m > 1e-4f && m <= 1.0f)
            return v / std::sqrt(m);
    }
}

// Draws all the points of a shake up front and returns a function that interpolates between them.
// As the points are fixed when the tween is created, each loop and each seek shows the same shake.
std::function<Vector3(float)> ShakeOffsets(float duration, Vector3 strength, int vibrato, float randomness,
                                           bool snapping, bool fadeOut)
{
    // Vibrato 10 over 0.5 seconds gives 5 jolts; very short shakes still get 2.
    const int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
    std::vector<Vector3> points;
    points.reserve(static_cast<std::size_t>(count) + 2);
    // The zero offsets at both ends make the shake begin and end exactly at the start value.
    points.push_back({});
    Vector3 direction = RandomUnit();
    for (int k = 0; k < count; ++k)
    {
        if (k > 0)
        {
            const float angle = (Random01() * 2.0f - 1.0f) * randomness;
            // Turns the reversed direction by up to `randomness` degrees either way about a random
            // axis. A rotation keeps the unit length, so no component exceeds the strength of its
            // axis.
            direction = Quaternion::AngleAxis(angle, RandomUnit()) * (-direction);
        }
        // For 5 jolts the factors are 1, 0.8, 0.6, 0.4 and 0.2; the closing zero point completes
        // the fade.
        const float fade = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(count) : 1.0f;
        Vector3 p{direction.x * strength.x * fade, direction.y * strength.y * fade,
                  direction.z * strength.z * fade};
        // Rounds the offset, not the final value: a start at 0.3 stays 0.3 off the whole numbers.
        if (snapping)
            p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        points.push_back(p);
    }
    points.push_back({});
    // Captures the points by value, since the local vector is gone when the tween runs.
    return [points](float t)
    {
        // An ease set later on the handle may overshoot, and the index below needs t within 0..1.
        t = std::clamp(t, 0.0f, 1.0f);
        const float scaled = t * static_cast<float>(points.size() - 1);
        // At t = 1 the plain index would be the last point and i + 1 would lie past the end. With
        // 7 points, t = 1 gives scaled 6, i 5 and a remainder of 1, which is the last point.
        const std::size_t i = std::min(points.size() - 2, static_cast<std::size_t>(scaled));
        return Lerp(points[i], points[i + 1], scaled - static_cast<float>(i));
    };
}

// Moves a node along a path. The curve is built on the first start rather than on creation,
// because it begins where the node is at that moment and because LocalPath sets Local after the
// core exists. Yoyo loops run the path backwards; the other loop types run it again from its first
// point.
class PathCore : public Detail::TweenCore
{
public:
    Node* Target = nullptr;
    std::vector<Vector3> Waypoints;
    PathType Type = PathType::Linear;
    int Resolution = 10;
    float LookAhead = 0.0f;
    bool Local = false;

protected:
    void OnFirstStart() override
    {
        std::vector<Vector3> points;
        points.reserve(Waypoints.size() + 1);
        // Read in the same space that Apply writes in, otherwise the node would jump on the first
        // step.
        points.push_back(Local ? Target->LocalPosition() : Target->Position());
        points.insert(points.end(), Waypoints.begin(), Waypoints.end());
        m_path = Engine::Path(std::move(points), Type, Resolution);
    }
    void Apply(double loopTime, int loopIndex) override
    {
        float fraction = Duration > 0.0 ? static_cast<float>(loopTime / Duration) : 1.0f;
        if (Loop == LoopType::Yoyo && (loopIndex % 2) == 1)
            fraction = 1.0f - fraction;
        const float e = EasedFraction(fraction);
        const Vector3 p = m_path.Evaluate(e);
        if (Local)
            Target->SetLocalPosition(p);
        else
            Target->SetPosition(p);
        // The turn uses the world rotation, so it is left out when the points are in local space.
        if (LookAhead > 0.0f && !Local)
        {
            // The direction leads towards the end of the path, so on the way back of a yoyo loop
            // the node moves backwards without turning round.
            Vector3 direction = m_path.Evaluate(std::min(1.0f, e + LookAhead)) - p;
            // Near the end there is no point far enough ahead, so the direction comes from a point
            // behind. With e = 0.95 and LookAhead 0.1 it runs from the point at 0.85 to the
            // current one.
            if (e + LookAhead > 1.0f)
                direction = p - m_path.Evaluate(std::max(0.0f, e - LookAhead));
            // Coinciding points give no direction; the node then keeps the rotation it has.
            if (direction.SqrMagnitude() > 1e-10f)
                Target->SetRotation(Orientation::LookRotation(direction));
        }
    }

private:
    Engine::Path m_path;
};
} // namespace

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration)
{
    return Make<float>(std::move(getter), std::move(setter), end, duration, nullptr);
}

Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                 float duration)
{
    return Make<Vector2>(std::move(getter), std::move(setter), end, duration, nullptr);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                 float duration)
{
    return Make<Vector3>(std::move(getter), std::move(setter), end, duration, nullptr);
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration)
{
    return Make<Color>(std::move(getter), std::move(setter), end, duration, nullptr);
}

Tween Tweens::FromTo(float from, float to, float duration, std::function<void(float)> setter)
{
    Tween tween = Make<float>(nullptr, std::move(setter), to, duration, nullptr);
    // The cast holds because Make<float> has just created exactly this type.
    auto* core = static_cast<Detail::TweenerCore<float>*>(tween.Core().get());
    core->From = from;
    // Without this flag From would still be used here, as there is no getter; it states that the
    // start is given.
    core->HasFrom = true;
    return tween;
}

// An empty tween whose Duration is the wait, so looping it repeats the wait. With 0 seconds the
// callback still waits for the manager's next update instead of running inside this call.
Tween Tweens::Delay(float seconds, std::function<void()> callback, bool unscaled)
{
    Tween tween = Make<float>(nullptr, nullptr, 0.0f, seconds, nullptr);
    tween.SetEase(Ease::Linear).SetUnscaled(unscaled).OnComplete(std::move(callback));
    return tween;
}

// The lambdas hold the raw node pointer. Passing the node as the link as well lets GotoPosition
// see that it is destroyed before it reads or writes through that pointer.
Tween Tweens::Move(Node* node, Vector3 position, float duration)
{
    return Make<Vector3>([node]() { return node->Position(); }, [node](Vector3 v) { node->SetPosition(v); },
                         position, duration, node);
}

Tween Tweens::LocalMove(Node* node, Vector3 position, float duration)
{
    return Make<Vector3>([node]() { return node->LocalPosition(); },
                         [node](Vector3 v) { node->SetLocalPosition(v); }, position, duration, node);
}

Tween Tweens::Rotate(Node* node, Vector3 eulerDegrees, float duration, RotateMode mode)
{
    // Euler angles are interpolated as plain numbers, so 0 to 360 passes through 180. As
    // quaternions both ends would be the same rotation and the node would not turn.
    if (mode == RotateMode::FastBeyond360)
        return Make<Vector3>([node]() { return node->EulerAngles(); },
                             [node](Vector3 v) { node->SetRotation(Quaternion::Euler(v)); }, eulerDegrees,
                             duration, node);
    return Make<Quaternion>([node]() { return node->Rotation(); },
                            [node](Quaternion q) { node->SetRotation(q); }, Quaternion::Euler(eulerDegrees),
                            duration, node);
}

Tween Tweens::LocalRotate(Node* node, Vector3 eulerDegrees, float duration, RotateMode mode)
{
    if (mode == RotateMode::FastBeyond360)
        return Make<Vector3>([node]() { return node->LocalEulerAngles(); },
                             [node](Vector3 v) { node->SetLocalRotation(Quaternion::Euler(v)); },
                             eulerDegrees, duration, node);
    return LocalRotate(node, Quaternion::Euler(eulerDegrees), duration);
}

Tween Tweens::LocalRotate(Node* node, Quaternion rotation, float duration)
{
    return Make<Quaternion>([node]() { return node->LocalRotation(); },
                            [node](Quaternion q) { node->SetLocalRotation(q); }, rotation, duration, node);
}

Tween Tweens::Scale(Node* node, Vector3 scale, float duration)
{
    return Make<Vector3>([node]() { return node->LocalScale(); },
                         [node](Vector3 v) { node->SetLocalScale(v); }, scale, duration, node);
}

Tween Tweens::Scale(Node* node, float scale, float duration)
{
    return Scale(node, Vector3{scale, scale, scale}, duration);
}

// Computes a punch from key points joined by cosine curves. With vibrato 2 and elasticity 1 the
// points are 0, 1, -0.5 and 0. At t = 0.5, scaled is 1.5, halfway between 1 and -0.5, so the
// result is 0.25 times the punch. A vibrato below 1 counts as 1.
Vector3 Tweens::PunchOffset(Vector3 punch, float t, int vibrato, float elasticity)
{
    const int n = std::max(1, vibrato);
    t = std::clamp(t, 0.0f, 1.0f);
    // Key points: start, n swings of decreasing amplitude, back at the start.
    const int segments = n + 1;
    const float scaled = t * static_cast<float>(segments);
    // Keeps t = 1 in the last segment, where u is 1 and the value reaches the closing zero.
    const int i = std::min(segments - 1, static_cast<int>(scaled));
    auto point = [&](int k) -> float
    {
        if (k <= 0 || k > n)
            return 0.0f;
        const float amplitude = 1.0f - static_cast<float>(k - 1) / static_cast<float>(n);
        // Swings 1, 3, 5 go along the punch and those between go against it, scaled by elasticity;
        // with 0 they stop at the start value.
        return ((k - 1) % 2 == 0) ? amplitude : -amplitude * elasticity;
    };
    const float u = scaled - static_cast<float>(i);
    // Flat at both ends of a segment, so the motion slows into each key point instead of turning
    // sharply.
    const float smooth = 0.5f - 0.5f * std::cos(u * kPi);
    const float value = point(i) + (point(i + 1) - point(i)) * smooth;
    return punch * value;
}

Tween Tweens::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                    float duration, int vibrato, float elasticity)
{
    Tween tween = MakeOffset(
        std::move(getter), std::move(setter),
        [=](float t) { return PunchOffset(punch, t, vibrato, elasticity); }, duration, nullptr);
    // Replaces the default ease, which would bunch the swings together in time; PunchOffset
    // already smooths them.
    tween.SetEase(Ease::Linear);
    return tween;
}

Tween Tweens::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                    Vector3 strength, int vibrato, float randomness, bool snapping, bool fadeOut)
{
    Tween tween = MakeOffset(std::move(getter), std::move(setter),
                             ShakeOffsets(duration, strength, vibrato, randomness, snapping, fadeOut),
                             duration, nullptr);
    // Spreads the jolts evenly over the duration; the fade is already part of the points.
    tween.SetEase(Ease::Linear);
    return tween;
}

Tween Tweens::PunchPosition(Node* node, Vector3 punch, float duration, int vibrato, float elasticity)
{
    return Punch([node]() { return node->LocalPosition(); }, [node](Vector3 v) { node->SetLocalPosition(v); },
                 punch, duration, vibrato, elasticity)
        .SetLink(node);
}

Tween Tweens::PunchScale(Node* node, Vector3 punch, float duration, int vibrato, float elasticity)
{
    return Punch([node]() { return node->LocalScale(); }, [node](Vector3 v) { node->SetLocalScale(v); },
                 punch, duration, vibrato, elasticity)
        .SetLink(node);
}

// The punch is in degrees and is added to the Euler angles read at the start, then turned into a
// rotation.
Tween Tweens::PunchRotation(Node* node, Vector3 punch, float duration, int vibrato, float elasticity)
{
    return Punch([node]() { return node->LocalEulerAngles(); },
                 [node](Vector3 v) { node->SetLocalRotation(Quaternion::Euler(v)); }, punch, duration,
                 vibrato, elasticity)
        .SetLink(node);
}

Tween Tweens::ShakePosition(Node* node, float duration, Vector3 strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut)
{
    return Shake([node]() { return node->LocalPosition(); }, [node](Vector3 v) { node->SetLocalPosition(v); },
                 duration, strength, vibrato, randomness, snapping, fadeOut)
        .SetLink(node);
}

// Uses the same strength on each axis, though the axes still move by different amounts because the
// direction is random.
Tween Tweens::ShakePosition(Node* node, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut)
{
    return ShakePosition(node, duration, Vector3{strength, strength, strength}, vibrato, randomness, snapping,
                         fadeOut);
}

Tween Tweens::ShakeRotation(Node* node, float duration, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut)
{
    // Rotation and scale shakes pass false for snapping, as whole-number steps are offered for
    // positions.
    return Shake([node]() { return node->LocalEulerAngles(); },
                 [node](Vector3 v) { node->SetLocalRotation(Quaternion::Euler(v)); }, duration, strength,
                 vibrato, randomness, false, fadeOut)
        .SetLink(node);
}

Tween Tweens::ShakeScale(Node* node, float duration, Vector3 strength, int vibrato, float randomness,
                         bool fadeOut)
{
    return Shake([node]() { return node->LocalScale(); }, [node](Vector3 v) { node->SetLocalScale(v); },
                 duration, strength, vibrato, randomness, false, fadeOut)
        .SetLink(node);
}

Tween Tweens::Path(Node* node, std::vector<Vector3> waypoints, float duration, PathType type, int resolution,
                   float lookAhead)
{
    auto core = std::make_shared<PathCore>();
    core->Target = node;
    core->Waypoints = std::move(waypoints);
    core->Type = type;
    core->Resolution = resolution;
    core->LookAhead = lookAhead;
    core->Duration = std::max(0.0f, duration);
    core->EaseType = Tween::DefaultEase;
    TweenManager::Main().Add(core);
    Tween tween(core);
    tween.SetLink(node);
    return tween;
}

Tween Tweens::LocalPath(Node* node, std::vector<Vector3> waypoints, float duration, PathType type,
                        int resolution)
{
    Tween tween = Path(node, std::move(waypoints), duration, type, resolution, 0.0f);
    // Set in time, because the core reads Local from its first start onwards and that waits for an
    // update. The cast holds because Path creates a PathCore.
    static_cast<PathCore*>(tween.Core().get())->Local = true;
    return tween;
}

} // namespace Engine
