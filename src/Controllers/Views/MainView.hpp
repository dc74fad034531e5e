#pragma once

#include "Engine/Core/Event.hpp"
#include "Framework/UI/BaseView.hpp"
#include "Framework/UI/UIManager.hpp"
#include "Models/Game/GameResult.hpp"

#include <any>
#include <array>
#include <string>
#include <vector>

namespace Engine::UI
{
class Button;
}
namespace SW::UI
{
class CurrencyCounter;
class LifeCounter;
class NavigationBar;
} // namespace SW::UI

namespace SW::Controllers::Views
{

// The panels of the main view, in navigation bar order; the value is the panel's index.
enum class NavPanel : int
{
    Lifes = 0,
    Home = 1,
    Leaderboards = 2,
    Teams = 3,
};

// The tabbed screen between levels: the panels (free lives, home, leaderboards, teams) above a
// navigation bar, with the settings button, the lives and the coins on top.
class MainView : public Norva::UI::BaseView
{
public:
    static constexpr const char* CT_VIEW_ID = "main";
    // Opened on a panel, or back from a level with its result for the home panel to play.
    static constexpr Norva::UI::ViewKey<NavPanel> CT_VIEW_ON_PANEL{CT_VIEW_ID};
    static constexpr Norva::UI::ViewKey<Models::Game::GameResult> CT_VIEW_WITH_RESULT{CT_VIEW_ID};

    std::array<Norva::UI::BaseView*, 4> m_panels{};
    SW::UI::NavigationBar* m_navbar = nullptr;
    Engine::Node* m_interactionBlocker = nullptr;
    NavPanel m_openedPanel = NavPanel::Home;
    Engine::UI::Button* m_settingsButton = nullptr;
    SW::UI::LifeCounter* m_lifeCounter = nullptr;
    Engine::UI::Button* m_lifeCounterButton = nullptr;
    SW::UI::CurrencyCounter* m_coinCounter = nullptr;

    // A quick fade: home is where a player spends the time between levels.
    MainView()
    {
        m_viewId = CT_VIEW_ID;
        m_fadingTime = 0.3f;
    }

    void Open(std::any _parameters) override;
    void DisplayPanel(NavPanel _panel, const std::any& _parameters);
    void OpenPanel(NavPanel _panel, const std::any& _parameters);
    void OnNavbarItemClicked(int _index);
    void OnSettingsButtonClicked();
    void OnLifesCounterClicked();
    void OpenExternalView(const std::string& _viewID, std::any _parameters);
    void OpenAdditiveView(const std::string& _viewID, std::any _parameters);
    void ToggleInteraction(bool _enable);
    bool IsInteractable() const;

    Norva::UI::BaseView* Panel(NavPanel panel) const { return m_panels[static_cast<std::size_t>(panel)]; }
    NavPanel OpenedPanel() const { return m_openedPanel; }
    SW::UI::NavigationBar* Navbar() const { return m_navbar; }

    static MainView* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
