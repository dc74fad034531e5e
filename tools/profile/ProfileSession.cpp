#include "ProfileSession.hpp"

#include "Appendix/MetagameServices.hpp"
#include "Appendix/Timeline.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Platform/DataFolder.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Features/CoinChallenge/CoinChallengeLedger.hpp"
#include "Features/DailyGift/DailyGiftLedger.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"

namespace Tumble::Profile
{
using SW::Appendix::Timeline;

namespace
{
bool Prepare(const ProfileOptions& options)
{
    if (options.Now)
    {
        Engine::Clock::SetNow(static_cast<double>(*options.Now));
    }
    if (options.DataDir)
    {
        Engine::DataFolder::SetOverride(*options.DataDir);
    }
    // The tool never replaces a save it cannot read: that is the game's decision, and support may
    // need the file as it is.
    Engine::PreferenceStore::OpenShared(Engine::DataFolder::Get() / Engine::PreferenceStore::CT_FILE_NAME,
                                        Engine::PreferenceStore::Recovery::Refuse);
    return true;
}
} // namespace

ProfileSession::ProfileSession(const ProfileOptions& options) : m_prepared(Prepare(options))
{
    Norva::Features::Economy::Wallet::CreditCurrencyInitialBalancesEventually();
    SW::Appendix::MetagameServices::Install();
    m_timers.Start();
    m_lives.OnEnable();
    m_boosters.OnEnable();
    // The first pass settles what ended while the game was closed (lives regenerated ...).
    m_timers.Tick();
    SyncLedgers();
}

ProfileSession::~ProfileSession()
{
    try
    {
        Save();
    }
    catch (...)
    {
        // Already reported by Save's caller when it mattered; a destructor must not throw.
    }
    m_boosters.OnDisable();
    m_lives.OnDisable();
    SW::Appendix::MetagameServices::Uninstall();
    Engine::PreferenceStore::CloseShared();
}

void ProfileSession::SyncLedgers()
{
    using namespace Norva::Features::Metagameplay;
    if (Timeline::CanUseFeature(Timeline::Feature::CoinChallenge))
    {
        CoinChallengeLedger::Sync();
    }
    if (Timeline::CanUseFeature(Timeline::Feature::WeeklyChallenge))
    {
        WeeklyChallengeLedger::Sync();
    }
    if (Timeline::CanUseFeature(Timeline::Feature::DailyGift))
    {
        DailyGiftLedger::Sync();
    }
}

void ProfileSession::Save()
{
    if (!m_saved)
    {
        m_timers.OnApplicationQuit();
        m_saved = true;
    }
}

} // namespace Tumble::Profile
