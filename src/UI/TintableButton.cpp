/*
 * Gives a button one of four looks by setting the sprite and colour of its container image.
 */
#include "UI/TintableButton.hpp"

#include "Engine/UI/Image.hpp"

namespace SW::UI
{

void TintableButton::Setup(Tint tint)
{
    // Stored before the null check, so CurrentTint answers correctly even without a container.
    m_tint = tint;
    if (m_container == nullptr)
        return;
    switch (tint)
    {
    case Tint::Neutral:
        m_container->SetSprite(m_neutralTintSP);
        break;
    case Tint::Positive:
        m_container->SetSprite(m_positiveTintSP);
        break;
    case Tint::Negative:
        m_container->SetSprite(m_negativeTintSP);
        break;
    case Tint::Unusable:
        m_container->SetSprite(m_unusableTintSP);
        break;
    }
    // Indexed by enum value: Negative is 2, the third colour.
    m_container->SetColor(m_tintColors[static_cast<std::size_t>(tint)]);
}

} // namespace SW::UI
