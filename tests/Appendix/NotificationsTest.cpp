/*
 * Covers the life of push messaging in Notifications: Initialize asks for a token, a later Pump
 * delivers it through OnTokenReceived, and Shutdown stops both tokens and messages. The token is
 * kept in the preference store, so it outlives a restart but not a wiped save. The fixture records
 * what the two events deliver, and the tests compare those lists.
 */
#include "Appendix/Notifications.hpp"

#include "Engine/Platform/PreferenceStore.hpp"

#include <gtest/gtest.h>

namespace
{
using SW::Appendix::Notifications;
using SW::Appendix::PushMessage;

class NotificationsTest : public ::testing::Test
{
protected:
    NotificationsTest()
    {
        // Clears what an earlier test left in the static state before this test starts to listen.
        Notifications::Reset();
        m_tokens.push_back(Notifications::OnTokenReceived.Subscribe([this](const std::string& token)
                                                                    { m_received.push_back(token); }));
        m_tokens.push_back(Notifications::OnMessageReceived.Subscribe(
            [this](const PushMessage& message) { m_messages.push_back(message.From); }));
    }
    ~NotificationsTest() override { Notifications::Reset(); }

    Engine::ScopedPreferenceStore m_store;
    std::vector<std::string> m_received;
    std::vector<std::string> m_messages;
    // Holds the subscriptions for the length of the test; their callbacks write to the two lists
    // above.
    std::vector<Engine::EventToken> m_tokens;
};

TEST_F(NotificationsTest, TheInstallationTokenArrivesOnceAfterEachInitialization)
{
    Notifications::Pump();
    EXPECT_TRUE(m_received.empty()) << "a token before Initialize";
    Notifications::Initialize();
    // A second call while already initialized must not bring a second token.
    Notifications::Initialize();
    EXPECT_TRUE(m_received.empty()) << "the token arrives in a later pump, as a messaging service's does";
    Notifications::Pump();
    Notifications::Pump();
    ASSERT_EQ(m_received.size(), 1u);
    // 32 hexadecimal digits, which is 128 bits.
    EXPECT_EQ(m_received[0].size(), 32u);
    EXPECT_EQ(m_received[0].find_first_not_of("0123456789abcdef"), std::string::npos) << m_received[0];
    EXPECT_EQ(Notifications::DeviceToken(), m_received[0]);

    // Off and on again: subscribed once, one more token, the same one.
    Notifications::Shutdown();
    EXPECT_FALSE(Notifications::Initialized());
    Notifications::Initialize();
    Notifications::Pump();
    ASSERT_EQ(m_received.size(), 2u);
    EXPECT_EQ(m_received[1], m_received[0]);

    // The token belongs to the installation: the same after a restart, another on a fresh save.
    m_store.Reopen();
    Notifications::Reset();
    Notifications::Initialize();
    Notifications::Pump();
    EXPECT_EQ(m_received.back(), m_received[0]);
    // Wipes the stored token. Together with the Reset below, no copy of the old one is left and a
    // new one has to be made.
    m_store.Store().DeleteAll();
    Notifications::Reset();
    Notifications::Initialize();
    Notifications::Pump();
    EXPECT_NE(m_received.back(), m_received[0]);
}

TEST_F(NotificationsTest, MessagesReachTheGameOnlyWhileInitialized)
{
    Notifications::Receive({"before", "t"});
    Notifications::Initialize();
    Notifications::Receive({"during", "t"});
    Notifications::Shutdown();
    Notifications::Receive({"after", "t"});
    // Messages outside the initialized time are dropped: "before" is not delivered late once
    // Initialize has been called.
    EXPECT_EQ(m_messages, (std::vector<std::string>{"during"}));
}

} // namespace
