#pragma once

#include "Appendix/API/Leaderboard.hpp"
#include "Appendix/API/LeaderboardType.hpp"
#include "Engine/Core/Event.hpp"
#include "Framework/UI/BaseView.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace Engine::UI
{
class Button;
class Text;
class Toggle;
class ToggleGroup;
} // namespace Engine::UI
namespace SW::UI
{
class NoticePanel;
}

namespace SW::Controllers::Views
{

class LeaderboardListView;
class LeaderboardListViewCell;

// The rankings panel of the main view: this month's world ranking, the ranking of the player's
// country and the ranking of teams. A player ranked outside the rows shown finds their own rank in
// a footer under the list. Each ranking is kept for a while, so switching back shows it at once.
class LeaderboardView : public Norva::UI::BaseView
{
public:
    static constexpr const char* CT_ACTION_ID_RELOAD = "leaderboard:reload";
    static constexpr int CT_LEADERBOARD_LEVEL = 22;

    Engine::UI::Toggle* m_worldTabToggle = nullptr;
    Engine::UI::Toggle* m_localTabToggle = nullptr;
    Engine::UI::Toggle* m_teamsTabToggle = nullptr;
    Engine::UI::ToggleGroup* m_toggleGroup = nullptr;
    Engine::UI::Text* m_localTabLabel = nullptr;
    SW::UI::NoticePanel* m_noticePanel = nullptr;
    LeaderboardListView* m_listView = nullptr;
    LeaderboardListViewCell* m_rankFooter = nullptr;
    Engine::UI::Button* m_tournamentButton = nullptr;
    float m_listPaddingTail = 20.0f;
    float m_bottomAnchorOffset = 0.0f;
    float m_cacheExpirationInSeconds = 180.0f;
    Appendix::LeaderboardType m_currentType = Appendix::LeaderboardType::World_Monthly;

    void Open(std::any _parameters) override;
    void CloseComplete() override;
    void RefreshUI();
    void OnTabValueChanged(bool _isOn);
    void OnNoticeActionButtonClicked(const std::string& _actionID);
    void OnTournamentButtonClicked();

    void ReloadLeaderboard();
    void ClearLeaderboard();
    // The ranking of `_type` while fresh; a stale entry is dropped.
    std::optional<Appendix::Leaderboard> GetCachedLeaderboard(Appendix::LeaderboardType _type);
    void RequestLeaderboard(Appendix::LeaderboardType _type);
    // A ranking to show, or none after a failed request (`_code` tells how it failed).
    void RefreshLeaderboard(const std::optional<Appendix::Leaderboard>& _leaderboard, std::int64_t _code = 0);
    // The player's row for the footer, when the ranking does not list it.
    static std::optional<Appendix::LeaderboardRow> FooterRow(Appendix::LeaderboardType _type,
                                                             const Appendix::Leaderboard& _leaderboard);

    Appendix::LeaderboardType CurrentType() const { return m_currentType; }
    const std::map<Appendix::LeaderboardType, std::pair<std::int64_t, Appendix::Leaderboard>>&
    CachedLeaderboards() const
    {
        return m_cachedLeaderboards;
    }
    int PendingRequests() const { return m_pendingRequests; }
    bool IsFooterShown() const;

    static LeaderboardView* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::UI::Toggle* ToggleOf(Appendix::LeaderboardType type) const;
    float FooterHeight() const;

    std::map<Appendix::LeaderboardType, std::pair<std::int64_t, Appendix::Leaderboard>> m_cachedLeaderboards;
    std::vector<Engine::EventToken> m_tokens;
    int m_pendingRequests = 0;
};

} // namespace SW::Controllers::Views
