#pragma once

#include "Appendix/API/Team.hpp"
#include "Engine/Core/Event.hpp"
#include "Framework/UI/BaseView.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine::UI
{
class Button;
class InputField;
class RectTransform;
class Toggle;
class ToggleGroup;
} // namespace Engine::UI
namespace SW::UI
{
class NoticePanel;
class TintableButton;
} // namespace SW::UI

namespace SW::Controllers::Views
{

class MainView;
class MyTeamPanel;
class TeamListView;

// The teams panel of the main view. Without a team: the teams to join, a search by name, and what
// creating one will be; with a team: the player's team and its life exchange, the team chat, and the
// search. Lists and searches are kept for a while, so coming back shows them without asking again.
class TeamsView : public Norva::UI::BaseView
{
public:
    enum class Tab : int
    {
        Join = 0,
        Create = 1,
        Search = 2,
        MyTeam = 3,
        Chat = 4,
    };
    static constexpr int CT_TAB_COUNT = 5;
    static constexpr int CT_MAX_PLAYERS_PER_TEAM = 50;
    static constexpr int CT_TEAMS_LEVEL = 50;
    static constexpr const char* CT_ACTION_ID_RELOAD = "teams:reload";
    static constexpr const char* CT_LIST_CACHE_KEY = "list";
    static constexpr const char* CT_SEARCH_CACHE_PREFIX = "search:";

    MainView* m_navView = nullptr;
    Engine::UI::Toggle* m_joinTabToggle = nullptr;
    Engine::UI::Toggle* m_createTabToggle = nullptr;
    Engine::UI::Toggle* m_searchTabToggle = nullptr;
    Engine::UI::Toggle* m_myTeamTabToggle = nullptr;
    Engine::UI::Toggle* m_chatTabToggle = nullptr;
    Engine::UI::ToggleGroup* m_toggleGroup = nullptr;
    SW::UI::NoticePanel* m_noticePanel = nullptr;
    // By tab; Join and Search show the list instead of a panel of their own.
    std::array<Engine::Node*, CT_TAB_COUNT> m_panels{};
    Engine::Node* m_listArea = nullptr;
    TeamListView* m_listView = nullptr;
    MyTeamPanel* m_myTeamPanel = nullptr;
    SW::UI::TintableButton* m_searchButton = nullptr;
    Engine::UI::Button* m_searchButtonTap = nullptr;
    Engine::UI::Button* m_searchClearButton = nullptr;
    Engine::UI::RectTransform* m_searchPanel = nullptr;
    Engine::UI::InputField* m_searchTextfield = nullptr;
    Engine::UI::Button* m_createBrowseButton = nullptr;
    float m_listPaddingHead = 16.0f;
    int m_maxTeamsPerRequest = 50;
    float m_cacheExpirationInSeconds = 60.0f;
    Tab m_currentTab = Tab::Join;

    void Open(std::any _parameters) override;
    void CloseComplete() override;
    void DisplayTab(Tab _tab);
    void RefreshTabs();
    void OnTabValueChanged(bool _isOn);
    void OnSearchTextfieldValueChanged(const std::string& _text);
    void RefreshSearchPanel(const std::string& _text);
    void OnSearchClearButtonClicked();
    void OnSearchButtonClicked();
    void OnTeamJoinButtonClicked(const Appendix::Team& _team);
    void OnNoticeActionButtonClicked(const std::string& _actionID);

    void ReloadTeamList();
    void ReloadTeamSearch(const std::string& _term);
    // The teams stored under `key` while fresh; a stale entry is dropped.
    std::optional<std::vector<Appendix::Team>> GetCachedTeams(const std::string& _key);
    void RequestTeamList();
    void RequestTeamSearch(const std::string& _term);
    // Teams to show, or none after a failed request (`_code` tells how it failed).
    void RefreshListView(const std::optional<std::vector<Appendix::Team>>& _teams, std::int64_t _code = 0);

    Tab CurrentTab() const { return m_currentTab; }
    Engine::UI::Toggle* ToggleOf(Tab _tab) const;
    const std::map<std::string, std::pair<std::int64_t, std::vector<Appendix::Team>>>& CachedTeams() const
    {
        return m_cachedTeams;
    }
    // Requests sent whose answers have not come back.
    int PendingRequests() const { return m_pendingRequests; }

    static TeamsView* Build(Engine::Node* parent, MainView* navView);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRequestAnswered(Tab tab, const std::string& key,
                           const std::optional<std::vector<Appendix::Team>>& teams, std::int64_t code);
    float SearchBarHeight() const;

    std::map<std::string, std::pair<std::int64_t, std::vector<Appendix::Team>>> m_cachedTeams;
    std::vector<Engine::EventToken> m_tokens;
    int m_pendingRequests = 0;
};

} // namespace SW::Controllers::Views
