#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace SW::Models::Game
{

// Names of an enumeration whose values run from 0 without gaps. Each enumeration header specialises
// it with `static constexpr std::array<std::string_view, N> Values`.
template <typename E> struct EnumNames;

// The value's name, or its number as text when the value has no name.
template <typename E> std::string ToString(E value)
{
    const auto index = static_cast<std::int64_t>(value);
    const auto& names = EnumNames<E>::Values;
    if (index >= 0 && index < static_cast<std::int64_t>(names.size()))
    {
        return std::string(names[static_cast<std::size_t>(index)]);
    }
    return std::to_string(index);
}

// Exact, case-sensitive name match.
template <typename E> [[nodiscard]] bool TryParseEnum(std::string_view text, E& out)
{
    const auto& names = EnumNames<E>::Values;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        if (names[i] == text)
        {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

template <typename E> constexpr bool IsNamedValue(E value)
{
    const auto index = static_cast<std::int64_t>(value);
    return index >= 0 && index < static_cast<std::int64_t>(EnumNames<E>::Values.size());
}

} // namespace SW::Models::Game
