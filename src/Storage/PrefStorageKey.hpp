#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace Keel::Storage
{

// The value a key answers when nothing is stored: T itself for numbers, booleans and enumerations;
// an absent value for texts and records.
template <typename T> using PrefDefault = std::conditional_t<std::is_class_v<T>, std::optional<T>, T>;

// One stored value: its base key, its default and whether every access names a storage identifier.
// Owners keep their keys as static members (Player::PF_USER_ID ...).
//
//   static inline const PrefStorageKey<std::int32_t> PF_LEVEL{"player.gameplay.core.level.reach", 1};
//   static inline const PrefStorageKey<std::int32_t> PF_BALANCE{"norva.wallet.currencies.balance", 0, true};
//   static inline const PrefStorageKey<TimerCollection> PF_SAVE{"norva.timers.save"}; // absent by default
template <typename T> class PrefStorageKey
{
public:
    using ValueType = T;
    using DefaultType = PrefDefault<T>;

    PrefStorageKey(std::string key, DefaultType defaultValue = DefaultType{}, bool needsStorageId = false)
        : Key(std::move(key)), DefaultValue(std::move(defaultValue)), NeedsStorageId(needsStorageId)
    {
    }

    const std::string& ToString() const { return Key; }

    const std::string Key;
    const DefaultType DefaultValue;
    const bool NeedsStorageId;
};

} // namespace Keel::Storage
