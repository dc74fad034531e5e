#pragma once

#include <string>

namespace Keel::Storage
{

// Lets one PrefStorageKey stand for a family of stored values, one per identifier: the composed key
// is "<key>.<Identifier>".
class IStorageIdentifier
{
public:
    virtual ~IStorageIdentifier() = default;
    virtual std::string Identifier() const = 0;
};

} // namespace Keel::Storage
