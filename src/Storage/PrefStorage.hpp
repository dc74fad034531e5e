#pragma once

#include "Engine/Core/Json.hpp"
#include "Storage/IStorageIdentifier.hpp"
#include "Storage/PrefStorageKey.hpp"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace Keel::Storage
{

// The optional storage identifier of every PrefStorage call: nothing, or any IStorageIdentifier
// (a temporary is fine, it lives until the call returns).
class StorageId
{
public:
    StorageId() = default;
    StorageId(std::nullptr_t) {}
    StorageId(const IStorageIdentifier& id) : m_id(&id) {}
    const IStorageIdentifier* Get() const { return m_id; }
    explicit operator bool() const { return m_id != nullptr; }

private:
    const IStorageIdentifier* m_id = nullptr;
};

// The one way the game's code reads and writes the device's preference store (Engine::PreferenceStore).
// Stateless. Outside the game's frame loop every write and delete is on disk when it returns; inside
// it the store commits a frame's writes together at the frame's end, and reads see them at once.
//
//   PrefStorage::SetInt(Wallet::PF_BALANCE, 120, EnumStorageID(Currency::Coins));
//   std::optional<std::string> id = PrefStorage::GetString(Player::PF_USER_ID);
//   std::optional<TimerCollection> saved = PrefStorage::GetObject(TimerManager::PF_SAVE);
//   Rating rating = PrefStorage::GetObject(Player::PF_APP_RATING); // enumerations read as values
//
// Records are stored as JSON text; a record type needs to_json/from_json next to it (see RecordJson).
// Misuse throws: a key that needs an identifier used without one (std::invalid_argument), or
// GetObject/SetObject on a scalar key (std::logic_error), with the "[Keel.Storage]" messages.
// Stored JSON that does not read back as the record (corrupt, or of another shape) does not throw: it
// is logged as a warning, moved to "<composed key>.corrupt" so support can recover it, and the key's
// default is answered. A number stored as another kind (a level kept as the text "7", a float where a
// whole number belongs) is converted and stored back with a warning when it converts exactly;
// otherwise it is moved aside the same way and the default is answered.
class PrefStorage
{
public:
    static constexpr std::string_view CT_CORRUPT_SUFFIX = ".corrupt";

    template <typename T>
    static void CheckNeedStorageId(const PrefStorageKey<T>& key, StorageId storageId = {})
    {
        if (key.NeedsStorageId && !storageId)
        {
            ThrowMissingIdentifier(key.Key);
        }
    }

    template <typename T> static std::string GetKey(const PrefStorageKey<T>& key, StorageId storageId = {})
    {
        CheckNeedStorageId(key, storageId);
        if (key.NeedsStorageId)
        {
            return ComposeKey(key.Key, storageId.Get()->Identifier());
        }
        return key.Key;
    }

    template <typename T>
    static void CheckCanUseStorageObject(const PrefStorageKey<T>& key, StorageId storageId = {})
    {
        if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::string> ||
                      std::is_same_v<T, float> || std::is_same_v<T, bool>)
        {
            ThrowWrongAccessor(ScalarTypeName<T>(), GetKey(key, storageId));
        }
    }

    static std::int32_t GetInt(const PrefStorageKey<std::int32_t>& key, StorageId storageId = {});
    static void SetInt(const PrefStorageKey<std::int32_t>& key, std::int32_t value, StorageId storageId = {});
    static float GetFloat(const PrefStorageKey<float>& key, StorageId storageId = {});
    static void SetFloat(const PrefStorageKey<float>& key, float value, StorageId storageId = {});
    static std::optional<std::string> GetString(const PrefStorageKey<std::string>& key,
                                                StorageId storageId = {});
    static void SetString(const PrefStorageKey<std::string>& key, std::string_view value,
                          StorageId storageId = {});
    static bool GetBool(const PrefStorageKey<bool>& key, StorageId storageId = {});
    // GetInt for values with a valid range (balances, levels): a stored value outside [min, max] is
    // repaired to the nearest bound, stored back and logged as a warning, so it is never played.
    static std::int32_t GetIntInRange(const PrefStorageKey<std::int32_t>& key, std::int32_t min,
                                      std::int32_t max, StorageId storageId = {});
    static void SetBool(const PrefStorageKey<bool>& key, bool value, StorageId storageId = {});

    template <typename T>
    static PrefDefault<T> GetObject(const PrefStorageKey<T>& key, StorageId storageId = {})
    {
        CheckCanUseStorageObject(key, storageId);
        const std::string composed = GetKey(key, storageId);
        const std::optional<std::string> text = ReadRaw(composed);
        if (!text || text->empty())
        {
            return key.DefaultValue;
        }
        std::string error;
        try
        {
            T value = Engine::Json::parse(*text).template get<T>();
            return PrefDefault<T>(std::move(value));
        }
        catch (const std::exception& e)
        {
            error = e.what();
        }
        QuarantineCorrupt(composed, *text, error);
        return key.DefaultValue;
    }

    template <typename T>
    static void SetObject(const PrefStorageKey<T>& key, const T& value, StorageId storageId = {})
    {
        CheckCanUseStorageObject(key, storageId);
        const std::string composed = GetKey(key, storageId);
        WriteRaw(composed, Engine::Json(value).dump());
    }

    template <typename T> static void Delete(const PrefStorageKey<T>& key, StorageId storageId = {})
    {
        DeleteRaw(GetKey(key, storageId));
    }

    template <typename T> static bool HasKey(const PrefStorageKey<T>& key, StorageId storageId = {})
    {
        return HasRaw(GetKey(key, storageId));
    }

    // "{0}.{1}"
    static std::string ComposeKey(std::string_view key, std::string_view identifier);

private:
    template <typename T> static constexpr std::string_view ScalarTypeName()
    {
        if constexpr (std::is_same_v<T, std::int32_t>)
            return "int";
        else if constexpr (std::is_same_v<T, float>)
            return "float";
        else if constexpr (std::is_same_v<T, bool>)
            return "bool";
        else
            return "string";
    }

    [[noreturn]] static void ThrowMissingIdentifier(const std::string& key);
    [[noreturn]] static void ThrowWrongAccessor(std::string_view typeName, const std::string& composedKey);
    static std::optional<std::string> ReadRaw(const std::string& composedKey);
    static void WriteRaw(const std::string& composedKey, std::string_view text);
    static void DeleteRaw(const std::string& composedKey);
    static bool HasRaw(const std::string& composedKey);
    static void QuarantineCorrupt(const std::string& composedKey, const std::string& text,
                                  const std::string& error);
    static std::int32_t ReadInt(const std::string& composedKey, std::int32_t defaultValue);
    static std::int32_t RepairInt(const std::string& composedKey, std::int32_t defaultValue);
    static float RepairFloat(const std::string& composedKey, float defaultValue);
};

} // namespace Keel::Storage
