/*
 * Typed access to the shared preference store, with repair of values stored as the wrong kind.
 * Each typed call composes its key through GetKey, which throws before the store is touched if a
 * required identifier is missing. Integer and boolean reads share ReadInt, which passes a value of
 * another kind to RepairInt; GetFloat does the same with RepairFloat. What cannot be converted
 * ends in QuarantineCorrupt, as does JSON that GetObject cannot read, and the caller gets the
 * default.
 */
#include "Storage/PrefStorage.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Keel::Storage
{
namespace
{
Engine::PreferenceStore& Store()
{
    return Engine::PreferenceStore::Shared();
}
} // namespace

// The result is the name under which values are already saved, so a different separator would
// leave them unreachable.
std::string PrefStorage::ComposeKey(std::string_view key, std::string_view identifier)
{
    return Engine::Format("{0}.{1}", key, identifier);
}

// Does not return, which is what lets GetKey dereference the identifier straight after its check.
void PrefStorage::ThrowMissingIdentifier(const std::string& key)
{
    throw std::invalid_argument(Engine::Format("[Keel.Storage] Key '{0}' need storage identifier.", key));
}

void PrefStorage::ThrowWrongAccessor(std::string_view typeName, const std::string& composedKey)
{
    throw std::logic_error(
        Engine::Format("[Keel.Storage] Use appropriate getter/setter methods for type {0} (key: {1})",
                       typeName, composedKey));
}

std::int32_t PrefStorage::GetInt(const PrefStorageKey<std::int32_t>& key, StorageId storageId)
{
    return ReadInt(GetKey(key, storageId), key.DefaultValue);
}

// The default passes the same check, so a default outside the range is clamped and stored too.
// With 0..100, a stored -5 is answered and saved as 0. Requires min <= max, as std::clamp does.
std::int32_t PrefStorage::GetIntInRange(const PrefStorageKey<std::int32_t>& key, std::int32_t min,
                                        std::int32_t max, StorageId storageId)
{
    const std::string composed = GetKey(key, storageId);
    const std::int32_t value = ReadInt(composed, key.DefaultValue);
    if (value >= min && value <= max)
    {
        return value;
    }
    const std::int32_t repaired = std::clamp(value, min, max);
    Engine::Log::Warning(Engine::LogTag::KeelStorage,
                         Engine::Format("Stored value {0} of '{1}' is outside {2}..{3}; repaired to {4}.",
                                        value, composed, min, max, repaired));
    Store().SetInt(composed, repaired);
    return repaired;
}

// Returns the stored integer, or the default when the key is absent. With default 1 and the stored
// text "7", the store answers 1, the kind turns out to be text, and RepairInt stores and returns
// 7.
std::int32_t PrefStorage::ReadInt(const std::string& composedKey, std::int32_t defaultValue)
{
    const std::int32_t value = Store().GetInt(composedKey, defaultValue);
    // Only the default needs a second look: it is also what a value of another kind reads as.
    if (value != defaultValue)
    {
        return value;
    }
    // No kind means nothing is stored, and an integer kind means the stored number simply equals
    // the default; neither needs repair.
    const auto kind = Store().KindOf(composedKey);
    if (!kind || *kind == Engine::PreferenceKind::Integer)
    {
        return value;
    }
    return RepairInt(composedKey, defaultValue);
}

namespace
{
// Needed because std::from_chars does not skip leading white space, and trailing blanks would fail
// the check that the whole text was consumed.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The text of a stored number of another kind, for the log and for the kept copy.
std::string StoredText(const std::string& composedKey)
{
    Engine::PreferenceStore& store = Store();
    // A key with no kind is treated as text and yields an empty string.
    switch (store.KindOf(composedKey).value_or(Engine::PreferenceKind::Text))
    {
    case Engine::PreferenceKind::Integer:
        return std::to_string(store.GetInt(composedKey, 0));
    case Engine::PreferenceKind::Float:
        return Engine::Format("{0}", store.GetFloat(composedKey, 0.0f));
    case Engine::PreferenceKind::Text:
        break;
    }
    return store.GetString(composedKey, "");
}
} // namespace

// The key must exist, since its kind is dereferenced unchecked; ReadInt calls this only after
// seeing a kind other than integer.
std::int32_t PrefStorage::RepairInt(const std::string& composedKey, std::int32_t defaultValue)
{
    Engine::PreferenceStore& store = Store();
    const Engine::PreferenceKind kind = *store.KindOf(composedKey);
    std::optional<std::int32_t> converted;
    if (kind == Engine::PreferenceKind::Float)
    {
        const float f = store.GetFloat(composedKey, 0.0f);
        // 7.0 converts, 7.5 does not. The upper bound is exclusive because a float cannot hold
        // 2147483647: the nearest value is 2147483648, which would overflow the cast.
        if (std::isfinite(f) && std::trunc(f) == f && f >= -2147483648.0f && f < 2147483648.0f)
            converted = static_cast<std::int32_t>(f);
    }
    else
    {
        const std::string text = Trimmed(store.GetString(composedKey, ""));
        std::int32_t v = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // "12abc" parses as 12 but stops early, so the end pointer must be checked; a number too
        // large for 32 bits is reported through ec.
        if (!text.empty() && ec == std::errc() && ptr == text.data() + text.size())
            converted = v;
    }
    // Taken before the value is overwritten or deleted below, because both the log and the kept
    // copy need the old content.
    const std::string stored = StoredText(composedKey);
    if (!converted)
    {
        QuarantineCorrupt(composedKey, stored, "not a whole number");
        return defaultValue;
    }
    Engine::Log::Warning(
        Engine::LogTag::KeelStorage,
        Engine::Format("Stored value of '{0}' was \"{1}\" of another kind; stored it as the whole "
                       "number {2}.",
                       composedKey, stored, *converted));
    store.SetInt(composedKey, *converted);
    return *converted;
}

// Counterpart of RepairInt with the same precondition: GetFloat has already found a kind other
// than float.
float PrefStorage::RepairFloat(const std::string& composedKey, float defaultValue)
{
    Engine::PreferenceStore& store = Store();
    const Engine::PreferenceKind kind = *store.KindOf(composedKey);
    std::optional<float> converted;
    if (kind == Engine::PreferenceKind::Integer)
    {
        converted = static_cast<float>(store.GetInt(composedKey, 0));
    }
    else
    {
        const std::string text = Trimmed(store.GetString(composedKey, ""));
        float v = 0.0f;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // std::from_chars accepts "inf" and "nan" as floats, so finiteness is tested separately.
        if (!text.empty() && ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(v))
            converted = v;
    }
    const std::string stored = StoredText(composedKey);
    if (!converted)
    {
        QuarantineCorrupt(composedKey, stored, "not a number");
        return defaultValue;
    }
    Engine::Log::Warning(
        Engine::LogTag::KeelStorage,
        Engine::Format("Stored value of '{0}' was \"{1}\" of another kind; stored it as the number "
                       "{2}.",
                       composedKey, stored, *converted));
    store.SetFloat(composedKey, *converted);
    return *converted;
}

void PrefStorage::SetInt(const PrefStorageKey<std::int32_t>& key, std::int32_t value, StorageId storageId)
{
    const std::string composed = GetKey(key, storageId);
    Store().SetInt(composed, value);
}

float PrefStorage::GetFloat(const PrefStorageKey<float>& key, StorageId storageId)
{
    const std::string composed = GetKey(key, storageId);
    const float value = Store().GetFloat(composed, key.DefaultValue);
    // As in ReadInt, only a result equal to the default is ambiguous and costs a kind lookup.
    if (value != key.DefaultValue)
    {
        return value;
    }
    const auto kind = Store().KindOf(composed);
    if (!kind || *kind == Engine::PreferenceKind::Float)
    {
        return value;
    }
    return RepairFloat(composed, key.DefaultValue);
}

void PrefStorage::SetFloat(const PrefStorageKey<float>& key, float value, StorageId storageId)
{
    const std::string composed = GetKey(key, storageId);
    Store().SetFloat(composed, value);
}

std::optional<std::string> PrefStorage::GetString(const PrefStorageKey<std::string>& key, StorageId storageId)
{
    auto value = Store().GetString(GetKey(key, storageId));
    // A stored empty string still counts as present and wins over the default.
    return value ? value : key.DefaultValue;
}

void PrefStorage::SetString(const PrefStorageKey<std::string>& key, std::string_view value,
                            StorageId storageId)
{
    const std::string composed = GetKey(key, storageId);
    Store().SetString(composed, value);
}

// Booleans are kept as integers and only 1 reads as true, so a stored 2 is false. The text "1" is
// repaired to the integer, while "true" is moved aside and the default answered.
bool PrefStorage::GetBool(const PrefStorageKey<bool>& key, StorageId storageId)
{
    return ReadInt(GetKey(key, storageId), key.DefaultValue ? 1 : 0) == 1;
}

void PrefStorage::SetBool(const PrefStorageKey<bool>& key, bool value, StorageId storageId)
{
    const std::string composed = GetKey(key, storageId);
    Store().SetInt(composed, value ? 1 : 0);
}

// This and the three functions below take an already composed key and check no identifier; the
// header's templates call GetKey first.
std::optional<std::string> PrefStorage::ReadRaw(const std::string& composedKey)
{
    return Store().GetString(composedKey);
}

void PrefStorage::WriteRaw(const std::string& composedKey, std::string_view text)
{
    Store().SetString(composedKey, text);
}

void PrefStorage::DeleteRaw(const std::string& composedKey)
{
    Store().DeleteKey(composedKey);
}

bool PrefStorage::HasRaw(const std::string& composedKey)
{
    return Store().HasKey(composedKey);
}

// Shared last step for unreadable records and numbers. Numbers arrive already turned into text by
// StoredText, so the backup is stored as text whatever the original kind was.
void PrefStorage::QuarantineCorrupt(const std::string& composedKey, const std::string& text,
                                    const std::string& error)
{
    // A record that cannot be read must not stop the game at every start; the text is kept aside
    // (backup first, then the delete, so a crash in between loses nothing).
    const std::string backup = composedKey + std::string(CT_CORRUPT_SUFFIX);
    Engine::Log::Warning(Engine::LogTag::KeelStorage,
                         Engine::Format("Stored value of '{0}' is unreadable ({1}); kept it under '{2}' and "
                                        "continued with the default.",
                                        composedKey, error, backup));
    // A failing store must not turn a read into an exception: the error is logged and the caller
    // still answers the default. If the backup write throws, the delete is skipped and the
    // original stays in place.
    try
    {
        Store().SetString(backup, text);
        Store().DeleteKey(composedKey);
    }
    catch (const std::exception& e)
    {
        Engine::Log::Error(
            Engine::LogTag::KeelStorage,
            Engine::Format("Could not keep the unreadable value of '{0}': {1}", composedKey, e.what()));
    }
}

} // namespace Keel::Storage
