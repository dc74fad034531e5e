#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "Framework/UI/ViewAnimation.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace Norva::UI
{

// Plays one view animation at a time, on unscaled time (views animate while gameplay is paused).
class ViewAnimationPlayer : public Engine::Component
{
public:
    // Stops any other animation first; `onEnd` runs when this one reaches its end.
    void Play(const ViewAnimation& animation, std::function<void()> onEnd);
    void Stop();
    bool IsPlaying() const { return m_playing.IsPlaying(); }
    bool IsPlaying(std::string_view name) const { return IsPlaying() && m_playingName == name; }
    const std::string& PlayingName() const { return m_playingName; }

protected:
    void OnDisable() override { Stop(); }

private:
    Engine::Sequence m_playing;
    std::string m_playingName;
};

} // namespace Norva::UI
