/*
 * Dresses the button for a difficulty by choosing a background, a badge sprite and a localized
 * label, then applying them to the widgets that are set.
 */
#include "UI/QualifierButton.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/UIText.hpp"

namespace SW::UI
{

void QualifierButton::Setup(SW::Models::Game::Difficulty difficulty)
{
    using SW::Models::Game::Difficulty;
    // These defaults serve every difficulty other than Hard and VeryHard. They are applied too, so
    // a button reused after a hard level loses its badge and label text.
    Engine::UI::Sprite background = m_mainBackgroundSP;
    Engine::UI::Sprite qualifier;
    std::string label;
    bool shown = false;
    if (difficulty == Difficulty::VeryHard)
    {
        background = m_veryHardBackgroundSP;
        qualifier = m_veryHardQualifierBackgroundSP;
        label = UIText::Localize("qualifier.veryhard");
        shown = true;
    }
    else if (difficulty == Difficulty::Hard)
    {
        background = m_hardBackgroundSP;
        qualifier = m_hardQualifierBackgroundSP;
        label = UIText::Localize("qualifier.hard");
        shown = true;
    }
    if (m_background != nullptr)
        m_background->SetSprite(background);
    // The badge node is hidden when there is no qualifier, so its empty sprite is not displayed.
    if (m_qualifierBackground != nullptr)
    {
        m_qualifierBackground->SetSprite(qualifier);
        m_qualifierBackground->GetNode()->SetActive(shown);
    }
    if (m_qualifierLabel != nullptr)
        m_qualifierLabel->SetText(label);
}

} // namespace SW::UI
