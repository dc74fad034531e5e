#pragma once

#include "Engine/Core/Log.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace SW::UI
{

// The level screens' texts by localization key, resolved through UIText (the string files under
// assets/Localizations/); a missing key logs an error and shows as itself.
//
//   label->SetText(GameTexts::Get("game.lose.timeup.title"));
//   label->SetText(GameTexts::Format("level.format", rank));     // "Level 12"
//
// A whole number as the first argument also picks the key's plural variant, where it has them
// ("booster.B.description.format#one" / "#other").
class GameTexts
{
public:
    static std::string Get(std::string_view key);
    static std::string Get(std::string_view key, std::int64_t count);
    template <typename First, typename... Args>
    static std::string Format(std::string_view key, const First& first, const Args&... args)
    {
        if constexpr (std::is_integral_v<First> && !std::is_same_v<First, bool>)
            return Engine::Format(Get(key, static_cast<std::int64_t>(first)), first, args...);
        else
            return Engine::Format(Get(key), first, args...);
    }
};

} // namespace SW::UI
