/*
 * Keeps the push state in one static State and hands the installation token to subscribers.
 * Initialize only marks the token as due; the next Pump fetches it and raises OnTokenReceived,
 * which leaves time to subscribe in between.
 */
#include "Appendix/Notifications.hpp"

#include "Engine/Core/Crypto.hpp"
#include "Storage/PrefStorage.hpp"

namespace SW::Appendix
{
using Keel::Storage::PrefStorage;

namespace
{
struct State
{
    bool Initialized = false;
    bool TokenDue = false;
    std::string DeviceToken;
};

State& S()
{
    static State state;
    return state;
}

// An empty stored token counts as none. A new one is 16 random bytes, so 32 hexadecimal digits.
std::string InstallationToken()
{
    if (auto stored = PrefStorage::GetString(Notifications::PF_INSTALLATION_TOKEN);
        stored && !stored->empty())
        return *stored;
    // Random, so that it says nothing about the player or the device.
    std::string token = Engine::Crypto::ToHex(Engine::Crypto::RandomBytes(16));
    PrefStorage::SetString(Notifications::PF_INSTALLATION_TOKEN, token);
    return token;
}
} // namespace

bool Notifications::Initialized()
{
    return S().Initialized;
}

std::string Notifications::DeviceToken()
{
    return S().DeviceToken;
}

void Notifications::Initialize()
{
    State& s = S();
    if (s.Initialized)
        return;
    s.Initialized = true;
    s.TokenDue = true;
}

void Notifications::Shutdown()
{
    State& s = S();
    if (!s.Initialized)
        return;
    s.Initialized = false;
    // Drops a token not yet handed out, but DeviceToken keeps the last one, so callers check
    // Initialized as well.
    s.TokenDue = false;
}

void Notifications::Pump()
{
    State& s = S();
    if (!s.Initialized || !s.TokenDue)
        return;
    // Cleared before the event, so a handler that pumps again does not raise it twice.
    s.TokenDue = false;
    s.DeviceToken = InstallationToken();
    OnTokenReceived.Invoke(s.DeviceToken);
}

void Notifications::Receive(const PushMessage& message)
{
    if (S().Initialized)
        OnMessageReceived.Invoke(message);
}

void Notifications::Reset()
{
    S() = State{};
}

} // namespace SW::Appendix
