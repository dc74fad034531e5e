#pragma once

#include "Appendix/BoosterManager.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "ProfileOptions.hpp"

#include <optional>

namespace Tumble::Profile
{

// The game's services brought up on the save as a start of the game and the opening of the home
// screen do: initial balances, timers restored (and what ended while the game was closed settled),
// lives and boosters listening, the ledgers synchronised. Ends like a quit: the timers are saved.
class ProfileSession
{
public:
    explicit ProfileSession(const ProfileOptions& options);
    ~ProfileSession();
    ProfileSession(const ProfileSession&) = delete;
    ProfileSession& operator=(const ProfileSession&) = delete;

    // The home screen's synchronisation of the open ledgers (coin challenge, weekly challenge, daily gift).
    static void SyncLedgers();
    // Saves the timers now, as the game does when it is paused.
    void Save();

private:
    [[maybe_unused]] bool m_prepared; // first: the clock and the store are set before the services are built
    Norva::Features::Timers::TimerManager m_timers;
    Norva::Features::Lives::LivesManager m_lives;
    SW::Appendix::BoosterManager m_boosters;
    bool m_saved = false;
};

} // namespace Tumble::Profile
