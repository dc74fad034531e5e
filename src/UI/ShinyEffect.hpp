#pragma once

#include "Engine/Core/Routine.hpp"
#include "Engine/Scene/Component.hpp"

namespace Engine::UI
{
class Image;
class RectTransform;
} // namespace Engine::UI

namespace SW::UI
{

// A glint that sweeps across its rectangle again and again, with a pause between two sweeps (the
// medal of a leaderboard row). It keeps playing across disabling: enabled again, it starts over.
class ShinyEffect : public Engine::Component
{
public:
    // The glint: a child stretched over the height of this rectangle, narrower than it.
    Engine::UI::RectTransform* m_glint = nullptr;
    Engine::UI::Image* m_glintImage = nullptr;
    float m_sweepDuration = 0.45f;
    // Seconds between the end of a sweep and the start of the next.
    float m_pause = 2.0f;

    void Play();
    void Stop();
    bool IsPlaying() const { return m_playing; }
    void SetPause(float seconds) { m_pause = seconds; }
    float Pause() const { return m_pause; }

    // Builds the effect and its glint on `node`, which has a rectangle.
    static ShinyEffect* Create(Engine::Node* node);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine Sweep();
    void ShowGlint(float progress);

    bool m_playing = false;
    Engine::RoutineHandle m_routine;
};

} // namespace SW::UI
