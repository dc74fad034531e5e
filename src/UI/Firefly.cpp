/*
 * Plans a random zigzag of cubic Bezier segments and sends the node along it. The three flights
 * follow the same steps: kill the running tween, put the node at the source, plan the points, then
 * start a new sequence whose end calls the completion. They differ in the offset, the side axis
 * and what they do to the planned points. The pool hooks kill the tween too, so an object does not
 * carry a flight from one use into the next.
 */
#include "UI/Firefly.hpp"

#include "Engine/Core/Random.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"

namespace SW::UI
{

Firefly::Plan Firefly::PlanFly(Engine::Vector3 source, Engine::Vector3 destination, Engine::Vector3 offset,
                               float duration, int waypointsMinInclusive, int waypointsMaxExclusive,
                               Engine::Vector3 sideAxis)
{
    Plan plan;
    // Up to 15 percent either way: a duration of 2 becomes something from 1.7 to 2.3.
    const float jitter = Engine::Random::Range(-0.15f * duration, 0.15f * duration);
    // Picks the side of the first waypoint; the side then flips at each step, which makes the
    // zigzag.
    bool s = Engine::Random::Value() > 0.5f;
    (void)Engine::Random::Range(0.1f, 0.2f);
    (void)Engine::Random::Range(0.1f, 0.2f);
    // The two draws above are thrown away but still advance the shared generator; without them the
    // later values would differ for the same seed.
    const float r = Engine::Random::Range(0.1f, 0.3f);
    plan.Duration = duration + jitter;

    const Engine::Vector3 d = destination - source;
    const float length = d.Magnitude();
    // A flight of almost no length gets a zero direction instead of a division by zero, and its
    // handles and sway vanish with it.
    const Engine::Vector3 dir = length <= 1e-5f ? Engine::Vector3{} : d / length;
    // The sway is at right angles to both the flight and the axis: flying along +x with axis z
    // gives -y.
    Engine::Vector3 side = Engine::Vector3::Cross(dir, sideAxis);
    // Flying parallel to the axis leaves no sideways direction, so the sway is dropped.
    side = side.Magnitude() <= 1e-5f ? Engine::Vector3{} : side.Normalized();
    const Engine::Vector3 handle = dir * length * r;

    const int n = Engine::Random::Range(waypointsMinInclusive, waypointsMaxExclusive);
    Engine::Vector3 previous = source;
    for (int k = 1; k <= n; ++k)
    {
        // Drawn for the last waypoint as well, which does not use it, so each waypoint costs one
        // draw.
        const float q = Engine::Random::Range(0.1f, 0.2f);
        Engine::Vector3 waypoint, enter;
        if (k < n)
        {
            // A length of 10 and a q of 0.15 put the waypoint 1.5 to one side of the straight
            // line.
            const float lateral = (s ? -1.0f : 1.0f) * length * q;
            waypoint = source + d * (static_cast<float>(k) / static_cast<float>(n)) + side * lateral + offset;
            // The control before a waypoint and the one after it lie on one line through it, so
            // the curve passes without a corner.
            enter = waypoint - handle;
        }
        else
        {
            // The last waypoint takes no sway or offset, so the flight ends exactly on the
            // destination.
            waypoint = enter = destination;
        }
        const Engine::Vector3 leave = k == 1 ? previous : previous + handle;
        plan.Points.push_back(waypoint);
        plan.Points.push_back(leave);
        plan.Points.push_back(enter);
        previous = waypoint;
        s = !s;
    }
    return plan;
}

Engine::Tween Firefly::DOFly(Engine::Vector3 source, Engine::Vector3 destination, Engine::Vector3 offset,
                             float duration, int maxWaypoints, Callback completion)
{
    m_tween.Kill(false);
    GetNode()->SetPosition(source);
    // The upper bound is exclusive: a maxWaypoints of 4 gives 2 or 3 waypoints.
    Plan plan = PlanFly(source, destination, offset, duration, 2, maxWaypoints, {0, 0, 1});
    m_tween = Engine::Sequence::Create();
    m_tween
        .Append(Engine::Tweens::Path(GetNode(), std::move(plan.Points), plan.Duration,
                                     Engine::PathType::CubicBezier, 5, 0.01f)
                    .SetEase(Engine::Ease::OutQuad))
        .OnComplete(
            [completion = std::move(completion)]
            {
                if (completion)
                    completion();
            });
    return m_tween;
}

Engine::Tween Firefly::DOFly(Engine::Vector3 source, const std::vector<Engine::Vector3>& destinations,
                             float duration, int pointMaxCount, Callback completion)
{
    m_tween.Kill(false);
    GetNode()->SetPosition(source);
    const Engine::Vector3 first = destinations.empty() ? source : destinations.front();
    // Adding one makes pointMaxCount itself reachable: 3 gives 2 or 3 waypoints.
    Plan plan = PlanFly(source, first, {}, duration, 2, pointMaxCount + 1, {0, 0, 1});
    // A triple with all three points on the destination makes a straight segment, so only the way
    // to the first destination is wavy.
    for (const Engine::Vector3& destination : destinations)
        for (int i = 0; i < 3; ++i)
            plan.Points.push_back(destination);
    m_tween = Engine::Sequence::Create();
    m_tween
        .Append(Engine::Tweens::Path(GetNode(), std::move(plan.Points), plan.Duration,
                                     Engine::PathType::CubicBezier, 5, 0.01f)
                    .SetEase(Engine::Ease::OutQuad))
        .OnComplete(
            [completion = std::move(completion)]
            {
                if (completion)
                    completion();
            });
    return m_tween;
}

Engine::Tween Firefly::DOConstraintFly(Engine::Vector3 source, Engine::Vector3 destination, float duration,
                                       int maxWaypoints, std::optional<float> yConstraint,
                                       Callback completion)
{
    m_tween.Kill(false);
    GetNode()->SetPosition(source);
    // With y as the side axis the sway stays horizontal.
    Plan plan = PlanFly(source, destination, {}, duration, 2, maxWaypoints, {0, 1, 0});
    // Controls are flattened along with waypoints, or the curve would bulge off the height between
    // them. The start is not in the list and keeps the source's y.
    if (yConstraint)
        for (Engine::Vector3& point : plan.Points)
            point.y = *yConstraint;
    m_tween = Engine::Sequence::Create();
    m_tween
        .Append(Engine::Tweens::Path(GetNode(), std::move(plan.Points), plan.Duration,
                                     Engine::PathType::CubicBezier, 5)
                    .SetEase(Engine::Ease::OutQuad))
        .OnComplete(
            [completion = std::move(completion)]
            {
                if (completion)
                    completion();
            });
    return m_tween;
}

void Firefly::PoolInit()
{
    Poolable::PoolInit();
    m_tween.Kill(false);
}

void Firefly::PoolRelease()
{
    Poolable::PoolRelease();
    m_tween.Kill(false);
}

} // namespace SW::UI
