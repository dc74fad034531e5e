/*
 * Toggles the notification setting and checks, after each change, that push messaging is
 * initialized or not to match, with the off state also read after reopening the store.
 */
#include "Appendix/Notifications.hpp"
#include "Appendix/Settings.hpp"
#include "Engine/Platform/PreferenceStore.hpp"

#include <gtest/gtest.h>

namespace
{
using SW::Appendix::Notifications;
using SW::Appendix::Settings;

// The notification switch of the settings starts and stops push messaging, and is kept.
TEST(SettingsNotificationsTest, TheSwitchStartsAndStopsPushMessaging)
{
    Engine::ScopedPreferenceStore store;
    Notifications::Reset();
    EXPECT_TRUE(Settings::Notifications()) << "on until the player switches it off";
    Settings::SetNotifications(false);
    EXPECT_FALSE(Notifications::Initialized());
    // Reopening before the read makes the switch prove itself from the store, not from memory.
    store.Reopen();
    EXPECT_FALSE(Settings::Notifications());
    Settings::SetNotifications(true);
    EXPECT_TRUE(Notifications::Initialized());
    Settings::SetNotifications(false);
    EXPECT_FALSE(Notifications::Initialized());
    Notifications::Reset();
}

} // namespace
