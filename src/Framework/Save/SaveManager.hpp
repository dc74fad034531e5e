#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Norva::Core
{

// The legacy save: raw keys of the preference store with a version check at start. Its live uses
// are the sound and haptics flags; the game's level counter is the player's reached level.
//
//   SaveManager save; save.Start();   // a stored "v" other than "1.0" wipes the whole store
//   if (SaveManager::Instance()->GetSoundEnabled()) ...
//
// A generic get answers the stored value, or writes the default under the key and answers it.
class SaveManager
{
public:
    static constexpr std::string_view CT_SAVE_VERSION = "1.0";
    static constexpr std::string_view CT_KEY_VERSION = "v";

    SaveManager();
    ~SaveManager();
    SaveManager(const SaveManager&) = delete;
    SaveManager& operator=(const SaveManager&) = delete;
    static SaveManager* Instance();

    void Start();

    std::int32_t GetLevel();
    void SetLevel(std::int32_t level);
    void GoToNextLevel();
    void GoToPrevLevel();
    void ForceLevel(std::int32_t level);
    std::int32_t GetLevelTries();
    void AddLevelTry();
    void ResetLevelTries();
    void CountNewGame();
    std::int32_t GetGameCount();
    void SetGameCount(std::int32_t count);
    std::int32_t GetLastScore();
    void SetLastScore(std::int32_t score);
    std::int32_t GetHighScore();
    void SetHighScore(std::int32_t score);
    std::string GetPlayerName();
    void SetPlayerName(std::string_view name);
    bool GetSoundEnabled();
    void SetSoundEnabled(bool enabled);
    bool GetHapticsEnabled();
    void SetHapticsEnabled(bool enabled);
    // Deletes every key of the preference store, the game's as well as this save's.
    void ClearSave();
    void ForceSave();

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    void SetInt(std::string_view key, std::int32_t value);
    std::string GetString(std::string_view key, std::string_view defaultValue);
    void SetString(std::string_view key, std::string_view value);
    bool GetBool(std::string_view key, bool defaultValue);
    void SetBool(std::string_view key, bool value);
    float GetFloat(std::string_view key, float defaultValue);
    void SetFloat(std::string_view key, float value);

private:
    std::string m_saveVersion{CT_SAVE_VERSION};
};

// The game's managers: a won level moves the legacy level counter on.
class BaseGameManager
{
public:
    virtual ~BaseGameManager() = default;
    void CompleteLevel(bool hasWon);
};

} // namespace Norva::Core
