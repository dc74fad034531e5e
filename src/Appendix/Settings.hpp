#pragma once

// The player's switches for music, effects, haptics and notifications, stored in the save and
// applied at once to the sound and haptics services of the scene.
//
//   Settings::Initialize();          // when the scene's services exist: music starts if allowed
//   Settings::SetMusic(false);       // the Music group goes silent and the music stops

#include <functional>

namespace SW::Appendix
{

class Settings
{
public:
    // The id of the music loop and the groups the switches drive.
    static constexpr const char* CT_MUSIC_SOUND = "sfx_music";
    static constexpr const char* CT_MUSIC_GROUP = "Music";
    static constexpr const char* CT_EFFECTS_GROUP = "Effects";

    // Writes the legacy sound and haptics flags as on, switches the sound service on, then
    // re-applies every stored switch; logs the switches it applied.
    static void Initialize();

    static bool Music();
    static void SetMusic(bool on);
    static bool SFX();
    static void SetSFX(bool on);
    static bool Haptics();
    static void SetHaptics(bool on);
    // Stored, and handed to the push-notification service: push messaging (Appendix::Notifications), and
    // with it the local notifications, unless another service is installed.
    static bool Notifications();
    static void SetNotifications(bool on);
    // Replaces the push-notification service's switch: true initialises it, false shuts it down.
    // Empty: none.
    static void SetNotificationsService(std::function<void(bool)> apply);
};

} // namespace SW::Appendix
