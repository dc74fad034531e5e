/*
 * Looks up stringKey in Localizer and writes the result to the node's Text component. The
 * subscription to language changes lasts from OnEnable to OnDisable, and Start refreshes once
 * more, which covers syncOnEnable being off.
 */
#include "Localize/TextStaticLocalizer.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Text.hpp"
#include "Localize/Localizer.hpp"

namespace Keel::Localize
{

void TextStaticLocalizer::OnEnable()
{
    if (autosync)
        m_localeToken =
            Localizer::Instance().OnLocaleDidChange.Subscribe([this](const std::string&) { Refresh(); });
    if (syncOnEnable)
        Refresh();
}

void TextStaticLocalizer::Start()
{
    if (stringKey.empty())
        Engine::Log::Warning(
            Engine::Format("[TextStaticLocalizer] '{0}' has no string key.", GetNode()->Name()));
    Refresh();
}

void TextStaticLocalizer::OnDisable()
{
    m_localeToken.Reset();
}

void TextStaticLocalizer::Refresh()
{
    if (stringKey.empty())
        return;
    // Looked up at each refresh rather than kept, so a Text added after start-up is found too.
    auto* text = GetNode()->GetComponent<Engine::UI::Text>();
    if (text == nullptr)
    {
        Engine::Log::Warning("[TextStaticLocalizer] No supported text component to localize.");
        return;
    }
    text->SetText(Localizer::Instance().Localize(stringKey));
}

} // namespace Keel::Localize
