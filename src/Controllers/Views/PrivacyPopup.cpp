/*
 * Asks for consent at startup and links to the privacy policy and the terms. OpenFromStartup
 * stores a completion callback and opens the popup; accepting records both consents, closes, and
 * then runs that callback. The link buttons read their address from the remote config, check it
 * with IsWebAddress and open it from a routine after a short delay. Texts are set as localization
 * keys, so Build creates its labels empty.
 */
#include "Controllers/Views/PrivacyPopup.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Appendix/Privacy.hpp"
#include "Appendix/RemoteConfig.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/Browser.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"
#include "Localize/TextStaticLocalizer.hpp"
#include "UI/HudResources.hpp"
#include "UI/UIBuilder.hpp"

#include <cctype>

namespace SW::Controllers::Views
{
using Appendix::Feedbacks;
using Appendix::Privacy;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

namespace
{
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // Keeps the loop below from reading past the end of a shorter text.
    if (text.size() < prefix.size())
        return false;
    // The cast is needed because tolower is undefined for negative values, which a plain char can
    // hold for bytes outside ASCII.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// The label shows its key's text in the game's language, from its first showing on.
void Localize(Engine::UI::Text* label, const char* key)
{
    if (label == nullptr)
        return;
    auto* localizer = label->GetNode()->AddComponent<Keel::Localize::TextStaticLocalizer>();
    localizer->stringKey = key;
}

// A text link with a line under it.
Engine::UI::Button* LinkButton(Engine::Node* parent, const std::string& name, const char* key,
                               Engine::Vector2 anchor)
{
    Engine::Node* node = UIBuilder::Anchored(parent, name, anchor, anchor, {0, 250}, {380, 110});
    Engine::UI::Text* label = UIBuilder::LabelChild(node, "Label", "", 44, UISkin::Secondary);
    // Translations differ in length, so the label may shrink from 44 down to 28 to fit its row.
    label->BestFit = true;
    label->BestFitMin = 28;
    label->BestFitMax = 44;
    Localize(label, key);
    // Runs from 15% to 85% of the row's width: on a row of 380 that is from 57 to 323, a line of
    // 266.
    Engine::Node* line = UIBuilder::Anchored(node, "Underline", {0.15f, 0}, {0.85f, 0}, {0, 18}, {0, 5});
    UIBuilder::Panel(line, UISkin::Secondary, 2)->RaycastTarget = false;
    // The whole row is the tap target, not only the glyphs.
    UIBuilder::Panel(node, Engine::Color{1, 1, 1, 0});
    return node->AddComponent<Engine::UI::Button>();
}
} // namespace

void PrivacyPopup::OnEnable()
{
    BasePopupView::OnEnable();
    m_tokens.clear();
    if (m_privacyPolicyButton != nullptr)
        m_tokens.push_back(
            m_privacyPolicyButton->OnClick.Subscribe([this] { OnPrivacyPolicyButtonClicked(); }));
    if (m_termsOfUseButton != nullptr)
        m_tokens.push_back(m_termsOfUseButton->OnClick.Subscribe([this] { OnTermsOfUseButtonClicked(); }));
    if (m_acceptButton != nullptr)
        m_tokens.push_back(m_acceptButton->OnClick.Subscribe([this] { OnAcceptButtonClicked(); }));
}

void PrivacyPopup::OnDisable()
{
    m_tokens.clear();
    BasePopupView::OnDisable();
}

void PrivacyPopup::OpenFromStartup(std::function<void()> _onComplete)
{
    // Kept until the player accepts. If the popup is opened in another way, this stays empty and
    // accepting just closes it.
    m_onStartupComplete = std::move(_onComplete);
    Open(std::any());
}

void PrivacyPopup::OnPrivacyPolicyButtonClicked()
{
    OpenLink(CT_PRIVACY_URL_KEY);
}

void PrivacyPopup::OnTermsOfUseButtonClicked()
{
    OpenLink(CT_TERMS_URL_KEY);
}

void PrivacyPopup::OpenLink(const char* remoteConfigKey)
{
    std::string url = Appendix::RemoteConfig::GetString(remoteConfigKey);
    // The address comes from configuration, so it may be empty or malformed. Such a value is
    // logged with its key, and the tap gets the unavailable feedback instead of the normal click.
    if (!IsWebAddress(url))
    {
        Engine::Log::Warning(
            Engine::LogTag::SW,
            Engine::Format("{0} \"{1}\" is not a web address: not opened", remoteConfigKey, url));
        Feedbacks::ClickUnavailable();
        return;
    }
    Feedbacks::Click();
    StartRoutine(OpenLinkAfterDelay(std::move(url)));
}

// The address is taken by value on purpose: the coroutine keeps its own copy across the wait,
// whereas a reference to OpenLink's local string would dangle by then.
Engine::Routine PrivacyPopup::OpenLinkAfterDelay(std::string url)
{
    co_await Engine::RealtimeSeconds(CT_LINK_DELAY);
    (void)Engine::Platform::Browser::OpenUrl(url);
}

void PrivacyPopup::OnAcceptButtonClicked()
{
    Feedbacks::Click();
    // Both consents are set before closing starts, so the startup callback finds them recorded.
    Privacy::SetConsent(Privacy::ConsentType::Ads, Privacy::Consent::Agree, true);
    Privacy::SetConsent(Privacy::ConsentType::Analytics, Privacy::Consent::Agree, true);
    CloseAnimated(
        [this]
        {
            // The member is emptied before the call, so one OpenFromStartup leads to at most one
            // callback. It also means that a callback which calls OpenFromStartup again does not
            // have its new callback wiped.
            if (auto callback = std::exchange(m_onStartupComplete, nullptr))
                callback();
        });
}

bool PrivacyPopup::IsWebAddress(std::string_view url)
{
    return Engine::Platform::Browser::IsAllowedUrl(url) &&
           ((StartsWithNoCase(url, "https://") && url.size() > 8) ||
            (StartsWithNoCase(url, "http://") && url.size() > 7));
}

PrivacyPopup* PrivacyPopup::Build(Engine::Node* parent)
{
    // OnEnable binds no close button for this popup: accepting is the one action here that closes
    // it.
    SW::UI::UIBuilder::PopupFrame frame =
        SW::UI::UIBuilder::BuildPopup(parent, "PrivacyPopup", {920, 1180}, false);
    Localize(frame.Title, "privacy.title");
    // The cookie of every consent question; left out without pictures (no renderer).
    Engine::UI::Sprite cookie;
    if (SW::UI::HudResources::TryGetSprite("items/icons/Cookie", cookie))
    {
        Engine::Node* picture = UIBuilder::Anchored(frame.Content, "Cookie", {0.5f, 1}, {0.5f, 1}, {0, -20},
                                                    {170, 170}, {0.5f, 1});
        auto* image = picture->AddComponent<Engine::UI::Image>();
        image->SetSprite(cookie);
        image->PreserveAspect = true;
        image->RaycastTarget = false;
    }
    Engine::Node* body =
        UIBuilder::Anchored(frame.Content, "Body", {0, 1}, {1, 1}, {0, -215}, {-20, 470}, {0.5f, 1});
    Engine::UI::Text* text = UIBuilder::LabelChild(body, "Label", "", 46, UISkin::Ink);
    text->LineSpacing = 1.15f;
    Localize(text, "privacy.body");

    auto* popup = frame.Root->AddComponent<PrivacyPopup>();
    // The two links are centred at a quarter and three quarters of the content's width. Being 380
    // wide each, they need a content width of at least 760 to stay apart.
    popup->m_privacyPolicyButton =
        LinkButton(frame.Content, "PrivacyPolicyButton", "settings.privacy", {0.25f, 0});
    popup->m_termsOfUseButton = LinkButton(frame.Content, "TermsOfUseButton", "settings.terms", {0.75f, 0});
    popup->m_acceptButton = SW::UI::UIBuilder::BottomPill(frame.Content, "AcceptButton", "", UISkin::Primary,
                                                          {0, 100}, {600, 150});
    // The pill is made with an empty caption, and its key is attached afterwards. Localize accepts
    // a null label, so a button without a caption is simply skipped.
    Localize(SW::UI::UIBuilder::CaptionOf(popup->m_acceptButton), "privacy.accept");
    SW::UI::UIBuilder::Attach(*popup, frame);
    return popup;
}

} // namespace SW::Controllers::Views
