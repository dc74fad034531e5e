/*
 * Keeps four on/off switches in the preference store and pushes each change to the service it
 * governs. Every setter stores the value first and applies it second, so the choice survives when
 * the scene lacks the service. Initialize runs the stored values back through the same setters,
 * which is how a saved choice reaches services that have just come up. Sound is controlled per
 * group, music and effects separately, while the sound service as a whole stays active.
 */
#include "Appendix/Settings.hpp"

#include "Appendix/Notifications.hpp"
#include "Engine/Core/Log.hpp"
#include "Framework/FX/HapticManager.hpp"
#include "Framework/Save/SaveManager.hpp"
#include "Framework/Sound/SoundManager.hpp"
#include "Storage/PrefStorage.hpp"
#include "Storage/PrefStorageKeys.hpp"

namespace SW::Appendix
{

using Keel::Storage::PrefStorage;
using Keel::Storage::PrefStorageKeys;

namespace
{
void SwitchPushMessaging(bool on)
{
    if (on)
        Notifications::Initialize();
    else
        Notifications::Shutdown();
}

// Push messaging (Appendix::Notifications) unless a platform brings a service of its own.
std::function<void(bool)> s_notificationsService = SwitchPushMessaging;

const char* OnOff(bool on)
{
    return on ? "on" : "off";
}

// Looked up on each call, not cached. Null is an expected result that callers must test; by then
// the setters have saved their value, so a later Initialize can apply it.
Norva::Sound::SoundManager* Sounds()
{
    auto* sounds = Norva::Sound::SoundManager::Instance();
    if (sounds == nullptr)
        Engine::Log::Error(Engine::LogTag::SW,
                           "no SoundManager in the scene: the sound settings cannot apply");
    return sounds;
}
} // namespace

void Settings::Initialize()
{
    if (auto* save = Norva::Core::SaveManager::Instance())
    {
        // Both legacy flags go on regardless of the stored switches, so this must precede
        // SetHaptics below. With haptics stored as off, the flag turns true here and false again
        // there.
        save->SetSoundEnabled(true);
        save->SetHapticsEnabled(true);
    }
    if (auto* sounds = Sounds())
        sounds->SetSoundActive(true);
    // Writes back the value just read; the point of the call is its effect on the sound service,
    // including starting the loop.
    SetMusic(Music());
    SetSFX(SFX());
    SetHaptics(Haptics());
    SetNotifications(Notifications());
    Engine::Log::Info(Engine::LogTag::SW,
                      Engine::Format("settings: music {0}, effects {1}, haptics {2}, notifications {3}",
                                     OnOff(Music()), OnOff(SFX()), OnOff(Haptics()), OnOff(Notifications())));
}

bool Settings::Music()
{
    return PrefStorage::GetBool(PrefStorageKeys::PF_SETTINGS_MUSIC);
}

void Settings::SetMusic(bool on)
{
    PrefStorage::SetBool(PrefStorageKeys::PF_SETTINGS_MUSIC, on);
    auto* sounds = Sounds();
    if (sounds == nullptr)
        return;
    if (on)
    {
        sounds->ResetGroupVolume(CT_MUSIC_GROUP);
        // Keeps a repeated SetMusic(true), or a second Initialize, from starting the loop on top
        // of itself.
        if (!sounds->IsPlaying(CT_MUSIC_SOUND))
            sounds->PlaySound(CT_MUSIC_SOUND);
    }
    else
    {
        // The zero volume covers the whole group, while the stop ends just the loop.
        sounds->SetGroupVolume(CT_MUSIC_GROUP, 0.0f);
        sounds->StopSound(CT_MUSIC_SOUND);
    }
}

bool Settings::SFX()
{
    return PrefStorage::GetBool(PrefStorageKeys::PF_SETTINGS_SFX);
}

void Settings::SetSFX(bool on)
{
    PrefStorage::SetBool(PrefStorageKeys::PF_SETTINGS_SFX, on);
    auto* sounds = Sounds();
    if (sounds == nullptr)
        return;
    // Changes the group volume alone; no effect is started or stopped.
    if (on)
        sounds->ResetGroupVolume(CT_EFFECTS_GROUP);
    else
        sounds->SetGroupVolume(CT_EFFECTS_GROUP, 0.0f);
}

bool Settings::Haptics()
{
    return PrefStorage::GetBool(PrefStorageKeys::PF_SETTINGS_HAPTICS);
}

void Settings::SetHaptics(bool on)
{
    PrefStorage::SetBool(PrefStorageKeys::PF_SETTINGS_HAPTICS, on);
    // The haptics service re-reads the legacy flag a moment after start; it must agree.
    if (auto* save = Norva::Core::SaveManager::Instance())
        save->SetHapticsEnabled(on);
    if (auto* haptics = Norva::FX::HapticManager::Instance())
        haptics->SetHapticsActive(on);
    else
        Engine::Log::Error(Engine::LogTag::SW,
                           "no HapticManager in the scene: the haptics setting cannot apply");
}

bool Settings::Notifications()
{
    return PrefStorage::GetBool(PrefStorageKeys::PF_SETTINGS_NOTIFICATIONS);
}

void Settings::SetNotifications(bool on)
{
    PrefStorage::SetBool(PrefStorageKeys::PF_SETTINGS_NOTIFICATIONS, on);
    // Runs on every call, even when the value is unchanged, so the installed function must
    // tolerate the same value twice in a row.
    if (s_notificationsService)
        s_notificationsService(on);
}

void Settings::SetNotificationsService(std::function<void(bool)> apply)
{
    // The new function is not called here. It first runs at the next SetNotifications, so install
    // it before Initialize for it to receive the stored switch.
    s_notificationsService = std::move(apply);
}

} // namespace SW::Appendix
