/*
 * Reads and writes the debug switches, each a boolean under its own PrefStorage key. No copy is
 * kept here, so a getter sees what was last stored and callers need no refresh after a set.
 */
#include "Appendix/Debugger.hpp"

#include "Appendix/Player.hpp"
#include "Engine/Core/Log.hpp"
#include "Storage/PrefStorage.hpp"
#include "Storage/PrefStorageKeys.hpp"

namespace SW::Appendix
{

using Keel::Storage::PrefStorage;
using Keel::Storage::PrefStorageKeys;

bool Debugger::ShouldSkipTimeline()
{
    return PrefStorage::GetBool(PrefStorageKeys::PF_DEBUGGER_TIMELINE_SKIP);
}

void Debugger::SetSkipTimeline(bool on)
{
    PrefStorage::SetBool(PrefStorageKeys::PF_DEBUGGER_TIMELINE_SKIP, on);
}

bool Debugger::ShouldSkipTutorialLevels()
{
    return PrefStorage::GetBool(PrefStorageKeys::PF_DEBUGGER_TUTORIAL_LEVELS_SKIP);
}

void Debugger::SetSkipTutorialLevels(bool on)
{
    PrefStorage::SetBool(PrefStorageKeys::PF_DEBUGGER_TUTORIAL_LEVELS_SKIP, on);
}

bool Debugger::ShouldDisplayFPS()
{
    return PrefStorage::GetBool(PrefStorageKeys::PF_DEBUGGER_FPS_DISPLAY);
}

void Debugger::SetDisplayFPS(bool on)
{
    PrefStorage::SetBool(PrefStorageKeys::PF_DEBUGGER_FPS_DISPLAY, on);
}

// Player::GetContentVersion asks this on each call, so a change applies from the next time the
// version is read.
bool Debugger::ShouldUseAdsContent()
{
    return PrefStorage::GetBool(PrefStorageKeys::PF_DEBUGGER_ADS_CONTENT);
}

void Debugger::SetUseAdsContent(bool on)
{
    PrefStorage::SetBool(PrefStorageKeys::PF_DEBUGGER_ADS_CONTENT, on);
}

// Deletes only the stored level, through Player; earned stars, boosters and team stay, and
// OnNewLevelReached is not raised.
void Debugger::ResetProgress()
{
    Player::ResetReachedLevel();
    Engine::Log::Info(Engine::LogTag::SW, "debugger: progress reset, the next game is level 1");
}

} // namespace SW::Appendix
