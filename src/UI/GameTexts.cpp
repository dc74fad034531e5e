/*
 * Copies the key into a string and asks UIText for its text, with or without a count.
 */
#include "UI/GameTexts.hpp"

#include "UI/UIText.hpp"

namespace SW::UI
{

std::string GameTexts::Get(std::string_view key)
{
    return UIText::Localize(std::string(key));
}

std::string GameTexts::Get(std::string_view key, std::int64_t count)
{
    return UIText::Localize(std::string(key), count);
}

} // namespace SW::UI
