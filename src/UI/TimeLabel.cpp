/*
 * Shows a countdown, runs its clock animation and switches to a frozen look and back. ToggleFreeze
 * is the centre: it starts or stops the clock and the pulsing effect, then changes the colours at
 * once or through a tween. One tween handles the colours and another the effect, so the effect can
 * be paused alone.
 */
#include "UI/TimeLabel.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"

#include <cstdio>

namespace SW::UI
{
using namespace Engine;

// Negative values show as 00:00, and minutes wrap at the hour: 3725 s is 62 minutes and 5 seconds,
// shown as 02:05.
std::string TimeLabel::FormatTime(int seconds)
{
    const int s = seconds > 0 ? seconds : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", (s / 60) % 60, s % 60);
    return text;
}

void TimeLabel::SetTime(int seconds)
{
    if (m_label != nullptr)
        m_label->SetText(FormatTime(seconds));
    if (seconds <= 0)
        ToggleClockAnimation(false);
}

void TimeLabel::Clear()
{
    SetTime(0);
    ToggleFreeze(false, false, 0.2f);
    // Must come last, because unfreezing in the line above starts the clock again.
    ToggleClockAnimation(false);
}

void TimeLabel::ToggleClockAnimation(bool enable)
{
    if (m_clockAnimation == nullptr)
        return;
    if (enable)
    {
        // Stopping only sets the speed to zero, so a clip that still counts as playing is not
        // restarted and the hand continues from where it stood.
        if (!m_clockAnimation->IsPlaying(CT_CLOCK_CLIP))
            m_clockAnimation->Play(CT_CLOCK_CLIP);
        m_clockAnimation->Speed = 1.0f;
    }
    else
    {
        // The hand stops where it is.
        m_clockAnimation->Speed = 0.0f;
    }
}

bool TimeLabel::IsClockRunning() const
{
    // The speed has to be checked as well, since a stopped clock can still have its clip playing.
    return m_clockAnimation != nullptr && m_clockAnimation->IsPlaying(CT_CLOCK_CLIP) &&
           m_clockAnimation->Speed > 0.0f;
}

void TimeLabel::ToggleFreeze(bool enable, bool animated, float duration)
{
    // The old colour tween must end before the current colours are read below as the start of the
    // new one.
    m_freezeTween.Kill(true);
    m_frozen = enable;
    const Color font = enable ? m_freezeFontColor : m_initialFontColor;
    const Color background = enable ? m_freezeBackgroundColor : m_initialBackgroundColor;
    if (enable)
    {
        if (animated)
            StartFreezeVFX();
        ToggleClockAnimation(false);
    }
    else
    {
        StopFreezeVFX();
        ToggleClockAnimation(true);
    }
    if (!animated)
    {
        ApplyColors(font, background);
        return;
    }
    const Color fontFrom = m_label != nullptr ? m_label->GetColor() : font;
    const Color backgroundFrom = m_background != nullptr ? m_background->GetColor() : background;
    // The colours are captured by value because the tween runs after this method has returned.
    m_freezeTween = Tweens::FromTo(0.0f, 1.0f, duration,
                                   [=, this](float t) {
                                       ApplyColors(Color::Lerp(fontFrom, font, t),
                                                   Color::Lerp(backgroundFrom, background, t));
                                   })
                        .SetLink(GetNode());
}

void TimeLabel::ApplyColors(Color font, Color background)
{
    if (m_label != nullptr)
        m_label->SetColor(font);
    if (m_background != nullptr)
        m_background->SetColor(background);
    // The icon takes the background's colour at full opacity, so it stays solid over a translucent
    // background.
    if (m_icon != nullptr)
        m_icon->SetColor(background.WithAlpha(1.0f));
}

void TimeLabel::StartFreezeVFX()
{
    if (m_freezeVFX == nullptr)
        return;
    m_freezeVFX->SetActive(true);
    m_vfxTween.Kill();
    // Restarting at scale 1 keeps the pulse between 1 and 1.15, even if the last one stopped
    // midway.
    m_freezeVFX->SetLocalScale(1.0f);
    m_vfxTween =
        Tweens::Scale(m_freezeVFX, 1.15f, 0.6f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
}

void TimeLabel::StopFreezeVFX()
{
    m_vfxTween.Kill();
    if (m_freezeVFX != nullptr)
        m_freezeVFX->SetActive(false);
}

void TimeLabel::ToggleVFXPause(bool pause)
{
    if (pause)
        m_vfxTween.Pause();
    else
        m_vfxTween.Play();
}

bool TimeLabel::IsFreezeVFXPlaying() const
{
    // A paused effect stays visible but does not count as playing.
    return m_freezeVFX != nullptr && m_freezeVFX->ActiveSelf() && m_vfxTween.IsPlaying();
}

const std::string& TimeLabel::Text() const
{
    // The result is a reference, so the fallback string must outlive the call.
    static const std::string empty;
    return m_label != nullptr ? m_label->GetText() : empty;
}

void TimeLabel::OnDisable()
{
    m_freezeTween.Kill(true);
    m_vfxTween.Kill();
}

} // namespace SW::UI
