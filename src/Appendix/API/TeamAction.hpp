/*
 * Gives joining and leaving a team fixed 32-bit numeric values.
 */
#pragma once

#include <cstdint>

namespace SW::Appendix
{

enum class TeamAction : std::int32_t
{
    Join = 0,
    Leave = 1,
};

} // namespace SW::Appendix
