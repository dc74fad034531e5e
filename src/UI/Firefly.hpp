#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "Framework/Pool/Poolable.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace SW::UI
{

// One object flying along a wavy random curve from a source to a destination: the darts,
// fireworks and tornado pieces of the power-up shows. Taken from and returned to the pool.
class Firefly : public Norva::Tools::Pool::Poolable
{
public:
    using Callback = std::function<void()>;

    Engine::Tween DOFly(Engine::Vector3 source, Engine::Vector3 destination, Engine::Vector3 offset,
                        float duration, int maxWaypoints, Callback completion);
    Engine::Tween DOFly(Engine::Vector3 source, const std::vector<Engine::Vector3>& destinations,
                        float duration, int pointMaxCount, Callback completion);
    Engine::Tween DOConstraintFly(Engine::Vector3 source, Engine::Vector3 destination, float duration,
                                  int maxWaypoints, std::optional<float> yConstraint, Callback completion);

    void PoolInit() override;
    void PoolRelease() override;
    bool IsFlying() const { return m_tween.IsPlaying(); }

    // The points of a flight after the start: triples of (waypoint, leaving control, entering
    // control). Draws from the shared generator in the order the flight does; public for tests.
    struct Plan
    {
        std::vector<Engine::Vector3> Points;
        float Duration = 0.0f;
    };
    static Plan PlanFly(Engine::Vector3 source, Engine::Vector3 destination, Engine::Vector3 offset,
                        float duration, int waypointsMinInclusive, int waypointsMaxExclusive,
                        Engine::Vector3 sideAxis);

protected:
    void OnDestroy() override { m_tween.Kill(false); }

private:
    Engine::Sequence m_tween;
};

} // namespace SW::UI
