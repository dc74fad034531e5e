/*
 * Sweeps a tilted glint across a rectangle in an endless routine. m_playing says that the effect
 * is wanted, while m_routine is the sweep at work, which also needs an active node. OnDisable
 * therefore stops the routine but leaves the flag, from which OnEnable starts afresh. Sweep keeps
 * the time and ShowGlint turns its progress into a position and an alpha.
 */
#include "UI/ShinyEffect.hpp"

#include "Engine/Core/Time.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "UI/UISkin.hpp"

#include <algorithm>
#include <cmath>

namespace SW::UI
{

void ShinyEffect::Play()
{
    if (m_playing)
        return;
    m_playing = true;
    // On an inactive node only the flag is set, and OnEnable starts the sweep later.
    if (GetNode()->ActiveInHierarchy())
    {
        m_routine.Stop();
        m_routine = StartRoutine(Sweep());
    }
}

void ShinyEffect::Stop()
{
    m_playing = false;
    m_routine.Stop();
    // The routine may have been stopped in the middle of a sweep, with the glint still showing.
    if (m_glint != nullptr)
        m_glint->GetNode()->SetActive(false);
}

void ShinyEffect::OnEnable()
{
    if (m_playing)
    {
        m_routine.Stop();
        m_routine = StartRoutine(Sweep());
    }
}

void ShinyEffect::OnDisable()
{
    m_routine.Stop();
}

void ShinyEffect::ShowGlint(float progress)
{
    if (m_glint == nullptr)
        return;
    // With a width of 100 and a glint of 26, x runs from -63 at progress 0 through 0 at 0.5 to 63
    // at 1.
    auto* rect = GetNode()->GetComponent<Engine::UI::RectTransform>();
    const float width = rect != nullptr ? rect->Size().x : 0.0f;
    const float glint = m_glint->Size().x;
    // From just left of the rectangle to just right of it, brightest in the middle.
    m_glint->SetAnchoredPosition({-width * 0.5f - glint * 0.5f + progress * (width + glint), 0});
    if (m_glintImage != nullptr)
        m_glintImage->SetColor(UISkin::OnColor.WithAlpha(0.75f * std::sin(progress * 3.14159265f)));
}

Engine::Routine ShinyEffect::Sweep()
{
    while (true)
    {
        if (m_glint != nullptr)
            m_glint->GetNode()->SetActive(true);
        float elapsed = 0.0f;
        // A duration of 0 or less skips the sweep and leaves only the pause.
        while (elapsed < m_sweepDuration)
        {
            ShowGlint(std::clamp(elapsed / std::max(0.01f, m_sweepDuration), 0.0f, 1.0f));
            co_await Engine::NextFrame();
            elapsed += Engine::Time::UnscaledDeltaTime();
        }
        if (m_glint != nullptr)
            m_glint->GetNode()->SetActive(false);
        co_await Engine::RealtimeSeconds(m_pause);
    }
}

ShinyEffect* ShinyEffect::Create(Engine::Node* node)
{
    auto* effect = node->AddComponent<ShinyEffect>();
    Engine::Node* glint = node->CreateChild("Glint");
    auto* rect = glint->AddComponent<Engine::UI::RectTransform>();
    // The anchors span the parent's height, so the -10 below makes the glint 10 shorter than the
    // parent, while 26 is its whole width.
    rect->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    rect->SetSizeDelta({26, -10});
    glint->SetLocalEulerAngles({0, 0, -20});
    auto* image = glint->AddComponent<Engine::UI::Image>();
    image->SetColor(UISkin::OnColor.WithAlpha(0.0f));
    image->SetSprite(UISkin::RoundedSmall());
    image->Type = Engine::UI::Image::ImageType::Sliced;
    image->RaycastTarget = false;
    glint->SetActive(false);
    effect->m_glint = rect;
    effect->m_glintImage = image;
    return effect;
}

} // namespace SW::UI
