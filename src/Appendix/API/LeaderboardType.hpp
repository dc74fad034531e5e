#pragma once

#include <cstdint>

namespace SW::Appendix
{

// Each selects its own backend path.
enum class LeaderboardType : std::int32_t
{
    World_Monthly = 0,
    Local_Monthly = 1,
    Teams_Monthly = 2,
};

} // namespace SW::Appendix
