#pragma once

#include "Engine/Animation/Animation.hpp"
#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Tween.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/BaseCounter.hpp"

namespace SW::UI
{

// The level countdown ("mm:ss") with a ticking clock icon; frost colours while the clock is frozen.
class TimeLabel : public BaseCounter
{
public:
    static constexpr const char* CT_CLOCK_CLIP = "TimerCounter_ClockIdle_ANIM";

    Engine::UI::Image* m_icon = nullptr;
    Engine::UI::Image* m_background = nullptr;
    Engine::UI::Text* m_label = nullptr;
    // The sparkle over the label while frozen: shown while playing, its pulse held while paused.
    Engine::Node* m_freezeVFX = nullptr;
    Engine::Animation* m_clockAnimation = nullptr;
    Engine::Color m_freezeFontColor{0.16f, 0.42f, 0.75f, 1.0f};
    Engine::Color m_initialFontColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color m_freezeBackgroundColor{0.78f, 0.93f, 1.0f, 1.0f};
    Engine::Color m_initialBackgroundColor{0.25f, 0.20f, 0.42f, 0.92f};

    void SetTime(int seconds);
    void Clear();
    void ToggleClockAnimation(bool enable);
    void ToggleFreeze(bool enable, bool animated, float duration);
    void ToggleVFXPause(bool pause);

    const std::string& Text() const;
    bool IsClockRunning() const;
    bool IsFrozenLook() const { return m_frozen; }
    bool IsFreezeVFXPlaying() const;

    // "mm:ss" of a duration; hours are not shown.
    static std::string FormatTime(int seconds);

protected:
    void OnDisable() override;

private:
    void StartFreezeVFX();
    void StopFreezeVFX();
    void ApplyColors(Engine::Color font, Engine::Color background);

    Engine::Tween m_freezeTween;
    Engine::Tween m_vfxTween;
    bool m_frozen = false;
};

} // namespace SW::UI
