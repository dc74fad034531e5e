/*
 * Applies a switch's state to whichever of its optional parts are set. Check icon and background
 * change at once, while knob and shine can be animated. Both tweens use unscaled time, and each is
 * killed before its successor starts.
 */
#include "UI/ToggleButton.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"

namespace SW::UI
{

void ToggleButton::Toggle(bool isOn, bool animated)
{
    IsOn = isOn;
    if (m_checkIcon != nullptr)
        m_checkIcon->SetActive(isOn);
    if (m_background != nullptr)
    {
        m_background->SetSprite(isOn ? m_selectedBackgroundSP : m_normalBackgroundSP);
        m_background->SetColor(isOn ? m_selectedColor : m_normalColor);
    }
    if (m_knob != nullptr)
    {
        // Killed for an immediate change too: a slide still running would write over the position
        // set below.
        m_slide.Kill(false);
        const Engine::Vector2 target = isOn ? m_knobOnPosition : m_knobOffPosition;
        if (animated)
        {
            Engine::UI::RectTransform* knob = m_knob;
            m_slide =
                Engine::Tweens::To([knob] { return knob->AnchoredPosition(); },
                                   [knob](Engine::Vector2 p) { knob->SetAnchoredPosition(p); }, target, 0.18f)
                    .SetEase(Engine::Ease::OutBack)
                    .SetUnscaled(true)
                    .SetLink(knob->GetNode());
        }
        else
            m_knob->SetAnchoredPosition(target);
    }
    if (isOn && animated && m_shiny != nullptr)
    {
        // This comes before showing the node, because the old shine's completion handler hides it
        // and could hide the new shine as well.
        m_shine.Kill(true);
        Engine::Node* shiny = m_shiny;
        shiny->SetActive(true);
        shiny->SetLocalScale(0.2f);
        m_shine = Engine::Tweens::Scale(shiny, 1.4f, 0.35f)
                      .SetEase(Engine::Ease::OutQuad)
                      .SetUnscaled(true)
                      .OnComplete([shiny] { shiny->SetActive(false); });
    }
}

} // namespace SW::UI
