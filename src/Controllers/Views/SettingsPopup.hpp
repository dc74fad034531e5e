#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Core/Routine.hpp"
#include "Framework/UI/BasePopupView.hpp"

#include <array>
#include <functional>
#include <vector>

namespace Engine::UI
{
class Button;
class Image;
class Text;
} // namespace Engine::UI
namespace SW::UI
{
class Shine;
class ToggleButton;
} // namespace SW::UI

namespace SW::Controllers::Views
{

// "p_settings": the player's switches (music, sounds, vibration, notifications, applied and stored
// at once), the name and its editor, the language, support, the legal pages, and the player id and
// version that support asks for. Testers get the debug tools when the remote configuration says so.
class SettingsPopup : public Norva::UI::BasePopupView
{
public:
    static constexpr const char* CT_VIEW_ID = "p_settings";
    // The browser and the mail composer open a moment after the tap, once its feedback has played.
    static constexpr float CT_LEGAL_DELAY = 0.2f;
    static constexpr float CT_SUPPORT_DELAY = 0.5f;
    // The panel's height without the debug button, and what that row adds.
    static constexpr float CT_HEIGHT = 1400.0f;
    static constexpr float CT_DEBUG_ROW = 146.0f;

    enum class Switch
    {
        Music = 0,
        SFX = 1,
        Haptics = 2,
        Notifications = 3,
    };
    static constexpr std::array<Switch, 4> CT_ALL_SWITCHES{Switch::Music, Switch::SFX, Switch::Haptics,
                                                           Switch::Notifications};

    struct SwitchTile
    {
        Engine::UI::Button* Button = nullptr;
        SW::UI::ToggleButton* Toggle = nullptr;
        Engine::UI::Image* Icon = nullptr;
    };
    std::array<SwitchTile, 4> m_switches{};
    Engine::UI::Text* m_nameLabel = nullptr;
    Engine::UI::Text* m_idLabel = nullptr;
    Engine::UI::Text* m_versionLabel = nullptr;
    Engine::UI::Text* m_languageLabel = nullptr;
    SW::UI::Shine* m_idShine = nullptr;
    SW::UI::Shine* m_versionShine = nullptr;
    Engine::UI::Button* m_nameEditButton = nullptr;
    Engine::UI::Button* m_idButton = nullptr;
    Engine::UI::Button* m_versionButton = nullptr;
    Engine::UI::Button* m_languagesButton = nullptr;
    Engine::UI::Button* m_supportButton = nullptr;
    Engine::UI::Button* m_termsButton = nullptr;
    Engine::UI::Button* m_privacyButton = nullptr;
    Engine::UI::Button* m_debugButton = nullptr;
    Engine::UI::Button* m_closeButton = nullptr;

    SettingsPopup() { m_viewId = CT_VIEW_ID; }

    bool ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback) override;
    // Shows the stored switches (without animation), the name, id, version and language, and the debug
    // button when the remote configuration allows it.
    void Refresh();

    static bool IsOn(Switch _switch);
    SwitchTile& Tile(Switch _switch) { return m_switches[static_cast<std::size_t>(_switch)]; }

    void OnSwitchClicked(Switch _switch);
    void OnNameEditClicked();
    void OnLanguagesClicked();
    void OnSupportClicked();
    void OnTermsClicked();
    void OnPrivacyClicked();
    void OnIdClicked();
    void OnVersionClicked();
    void OnDebugClicked();

    static bool IsDebuggerEnabled();
    static SettingsPopup* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowSwitch(Switch _switch, bool animated);
    // Runs `open` after `delay` seconds of real time; a refused address shakes the popup.
    Engine::Routine OpenLater(float delay, std::function<bool()> open);

    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
