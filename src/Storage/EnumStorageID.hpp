#pragma once

#include "Storage/IStorageIdentifier.hpp"

#include <string>

namespace Keel::Storage
{

// Identifier from an enumeration value: its declared name in lower case (ASCII rules, whatever the
// player's locale), underscores kept: Currency::Jokers_A gives "jokers_a".
//
//   PrefStorage::GetInt(CT_BALANCE_KEY, EnumStorageID(Currency::Coins)); // "...balance.coins"
//
// The name comes from `ToString(value)` found next to the enumeration (argument-dependent lookup).
template <typename E> class EnumStorageID final : public IStorageIdentifier
{
public:
    explicit EnumStorageID(E value) : Value(value) {}

    std::string Identifier() const override
    {
        std::string name = ToString(Value);
        for (char& c : name)
        {
            if (c >= 'A' && c <= 'Z')
            {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return name;
    }

    E Value;
};

} // namespace Keel::Storage
