/*
 * Shows the crown tier as a picture, a glow disc and two particle effects under one node. Create
 * builds the parts and leaves them as built; Refresh then reads the tier from the ledger and
 * switches them, so it has to be called after Create and whenever the tier may have changed.
 */
#include "UI/CrownBadge.hpp"

#include "Appendix/Timeline.hpp"
#include "Engine/Render/UiParticleEmitter.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Image.hpp"
#include "Features/CrownAssist/CrownAssistLedger.hpp"
#include "UI/HudIcons.hpp"
#include "UI/SparkleEffects.hpp"
#include "UI/UIBuilder.hpp"

namespace SW::UI
{

void CrownBadge::Refresh()
{
    const bool usable = SW::Appendix::Timeline::CanUseFeature(SW::Appendix::Timeline::Feature::CrownAssist);
    // A locked feature counts as tier 0, so the parts below are switched off by the same tests.
    m_tier = usable ? Norva::Features::Metagameplay::CrownAssistLedger::CurrentTier() : 0;
    if (m_picture != nullptr)
    {
        m_picture->GetNode()->SetActive(m_tier > 0);
        if (m_tier > 0)
            HudIcons::Show(m_picture, HudIcons::CrownOf(m_tier));
    }
    if (m_glow != nullptr)
        m_glow->SetActive(m_tier > 0);
    for (Engine::Render::UiParticleEmitter* effect : {m_glowParticles, m_twinkleParticles})
        if (effect != nullptr)
        {
            // Refresh may run repeatedly: an effect that already emits is left alone instead of
            // being started anew.
            if (m_tier > 0 && !effect->System.IsEmitting())
                effect->System.Play();
            else if (m_tier == 0)
                effect->System.Stop(true);
        }
    // Depends on the feature and not on the tier: at tier 0 the node stays active with its parts
    // hidden.
    GetNode()->SetActive(usable);
}

bool CrownBadge::PlaysEffects() const
{
    return m_glowParticles != nullptr && m_glowParticles->System.IsEmitting() &&
           m_twinkleParticles != nullptr && m_twinkleParticles->System.IsEmitting();
}

CrownBadge* CrownBadge::Create(Engine::Node* parent)
{
    UIBuilder root(parent);
    UIBuilder glow = root.Child("Glow", -20, -20, -20, -20);
    glow.Fill(Engine::Color{1.0f, 0.9f, 0.4f, 0.35f}, UIBuilder::Shape::Disc);
    auto* badge = root.Node()->AddComponent<CrownBadge>();
    badge->m_glow = glow.Node();
    // A parent without a positive width counts as 150, which gives a glow of 225 and twinkles of
    // 67.5.
    const float size = root.Rect()->SizeDelta().x > 0 ? root.Rect()->SizeDelta().x : 150.0f;
    badge->m_glowParticles = SparkleEffects::CreateGlow(root.Node(), size * 1.5f, UISkin::Gold, false);
    badge->m_picture = root.Child("Crown").Icon(HudIcons::CT_CROWN_1);
    badge->m_twinkleParticles =
        SparkleEffects::CreateTwinkles(root.Node(), size * 0.45f, UISkin::Gold, false);
    return badge;
}

} // namespace SW::UI
