#pragma once

#include "Engine/Tween/TweenCore.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace Engine
{

// Plays every top-level tween. The App updates it once per frame after the routines; tweens created
// while it updates start on the next update.
class TweenManager
{
public:
    static TweenManager& Main();

    void Add(std::shared_ptr<Detail::TweenCore> tween);
    void Update(float deltaTime, float unscaledDeltaTime);

    // Kills every tween linked to `node`; returns how many.
    int KillLinkedTo(const Node* node, bool complete = false);
    void KillAll(bool complete = false);
    // Playing or paused top-level tweens.
    std::size_t ActiveCount() const;

private:
    std::vector<std::shared_ptr<Detail::TweenCore>> m_tweens;
    bool m_updating = false;
};

} // namespace Engine
