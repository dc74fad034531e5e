/*
 * Defines the generation kinds. The numbers are the backend's, as GenerationConfig casts its
 * integer directly: 2 becomes PropertyBased.
 */
#pragma once

#include "Models/Game/EnumNames.hpp"

#include <cstdint>

namespace SW::Models::Game
{

enum class GenerationType : std::int32_t
{
    Fixed = 0,
    ClassBased = 1,
    PropertyBased = 2,
};

template <> struct EnumNames<GenerationType>
{
    static constexpr std::array<std::string_view, 3> Values{"Fixed", "ClassBased", "PropertyBased"};
};

} // namespace SW::Models::Game
