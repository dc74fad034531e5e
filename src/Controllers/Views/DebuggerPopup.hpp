#pragma once

#include "Engine/Core/Event.hpp"
#include "Framework/UI/BasePopupView.hpp"

#include <array>
#include <string>
#include <vector>

namespace Engine::UI
{
class Button;
class InputField;
} // namespace Engine::UI
namespace SW::UI
{
class ToggleButton;
}

namespace SW::Controllers::Views
{

// "p_debugger", for testers: the stored debug switches, a progress reset, and a field that plays the
// level typed in (or, with "coins", credits 100 coins).
class DebuggerPopup : public Norva::UI::BasePopupView
{
public:
    static constexpr const char* CT_VIEW_ID = "p_debugger";
    static constexpr int CT_EDITOR_COINS = 100;
    static constexpr const char* CT_EDITOR_ITEM = "editor";

    enum class Switch
    {
        SkipTimeline = 0,
        SkipTutorialLevels = 1,
        DisplayFPS = 2,
        UseAdsContent = 3,
    };
    static constexpr std::array<Switch, 4> CT_ALL_SWITCHES{Switch::SkipTimeline, Switch::SkipTutorialLevels,
                                                           Switch::DisplayFPS, Switch::UseAdsContent};
    struct SwitchRow
    {
        Engine::UI::Button* Button = nullptr;
        SW::UI::ToggleButton* Toggle = nullptr;
    };

    std::array<SwitchRow, 4> m_switches{};
    Engine::UI::Button* m_resetButton = nullptr;
    Engine::UI::InputField* m_levelField = nullptr;
    Engine::UI::Button* m_playButton = nullptr;
    Engine::UI::Button* m_closeButton = nullptr;
    // The last level played from here, shown again on the next opening.
    std::string m_lastLevel = "1";

    DebuggerPopup() { m_viewId = CT_VIEW_ID; }

    bool ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback) override;
    SwitchRow& Row(Switch _switch) { return m_switches[static_cast<std::size_t>(_switch)]; }
    static bool IsOn(Switch _switch);

    void OnSwitchClicked(Switch _switch);
    void OnResetButtonClicked();
    void OnPlayButtonClicked();

    static DebuggerPopup* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
