#pragma once

#include "Analytics/AnalyticsConsent.hpp"
#include "Engine/Core/Event.hpp"
#include "Storage/Consent.hpp"

#include <chrono>
#include <string>
#include <vector>

namespace SW::Appendix
{

// Connects the app's life to the analytics, the attribution, the remote configuration and the play
// statistics. One object lives from start-up to the end of the run; while enabled it listens to the
// privacy answers (Privacy, the analytics consent's source), the wallet's analytics debits and
// credits, the locale manager and the player's new levels. The frame loop hands it the app's pause
// and resume, the quit and a pump per frame.
//
//   AppLifecycle lifecycle; lifecycle.OnEnable();
//   each frame: lifecycle.Update();   on pause/resume: lifecycle.OnApplicationPause(paused);
//   at the end: lifecycle.OnApplicationQuit();
class AppLifecycle
{
public:
    // How long the quit waits for the last events to reach the backend.
    static constexpr std::chrono::milliseconds CT_QUIT_SEND_WAIT{3000};

    AppLifecycle();
    ~AppLifecycle();
    AppLifecycle(const AppLifecycle&) = delete;
    AppLifecycle& operator=(const AppLifecycle&) = delete;

    // The one that exists, or null.
    static AppLifecycle* Instance();

    void OnEnable();
    void OnDisable();
    bool IsEnabled() const { return !m_tokens.empty(); }

    void OnApplicationPause(bool _paused);
    // Play time, then what the engines still hold, sent with a short wait for the answers.
    void OnApplicationQuit();
    void Update();

    // A new analytics answer of the privacy store.
    void OnAnalyticsConsentUpdated(Keel::Storage::Consent _consent);
    // Disagree and Agree map to the same-named values, anything else to Unknown.
    static Keel::Analytics::Consent ConvertToAnalyticsConsent(Keel::Storage::Consent _consent);
    // The stored analytics answer (Privacy), as the analytics layer reads it.
    static Keel::Analytics::Consent GetRawAnalyticsConsent();

private:
    void HandleCurrencyDebited(const std::string& _currencyID, std::int32_t _amount,
                               const std::string& _itemType, const std::string& _itemID);
    void HandleCurrencyCredited(const std::string& _currencyID, std::int32_t _amount,
                                const std::string& _itemType, const std::string& _itemID);

    std::vector<Engine::EventToken> m_tokens;
    bool m_quit = false;
};

} // namespace SW::Appendix
