#pragma once

#include <cstdint>

namespace SW::Appendix
{

// The player's last answer to the rating prompt; stored as its number.
enum class Rating : std::int32_t
{
    Unknown = 0,
    None = 1,
    Like = 2,
    Dislike = 3,
};

} // namespace SW::Appendix
