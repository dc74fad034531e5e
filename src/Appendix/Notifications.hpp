#pragma once

#include "Engine/Core/Event.hpp"
#include "Storage/PrefStorageKey.hpp"

#include <string>

namespace SW::Appendix
{

// A message of the push service: who sent it and its notification's title.
struct PushMessage
{
    std::string From;
    std::string NotificationTitle;
};

// The game's side of push messaging. Its token is an installation token: made once, kept in the save,
// and handed out after Initialize (in the next Pump, as a messaging service would) so that the
// player record carries it to the backend. Static; main thread only.
//
//   auto token = Notifications::OnTokenReceived.Subscribe([](const std::string& t) {
//   Player::SetDeviceToken(t); }); Notifications::Initialize();      // the notification setting is on each
//   frame: Notifications::Pump(); Notifications::Shutdown();        // switched off
//
// Nothing here sends push messages to the device: this backend has no push channel, so
// OnMessageReceived is raised only by Receive, for a channel that may come.
class Notifications
{
public:
    static inline const Keel::Storage::PrefStorageKey<std::string> PF_INSTALLATION_TOKEN{
        "notifications.installation.token"};

    static inline Engine::Event<const std::string&> OnTokenReceived;
    static inline Engine::Event<const PushMessage&> OnMessageReceived;

    static bool Initialized();
    // The last token received; empty before.
    static std::string DeviceToken();

    // Once until Shutdown: listens to the messaging service and asks for the token.
    static void Initialize();
    static void Shutdown();
    // Hands out a token that arrived.
    static void Pump();
    // A message from the push channel.
    static void Receive(const PushMessage& message);

    // Not initialized, no token held (tests).
    static void Reset();
};

} // namespace SW::Appendix
