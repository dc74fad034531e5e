#include "Storage/PrefStorage.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"

namespace Keel::Storage
{
namespace
{
Engine::PreferenceStore& Store() { return Engine::PreferenceStore::Shared(); }
} // namespace

std::string PrefStorage::ComposeKey(std::string_view key, std::string_view identifier)
{
    return Engine::Format("{0}.{1}", key, identifier);
}

void PrefStorage::ThrowMissingIdentifier(const std::string& key)
{
    throw std::invalid_argument(Engine::Format("[Keel.Storage] Key '{0}' need storage identifier.", key));
}

void PrefStorage::ThrowWrongAccessor(std::string_view typeName, const std::string& composedKey)
{
    throw std::logic_error(Engine::Format("[Keel.Storage] Use appropriate getter/setter methods for type {0} (key: {1})",
                                          typeName, composedKey));
}

std::int32_t PrefStorage::GetInt(const PrefStorageKey<std::int32_t>& key, StorageId storageId)
{
    return Store().GetInt(GetKey(key, storageId), key.DefaultValue);
}

void PrefStorage::SetInt(const PrefStorageKey<std::int32_t>& key, std::int32_t value, StorageId storageId)
{
    const std::string composed = GetKey(key, storageId);
    Store().SetInt(composed, value);
}

float PrefStorage::GetFloat(const PrefStorageKey<float>& key, StorageId storageId)
{
    return Store().GetFloat(GetKey(key, storageId), key.DefaultValue);
}

void PrefStorage::SetFloat(const PrefStorageKey<float>& key, float value, StorageId storageId)
{
    const std::string composed = GetKey(key, storageId);
    Store().SetFloat(composed, value);
}

std::optional<std::string> PrefStorage::GetString(const PrefStorageKey<std::string>& key, StorageId storageId)
{
    auto value = Store().GetString(GetKey(key, storageId));
    return value ? value : key.DefaultValue;
}

void PrefStorage::SetString(const PrefStorageKey<std::string>& key, std::string_view value, StorageId storageId)
{
    const std::string composed = GetKey(key, storageId);
    Store().SetString(composed, value);
}

bool PrefStorage::GetBool(const PrefStorageKey<bool>& key, StorageId storageId)
{
    return Store().GetInt(GetKey(key, storageId), key.DefaultValue ? 1 : 0) == 1;
}

void PrefStorage::SetBool(const PrefStorageKey<bool>& key, bool value, StorageId storageId)
{
    const std::string composed = GetKey(key, storageId);
    Store().SetInt(composed, value ? 1 : 0);
}

std::optional<std::string> PrefStorage::ReadRaw(const std::string& composedKey)
{
    return Store().GetString(composedKey);
}

void PrefStorage::WriteRaw(const std::string& composedKey, std::string_view text)
{
    Store().SetString(composedKey, text);
}

void PrefStorage::DeleteRaw(const std::string& composedKey) { Store().DeleteKey(composedKey); }

bool PrefStorage::HasRaw(const std::string& composedKey) { return Store().HasKey(composedKey); }

void PrefStorage::QuarantineCorrupt(const std::string& composedKey, const std::string& text, const std::string& error)
{
    // A record that cannot be read must not stop the game at every start; the text is kept aside
    // (backup first, then the delete, so a crash in between loses nothing).
    const std::string backup = composedKey + std::string(CT_CORRUPT_SUFFIX);
    Engine::Log::Warning(Engine::LogTag::KeelStorage,
                         Engine::Format("Stored value of '{0}' is unreadable ({1}); kept it under '{2}' and "
                                        "continued with the default.",
                                        composedKey, error, backup));
    try
    {
        Store().SetString(backup, text);
        Store().DeleteKey(composedKey);
    }
    catch (const std::exception& e)
    {
        Engine::Log::Error(Engine::LogTag::KeelStorage,
                           Engine::Format("Could not keep the unreadable value of '{0}': {1}", composedKey, e.what()));
    }
}

} // namespace Keel::Storage
