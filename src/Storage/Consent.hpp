#pragma once

#include <cstdint>

namespace Keel::Storage
{

// A player's answer to a consent prompt (ads, analytics), as stored; the privacy service reads and
// writes it through PrefStorageKeys.
enum class Consent : std::int32_t
{
    Unknown = 0,
    Disagree = 1,
    Agree = 2,
};

} // namespace Keel::Storage
