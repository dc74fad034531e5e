#pragma once

#include <cstdint>

namespace Keel::Analytics
{

// The analytics layer's consent. Every engine treats Unknown like Agree: collection is on unless the
// player disagreed.
enum class Consent : std::int32_t
{
    Unknown = 0,
    Disagree = 1,
    Agree = 2,
};

inline bool IsCollectionAllowed(Consent consent)
{
    return consent != Consent::Disagree;
}

} // namespace Keel::Analytics
