#include "Framework/UI/ViewAnimationPlayer.hpp"

#include "Engine/Scene/Node.hpp"

namespace Norva::UI
{

void ViewAnimationPlayer::Play(const ViewAnimation& animation, std::function<void()> onEnd)
{
    Stop();
    m_playingName = animation.Name;
    if (!animation.IsValid())
    {
        // A view without this animation ends it at once, as an empty clip would.
        if (onEnd)
            onEnd();
        return;
    }
    m_playing = animation.Build(*GetNode());
    m_playing.SetUnscaled(true).SetLink(GetNode()).OnComplete(
        [onEnd = std::move(onEnd)]
        {
            if (onEnd)
                onEnd();
        });
}

void ViewAnimationPlayer::Stop()
{
    m_playing.Kill(false);
    m_playing = {};
    m_playingName.clear();
}

} // namespace Norva::UI
