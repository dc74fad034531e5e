#pragma once

#include "Engine/Core/Log.hpp"

#include <string>
#include <string_view>

namespace SW::UI
{

// The user-visible texts of the level screens, by localization key, in English. The one table the
// screens read until the localizer is in; an unknown key shows as itself so a missing string is seen.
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
