#pragma once

// The player's switches for music, effects, haptics and notifications, stored in the save and
// applied at once to the sound and haptics services of the scene.
//
//   Settings::Initialize();          // when the scene's services exist: music starts if allowed
//   Settings::SetMusic(false);       // the Music group goes silent and the music stops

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
    // re-applies every stored switch.
    static void Initialize();

    static bool Music();
    static void SetMusic(bool on);
    static bool SFX();
    static void SetSFX(bool on);
    static bool Haptics();
    static void SetHaptics(bool on);
    // Starts or shuts down push messaging (Appendix::Notifications), and with it the local notifications.
    static bool Notifications();
    static void SetNotifications(bool on);
};

} // namespace SW::Appendix
