#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Component.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine::UI
{
class Text;
}

namespace Keel::Localize
{

// Keeps the text of its node's label in the loaded language: the label shows Localize(stringKey),
// again whenever the language changes (autosync) and when the node is enabled (syncOnEnable). So
// every open text follows a new language at once.
//
// A label made in code is bound the same way, with the values of its {0}, {1} ...; a whole number
// first also picks the key's plural form:
//   TextStaticLocalizer::Bind(*title, "level.format", rank);              // "Level 12", "Уровень 12"
//   TextStaticLocalizer::Bind(*hint, "booster.B.description.format", 30); // "Adds 30 seconds ..."
// A bound label's text is the localizer's: change it by binding again, not with SetText.
class TextStaticLocalizer : public Engine::Component
{
public:
    std::string stringKey;
    bool autosync = true;
    bool syncOnEnable = true;
    // The texts that stand for {0}, {1} ... in the string.
    std::vector<std::string> formatArguments;
    // Picks the plural form of a counted text ("key#one", "key#other" ...).
    std::optional<std::int64_t> pluralCount;

    void Refresh();

    // The label's localizer (added to its node when it has none), set to `key` and `args`, and the
    // label refreshed now.
    template <typename... Args>
    static TextStaticLocalizer* Bind(Engine::UI::Text& label, std::string key, const Args&... args)
    {
        std::optional<std::int64_t> count;
        if constexpr (sizeof...(Args) > 0)
            count = CountOf(args...);
        return Bind(label, std::move(key), {Engine::Detail::ToText(args)...}, count);
    }
    static TextStaticLocalizer* Bind(Engine::UI::Text& label, std::string key,
                                     std::vector<std::string> arguments, std::optional<std::int64_t> count);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    template <typename First, typename... Rest>
    static std::optional<std::int64_t> CountOf(const First& first, const Rest&...)
    {
        if constexpr (std::is_integral_v<First> && !std::is_same_v<First, bool>)
            return static_cast<std::int64_t>(first);
        else
            return std::nullopt;
    }

    Engine::EventToken m_localeToken;
};

} // namespace Keel::Localize
