#pragma once

#include "Engine/Core/Log.hpp"

#include <string>
#include <string_view>

namespace SW::UI
{

// The level screens' texts by localization key, resolved through UIText (the string files under
// assets/Localizations/); a missing key logs an error and shows as itself.
//
//   label->SetText(GameTexts::Get("game.lose.timeup.title"));
//   label->SetText(GameTexts::Format("level.format", rank));     // "Level 12"
class GameTexts
{
public:
    static std::string Get(std::string_view key);
    template <typename... Args> static std::string Format(std::string_view key, const Args&... args)
    {
        return Engine::Format(Get(key), args...);
    }
};

} // namespace SW::UI
