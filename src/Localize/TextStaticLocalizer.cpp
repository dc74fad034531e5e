/*
 * Fills a label from the localizer and fills it again when the language changes. Bind, OnEnable,
 * Start and the locale event all lead to Refresh, which looks up the key and then puts in the
 * arguments. The subscription lasts from OnEnable to OnDisable, so a label disabled during a
 * change catches up through syncOnEnable.
 */
#include "Localize/TextStaticLocalizer.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Text.hpp"
#include "Localize/Localizer.hpp"

namespace Keel::Localize
{

TextStaticLocalizer* TextStaticLocalizer::Bind(Engine::UI::Text& label, std::string key,
                                               std::vector<std::string> arguments,
                                               std::optional<std::int64_t> count)
{
    // Binding again reuses the component, so a label never has two localizers competing for its
    // text.
    auto* localizer = label.GetNode()->GetComponent<TextStaticLocalizer>();
    if (localizer == nullptr)
        localizer = label.GetNode()->AddComponent<TextStaticLocalizer>();
    localizer->stringKey = std::move(key);
    localizer->formatArguments = std::move(arguments);
    localizer->pluralCount = count;
    localizer->Refresh();
    return localizer;
}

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
    auto* text = GetNode()->GetComponent<Engine::UI::Text>();
    if (text == nullptr)
    {
        Engine::Log::Warning("[TextStaticLocalizer] No supported text component to localize.");
        return;
    }
    Localizer& localizer = Localizer::Instance();
    std::string value =
        pluralCount ? localizer.Localize(stringKey, *pluralCount) : localizer.Localize(stringKey);
    // Arguments go in after the lookup, so each language can place {0} where it needs it.
    if (!formatArguments.empty())
        value = Engine::Detail::FormatIndexed(value, formatArguments);
    text->SetText(std::move(value));
}

} // namespace Keel::Localize
