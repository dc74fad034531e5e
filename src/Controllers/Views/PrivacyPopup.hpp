#pragma once

#include "Engine/Core/Routine.hpp"
#include "Framework/UI/BasePopupView.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI
{
class Button;
}

namespace SW::Controllers::Views
{

// The consent question of the start-up scene: the privacy policy and terms of use open in the
// system browser; accepting agrees to ads and analytics and closes, and once it has closed
// start-up goes on. It has no view id: start-up opens it itself.
class PrivacyPopup : public Norva::UI::BasePopupView
{
public:
    // Remote-config texts with the two addresses.
    static constexpr const char* CT_PRIVACY_URL_KEY = "legal_privacy_url";
    static constexpr const char* CT_TERMS_URL_KEY = "legal_tos_url";
    // The pause before a link opens, so that the tap's feedback plays first.
    static constexpr float CT_LINK_DELAY = 0.2f;

    Engine::UI::Button* m_privacyPolicyButton = nullptr;
    Engine::UI::Button* m_termsOfUseButton = nullptr;
    Engine::UI::Button* m_acceptButton = nullptr;

    // Opens the popup; `_onComplete` runs once the player has accepted and the popup has closed.
    void OpenFromStartup(std::function<void()> _onComplete);

    void OnPrivacyPolicyButtonClicked();
    void OnTermsOfUseButtonClicked();
    void OnAcceptButtonClicked();
    // Only the answer closes it.
    void OnCloseButtonClicked() override { OverlayMissClickFeedback(); }

    // Only http and https addresses are handed to the browser.
    static bool IsWebAddress(std::string_view url);

    // The popup's layout under `parent` (the start-up scene's canvas).
    static PrivacyPopup* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OpenLink(const char* remoteConfigKey);
    Engine::Routine OpenLinkAfterDelay(std::string url);

    std::function<void()> m_onStartupComplete;
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
