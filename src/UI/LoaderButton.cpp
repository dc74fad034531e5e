/*
 * Switches a button between its label and a spinner; Setup writes the text and leaves the
 * switching to ToggleLoader.
 */
#include "UI/LoaderButton.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Text.hpp"
#include "Framework/Shared/Spinner.hpp"

namespace SW::UI
{

void LoaderButton::Setup(const std::string& label, bool loadingEnabled)
{
    if (m_label != nullptr)
        m_label->SetText(label);
    ToggleLoader(loadingEnabled);
}

void LoaderButton::ToggleLoader(bool loadingEnabled)
{
    if (m_spinner != nullptr)
        m_spinner->Toggle(loadingEnabled);
    // Only the node is hidden, so the text is still there when loading ends.
    if (m_label != nullptr)
        m_label->GetNode()->SetActive(!loadingEnabled);
}

} // namespace SW::UI
