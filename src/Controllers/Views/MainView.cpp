/*
 * Hosts the four tab panels and switches between them, with one shown at a time. Open turns its
 * parameter into a panel and hands it to DisplayPanel, which the navigation bar, the life counter
 * and the navigation broadcaster also reach through their handlers. m_openedPanel remembers the
 * current tab, so these handlers can ignore a request for the panel already shown. Build must fill
 * m_panels and the navigation bar in NavPanel order, because indices are cast straight to that
 * enum.
 */
#include "Controllers/Views/MainView.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Appendix/Player.hpp"
#include "Controllers/Views/FreeLifesView.hpp"
#include "Controllers/Views/GameView.hpp"
#include "Controllers/Views/HomeView.hpp"
#include "Controllers/Views/LeaderboardView.hpp"
#include "Controllers/Views/NavigationBroadcaster.hpp"
#include "Controllers/Views/TeamsView.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Features/Economy/Currency.hpp"
#include "Framework/UI/UIManager.hpp"
#include "Models/Game/GameResult.hpp"
#include "UI/CurrencyCounter.hpp"
#include "UI/HudIcons.hpp"
#include "UI/LifeCounter.hpp"
#include "UI/NavigationBar.hpp"
#include "UI/UIBuilder.hpp"

namespace SW::Controllers::Views
{
using Appendix::Feedbacks;
using Norva::UI::UIManager;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

void MainView::Open(std::any _parameters)
{
    // Passed as a copy rather than moved, because the parameter is still inspected below.
    BaseView::Open(_parameters);
    NavPanel panel = NavPanel::Home;
    std::any panelParameters;
    // The pointer form of any_cast gives null on another type, so an empty or unknown parameter
    // falls through to home without parameters. A GameResult also leads to home, which receives
    // its own copy of it.
    if (const auto* requested = std::any_cast<NavPanel>(&_parameters))
        panel = *requested;
    else if (const auto* result = std::any_cast<Models::Game::GameResult>(&_parameters))
        panelParameters = Models::Game::GameResult(*result);
    DisplayPanel(panel, panelParameters);
    OpenAnimated(nullptr);
}

// Reopens the panel even if it is the current one. Open relies on this: a level result must reach
// the home panel although m_openedPanel may already be Home.
void MainView::DisplayPanel(NavPanel _panel, const std::any& _parameters)
{
    if (m_navbar != nullptr)
        m_navbar->SelectItem(static_cast<int>(_panel));
    for (std::size_t i = 0; i < m_panels.size(); ++i)
    {
        Norva::UI::BaseView* panel = m_panels[i];
        // An empty slot is skipped, and if it was the requested one, m_openedPanel keeps its
        // former value.
        if (panel == nullptr)
            continue;
        if (static_cast<int>(i) == static_cast<int>(_panel))
        {
            // The node is activated before its Open runs. Panels are handled in index order, so
            // going from Teams (3) to Lifes (0) opens the new panel before the old one is hidden.
            panel->GetNode()->SetActive(true);
            panel->Open(_parameters);
            m_openedPanel = _panel;
        }
        else
            panel->GetNode()->SetActive(false);
    }
}

void MainView::OpenPanel(NavPanel _panel, const std::any& _parameters)
{
    // The index alone is not enough, since m_openedPanel is Home before anything has been
    // displayed. When the panel is already showing, the new parameters are dropped.
    if (_panel == m_openedPanel && Panel(_panel) != nullptr && Panel(_panel)->GetNode()->ActiveSelf())
        return;
    DisplayPanel(_panel, _parameters);
}

void MainView::OnNavbarItemClicked(int _index)
{
    Feedbacks::Click();
    const auto panel = static_cast<NavPanel>(_index);
    // Tapping the current tab gives the click feedback but does not reopen its panel.
    if (panel == m_openedPanel)
        return;
    DisplayPanel(panel, {});
}

void MainView::OnSettingsButtonClicked()
{
    Feedbacks::Click();
    OpenAdditiveView("p_settings", {});
}

void MainView::OnLifesCounterClicked()
{
    Feedbacks::Click();
    if (m_openedPanel != NavPanel::Lifes)
        DisplayPanel(NavPanel::Lifes, {});
}

void MainView::OpenExternalView(const std::string& _viewID, std::any _parameters)
{
    // The other view opens from the callback given to the closing animation. The id and parameters
    // are captured by value because the callback may run after this method has returned.
    CloseAnimated(
        [_viewID, parameters = std::move(_parameters)]
        {
            if (UIManager* ui = UIManager::Instance())
                ui->OpenView(_viewID, parameters);
        });
}

void MainView::OpenAdditiveView(const std::string& _viewID, std::any _parameters)
{
    if (UIManager* ui = UIManager::Instance())
        ui->OpenViewAdditive(_viewID, std::move(_parameters));
}

void MainView::ToggleInteraction(bool _enable)
{
    if (m_interactionBlocker != nullptr)
        m_interactionBlocker->SetActive(!_enable);
}

bool MainView::IsInteractable() const
{
    // A view without a blocker counts as interactable. Otherwise the answer is the reverse of the
    // blocker's active state, as set by ToggleInteraction.
    return m_interactionBlocker == nullptr || !m_interactionBlocker->ActiveSelf();
}

void MainView::OnEnable()
{
    BaseView::OnEnable();
    // Cleared first so that enabling twice does not leave two subscriptions for the same event.
    // The lambdas capture this, so OnDisable drops the tokens again.
    m_tokens.clear();
    m_tokens.push_back(NavigationBroadcaster::OnNavigationPanelOpeningRequested.Subscribe(
        [this](NavPanel panel, const std::any& parameters) { OpenPanel(panel, parameters); }));
    if (m_navbar != nullptr)
        m_tokens.push_back(
            m_navbar->OnItemClicked.Subscribe([this](int index) { OnNavbarItemClicked(index); }));
    if (m_settingsButton != nullptr)
        m_tokens.push_back(m_settingsButton->OnClick.Subscribe([this] { OnSettingsButtonClicked(); }));
    if (m_lifeCounterButton != nullptr)
        m_tokens.push_back(m_lifeCounterButton->OnClick.Subscribe([this] { OnLifesCounterClicked(); }));
}

void MainView::OnDisable()
{
    m_tokens.clear();
    BaseView::OnDisable();
}

MainView* MainView::Build(Engine::Node* parent)
{
    UIBuilder root = UIBuilder(parent).Child("MainView");
    root.Node()->AddComponent<Engine::UI::CanvasGroup>();
    root.Child("Background", -400, -400, -400, -400).Fill(UISkin::Sky, UIBuilder::Shape::None, true);
    auto* view = root.Node()->AddComponent<MainView>();

    // The panels fill the space between the top bar and the navigation bar.
    UIBuilder panels = root.Child("Panels", 0, 250, 0, 190);
    view->m_panels[static_cast<std::size_t>(NavPanel::Lifes)] = FreeLifesView::Build(panels.Node(), view);
    view->m_panels[static_cast<std::size_t>(NavPanel::Home)] = HomeView::Build(panels.Node(), view);
    view->m_panels[static_cast<std::size_t>(NavPanel::Leaderboards)] = LeaderboardView::Build(panels.Node());
    view->m_panels[static_cast<std::size_t>(NavPanel::Teams)] = TeamsView::Build(panels.Node(), view);

    // The panels fade in with their view.
    for (Norva::UI::BaseView* panel : view->m_panels)
        panel->m_fadingTime = view->m_fadingTime;

    UIBuilder top = root.Place("TopBar", {0.5f, 1.0f}, {1080, 190});
    // Anchored to both top corners with a width delta of 0, the bar takes the full width of the
    // view instead of the 1080 it was placed with. Its height of 190 matches the inset of the
    // panels.
    top.Rect()->SetAnchors({0, 1}, {1, 1});
    top.Rect()->SetSizeDelta({0, 190});
    view->m_settingsButton = top.Place("SettingsButton", {0, 0.5f}, {130, 130}, {30, 0})
                                 .IconButton(SW::UI::HudIcons::CT_GEAR, UIBuilder::ButtonStyle::Secondary);
    UIBuilder lives = top.Place("LifeCounter", {0.5f, 0.5f}, {330, 110}, {-120, 0});
    view->m_lifeCounter = SW::UI::LifeCounter::Create(lives.Node());
    view->m_lifeCounterButton = lives.Node()->AddComponent<Engine::UI::Button>();
    UIBuilder coins = top.Place("CoinCounter", {1, 0.5f}, {300, 110}, {-40, 0});
    view->m_coinCounter =
        SW::UI::CurrencyCounter::Create(coins.Node(), Norva::Features::Economy::Currency::Coins);

    UIBuilder nav = root.Place("NavigationBar", {0.5f, 0.0f}, {1040, 220}, {0, 20});
    // The order must follow NavPanel: the index of a clicked item is cast to that enum, so the
    // second item, index 1, opens Home.
    view->m_navbar = SW::UI::NavigationBar::Create(
        nav.Node(), {{"Lifes", SW::UI::HudIcons::CT_FREE_LIFE, "nav.lifes"},
                     {"Home", SW::UI::HudIcons::CT_HOME, "nav.home"},
                     {"Leaderboards", SW::UI::HudIcons::CT_TROPHY, "nav.leaderboards"},
                     {"Teams", SW::UI::HudIcons::CT_TEAM, "nav.teams"}});

    // Swallows every touch while the results of a level play into the badges.
    UIBuilder blocker = root.Child("InteractionBlocker", -400, -400, -400, -400);
    blocker.Fill(Engine::Color{0, 0, 0, 0}, UIBuilder::Shape::None, true);
    view->m_interactionBlocker = blocker.Node();
    // Starts inactive, so the view takes input until ToggleInteraction(false) is called.
    blocker.Node()->SetActive(false);
    return view;
}

} // namespace SW::Controllers::Views
