#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Tween.hpp"
#include "UI/UIBuilder.hpp"

namespace Engine::UI
{
class CanvasGroup;
}

namespace SW::UI
{

// A flash over something that was tapped (the id copied, the version): it lights up at once, holds a
// moment and fades out; hidden between flashes. What it shows besides the white glow (a "Copied!"
// caption) is added to its node by the caller.
//
//   Shine* shine = Shine::Create(idRow, UIBuilder::Shape::Medium);
//   shine->Play();
class Shine : public Engine::Component
{
public:
    static constexpr float CT_HOLD = 0.35f;
    static constexpr float CT_FADE = 0.45f;

    // A child stretched over `parent`, glowing in the given shape, hidden.
    static Shine* Create(const UIBuilder& parent, UIBuilder::Shape shape);

    void Play();
    bool IsPlaying() const { return m_tween.IsPlaying(); }

protected:
    void OnDestroy() override { m_tween.Kill(false); }

private:
    Engine::UI::CanvasGroup* m_group = nullptr;
    Engine::Tween m_tween;
};

} // namespace SW::UI
