/*
 * Turns keys into display text through the installed resolver, or through the shared Localizer
 * when none is set. SetResolver swaps that source, and Generation() lets callers notice the swap.
 * Loading and parsing strings go straight to the Localizer.
 */
#include "UI/UIText.hpp"

#include "Localize/Localizer.hpp"

namespace SW::UI
{

namespace
{
UIText::Resolver& CurrentResolver()
{
    static UIText::Resolver resolver;
    return resolver;
}
int& ResolverGeneration()
{
    static int generation = 0;
    return generation;
}
Keel::Localize::Localizer& Loaded()
{
    return Keel::Localize::Localizer::Instance();
}
} // namespace

std::string UIText::Localize(const std::string& key)
{
    if (CurrentResolver())
        return CurrentResolver()(key);
    return Loaded().Localize(key);
}

std::string UIText::Localize(const std::string& key, std::int64_t count)
{
    if (CurrentResolver())
        return CurrentResolver()(key);
    return Loaded().Localize(key, count);
}

void UIText::SetResolver(Resolver resolver)
{
    CurrentResolver() = std::move(resolver);
    ++ResolverGeneration();
}

int UIText::Generation()
{
    // The sum moves when a resolver is set: 2 + 3 gives 5, and after SetResolver 3 + 3 gives 6.
    return ResolverGeneration() + Loaded().Generation();
}

bool UIText::Exists(std::string_view key)
{
    // The resolver is not asked here, even while Localize takes its text from it.
    return Loaded().Exists(key);
}

std::string UIText::StringFilePath(std::string_view language)
{
    return Loaded().StringFilePath(language);
}

bool UIText::LoadStrings(std::string_view language)
{
    return Loaded().LoadStrings(language);
}

bool UIText::TryParseStrings(std::string_view text, Strings& out, std::string* error)
{
    return Keel::Localize::Localizer::TryParseStrings(text, out, error);
}

} // namespace SW::UI
