#pragma once

#include "Engine/Animation/AnimationClip.hpp"
#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Component.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Node;

// Plays one clip at a time on its node's tree. Events fire once each time their moment is passed,
// even when one long frame passes several; the end of a Once clip raises OnClipFinished.
class Animation : public Component
{
public:
    float Speed = 1.0f;
    bool UnscaledTime = false;

    Event<const std::string&> OnEvent;        // a clip event by name
    Event<const std::string&> OnClipFinished; // clip name

    void AddClip(std::shared_ptr<const AnimationClip> clip);
    bool HasClip(std::string_view name) const;
    // Stops any other clip and plays this one from the start; false for an unknown clip.
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return m_current != nullptr; }
    bool IsPlaying(std::string_view name) const;
    float CurrentTime() const { return m_time; }
    // Shows the clip at `time` without playing it.
    bool Sample(std::string_view name, float time);

    // Calls `handler` whenever the event `name` fires (kept while the component lives).
    void AddEventHandler(std::string name, std::function<void()> handler);

protected:
    void Update() override;

private:
    struct Bound
    {
        std::function<void(float)> Setter;
        const AnimationCurve* Curve = nullptr;
    };
    const AnimationClip* Find(std::string_view name) const;
    void Bind(const AnimationClip& clip);
    void Apply(float time);
    void FireEvents(float from, float to, bool includeFrom);

    std::vector<std::shared_ptr<const AnimationClip>> m_clips;
    const AnimationClip* m_current = nullptr;
    std::vector<Bound> m_bound;
    float m_time = 0.0f;
    std::uint64_t m_playId = 0;
    std::vector<std::pair<std::string, std::function<void()>>> m_handlers;
};

} // namespace Engine
