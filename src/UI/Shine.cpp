/*
 * Flashes a white glow over a parent: Create adds it hidden, and Play shows it at full alpha,
 * holds it, fades it out and hides the node again. The one tween is replaced on each call, so a
 * call during a flash starts it over.
 */
#include "UI/Shine.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/CanvasGroup.hpp"

namespace SW::UI
{

Shine* Shine::Create(const UIBuilder& parent, UIBuilder::Shape shape)
{
    UIBuilder glow = parent.Child("Shine", -6, -6, -6, -6);
    glow.Fill(Engine::Color{1.0f, 1.0f, 1.0f, 1.0f}, shape);
    auto* shine = glow.Node()->AddComponent<Shine>();
    shine->m_group = glow.Node()->AddComponent<Engine::UI::CanvasGroup>();
    // A glow never takes the tap meant for what it covers.
    shine->m_group->BlocksRaycasts = false;
    shine->m_group->Interactable = false;
    glow.Node()->SetActive(false);
    return shine;
}

void Shine::Play()
{
    // The old tween goes first, or its fade would compete with the new one.
    m_tween.Kill(false);
    Engine::Node* node = GetNode();
    Engine::UI::CanvasGroup* group = m_group;
    node->SetActive(true);
    group->Alpha = 1.0f;
    // With CT_HOLD at 0.35 and CT_FADE at 0.45, the node is hidden 0.8 seconds after the call.
    m_tween = Engine::Tweens::To([group] { return group->Alpha; }, [group](float a) { group->Alpha = a; },
                                 0.0f, CT_FADE)
                  .SetDelay(CT_HOLD)
                  .SetEase(Engine::Ease::InQuad)
                  .SetUnscaled(true)
                  .SetLink(node)
                  .OnComplete([node] { node->SetActive(false); });
}

} // namespace SW::UI
