/*
 * Stores a few game values in the shared preference store, each under a fixed key with its own
 * default. The named accessors go through the typed getters and setters at the end of the class,
 * and no value is cached here, so each read reflects the store. Start belongs before the first
 * read, because a version mismatch empties the store.
 */
#include "Framework/Save/SaveManager.hpp"

#include "Engine/Platform/PreferenceStore.hpp"

#include <algorithm>

namespace Norva::Core
{
namespace
{
SaveManager* g_instance = nullptr;
Engine::PreferenceStore& Store()
{
    return Engine::PreferenceStore::Shared();
}
} // namespace

SaveManager::SaveManager()
{
    // The first manager constructed becomes the instance; a later one does not replace it, and its
    // destruction leaves the pointer alone.
    if (!g_instance)
        g_instance = this;
}

SaveManager::~SaveManager()
{
    if (g_instance == this)
        g_instance = nullptr;
}

SaveManager* SaveManager::Instance()
{
    return g_instance;
}

void SaveManager::Start()
{
    // Only a stored version that differs triggers the wipe: "0.9" does, while "1.0" or no version
    // key leaves the data as it is.
    if (Store().HasKey(CT_KEY_VERSION) && Store().GetString(CT_KEY_VERSION, "") != m_saveVersion)
    {
        ClearSave();
        // ClearSave deletes the version key too, so the version has to be written after it.
        Store().SetString(CT_KEY_VERSION, m_saveVersion);
    }
}

std::int32_t SaveManager::GetLevel()
{
    return GetInt("Level", 1);
}
void SaveManager::SetLevel(std::int32_t level)
{
    SetInt("Level", level);
}
void SaveManager::GoToNextLevel()
{
    SetLevel(GetLevel() + 1);
}
void SaveManager::GoToPrevLevel()
{
    // Stepping back from level 1 gives max(1, 0) = 1. The floor is only here: SetLevel and
    // ForceLevel store what they are given.
    SetLevel(std::max(1, GetLevel() - 1));
}
void SaveManager::ForceLevel(std::int32_t level)
{
    SetLevel(level);
}
std::int32_t SaveManager::GetLevelTries()
{
    return GetInt("LevelTries", 0);
}
void SaveManager::AddLevelTry()
{
    // On a fresh store the read answers 0, and 1 is stored.
    SetInt("LevelTries", GetLevelTries() + 1);
}
void SaveManager::ResetLevelTries()
{
    SetInt("LevelTries", 0);
}
void SaveManager::CountNewGame()
{
    SetGameCount(GetGameCount() + 1);
}
std::int32_t SaveManager::GetGameCount()
{
    return GetInt("GameCount", 0);
}
void SaveManager::SetGameCount(std::int32_t count)
{
    SetInt("GameCount", count);
}
std::int32_t SaveManager::GetLastScore()
{
    return GetInt("LastScore", 0);
}
void SaveManager::SetLastScore(std::int32_t score)
{
    SetInt("LastScore", score);
}
std::int32_t SaveManager::GetHighScore()
{
    return GetInt("HighScore", 0);
}
void SaveManager::SetHighScore(std::int32_t score)
{
    SetInt("HighScore", score);
}
std::string SaveManager::GetPlayerName()
{
    return GetString("PlayerName", "Player");
}
void SaveManager::SetPlayerName(std::string_view name)
{
    SetString("PlayerName", name);
}
bool SaveManager::GetSoundEnabled()
{
    return GetBool("SoundEnabled", true);
}
void SaveManager::SetSoundEnabled(bool enabled)
{
    SetBool("SoundEnabled", enabled);
}
bool SaveManager::GetHapticsEnabled()
{
    return GetBool("HapticsEnabled", true);
}
void SaveManager::SetHapticsEnabled(bool enabled)
{
    SetBool("HapticsEnabled", enabled);
}
void SaveManager::ClearSave()
{
    Store().DeleteAll();
}
void SaveManager::ForceSave()
{
    Store().Save();
}

std::int32_t SaveManager::GetInt(std::string_view key, std::int32_t defaultValue)
{
    // The kind is tested, not mere presence: a value stored under this key as another type counts
    // as missing and is overwritten by the default.
    if (Store().KindOf(key) == Engine::PreferenceKind::Integer)
        return Store().GetInt(key, defaultValue);
    Store().SetInt(key, defaultValue);
    return defaultValue;
}

void SaveManager::SetInt(std::string_view key, std::int32_t value)
{
    Store().SetInt(key, value);
}

std::string SaveManager::GetString(std::string_view key, std::string_view defaultValue)
{
    if (auto value = Store().GetString(key))
        return *value;
    Store().SetString(key, defaultValue);
    return std::string(defaultValue);
}

void SaveManager::SetString(std::string_view key, std::string_view value)
{
    Store().SetString(key, value);
}

bool SaveManager::GetBool(std::string_view key, bool defaultValue)
{
    // Flags are kept as integers, and only 1 reads as true; a stored 2 would be false.
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}
void SaveManager::SetBool(std::string_view key, bool value)
{
    SetInt(key, value ? 1 : 0);
}

float SaveManager::GetFloat(std::string_view key, float defaultValue)
{
    // The same kind test as in GetInt, so a number stored as an integer is replaced by the float
    // default.
    if (Store().KindOf(key) == Engine::PreferenceKind::Float)
        return Store().GetFloat(key, defaultValue);
    Store().SetFloat(key, defaultValue);
    return defaultValue;
}

void SaveManager::SetFloat(std::string_view key, float value)
{
    Store().SetFloat(key, value);
}

void BaseGameManager::CompleteLevel(bool hasWon)
{
    if (hasWon)
    {
        // A loss changes nothing, and a win with no SaveManager alive is not counted.
        if (SaveManager* save = SaveManager::Instance())
            save->GoToNextLevel();
    }
}

} // namespace Norva::Core
