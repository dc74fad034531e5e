/*
 * Hands each key to UIText as an owned string.
 */
#include "UI/GameTexts.hpp"

#include "UI/UIText.hpp"

namespace SW::UI
{

std::string GameTexts::Get(std::string_view key)
{
    return UIText::Localize(std::string(key));
}

} // namespace SW::UI
