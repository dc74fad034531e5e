#pragma once

#include <functional>
#include <string>

namespace SW::UI
{

// Resolves the localization keys the widgets show themselves (time suffixes, qualifiers). The
// localizer plugs itself in; until then a built-in English table answers, and unknown keys come
// back as they are.
class UIText
{
public:
    using Resolver = std::function<std::string(const std::string& key)>;

    static std::string Localize(const std::string& key);
    static void SetResolver(Resolver resolver);
    // Raised-less: callers that cache resolved texts compare this number to notice a new resolver.
    static int Generation();
};

} // namespace SW::UI
