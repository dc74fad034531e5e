/*
 * Shows one of three monthly rankings, chosen by tab, and fetches it when no fresh copy is held.
 * Open, a tab change and the notice's reload action all lead to ReloadLeaderboard, which checks
 * that the feature is unlocked, then uses the cache or sends a request. Both ways end in
 * RefreshLeaderboard, which fills the list and the footer or puts up a notice. m_currentType ties
 * this together: an answer for another tab is cached but not shown. Build makes the nodes, and
 * OnEnable connects their events.
 */
#include "Controllers/Views/LeaderboardView.hpp"

#include "Appendix/API.hpp"
#include "Appendix/ConnectivityChecker.hpp"
#include "Appendix/Feedbacks.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Controllers/Views/LeaderboardListView.hpp"
#include "Controllers/Views/LeaderboardListViewCell.hpp"
#include "Controllers/Views/StarTournamentPopup.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/CultureNames.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Engine/UI/Text.hpp"
#include "Engine/UI/Toggle.hpp"
#include "Engine/UI/ToggleGroup.hpp"
#include "Features/Localization/LocaleManager.hpp"
#include "Framework/UI/UIManager.hpp"
#include "UI/HudIcons.hpp"
#include "UI/ListScreenParts.hpp"
#include "UI/NoticePanel.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

#include <algorithm>

namespace SW::Controllers::Views
{
using Appendix::API;
using Appendix::Feedbacks;
using Appendix::Leaderboard;
using Appendix::LeaderboardRow;
using Appendix::LeaderboardType;
using Appendix::Player;
using Norva::Features::Localization::LocaleManager;
using SW::UI::ListScreenParts;
using SW::UI::NoticePanel;
using SW::UI::UIBuilder;
using SW::UI::UISkin;
using SW::UI::UIText;

Engine::UI::Toggle* LeaderboardView::ToggleOf(LeaderboardType type) const
{
    switch (type)
    {
    case LeaderboardType::Local_Monthly:
        return m_localTabToggle;
    case LeaderboardType::Teams_Monthly:
        return m_teamsTabToggle;
    // Leaves the switch to share the return below, which also answers for a value not listed here.
    case LeaderboardType::World_Monthly:
        break;
    }
    return m_worldTabToggle;
}

void LeaderboardView::Open(std::any _parameters)
{
    // A notice left from the last visit goes first, then the tab is brought in line with
    // m_currentType, and only then is the ranking loaded, which may put up a notice of its own.
    BaseView::Open(std::move(_parameters));
    if (m_noticePanel != nullptr)
        m_noticePanel->Hide();
    RefreshUI();
    ReloadLeaderboard();
}

void LeaderboardView::CloseComplete()
{
    if (m_noticePanel != nullptr)
        m_noticePanel->Hide();
    BaseView::CloseComplete();
}

void LeaderboardView::RefreshUI()
{
    if (m_localTabLabel != nullptr)
    {
        // The tab is named after the region in its own language, such as "Deutschland" for de-DE.
        // Without such a name the country code stands in, and without a game locale the label is
        // empty.
        const auto locale = LocaleManager::GameLocale();
        std::optional<std::string> name;
        if (locale != nullptr)
            name = Engine::Platform::CultureNames::NativeRegionName(locale->Identifier());
        if (!name)
            Engine::Log::Warning(Engine::LogTag::SW,
                                 "Leaderboards: the game locale's region has no name; its code "
                                 "stands for it.");
        m_localTabLabel->SetText(name ? *name : (locale != nullptr ? locale->CountryCode() : std::string()));
    }
    if (Engine::UI::Toggle* toggle = ToggleOf(m_currentType))
    {
        // The tab is turned on from code here, so the group is told separately, to let it turn the
        // others off, and the tab's look is refreshed by hand. Reopening the view thus shows the
        // tab last used.
        toggle->SetIsOn(true, false);
        if (toggle->Group() != nullptr)
            toggle->Group()->NotifyToggleOn(toggle);
        ListScreenParts::RefreshTabLook(toggle);
    }
}

void LeaderboardView::OnTabValueChanged(bool _isOn)
{
    // Switching tabs changes two toggles, the one going off and the one coming on, and both report
    // here. Acting only on the latter loads the ranking once.
    if (!_isOn || m_toggleGroup == nullptr)
        return;
    // The event carries just a bool, so the group is asked which tab is on. World is the fallback
    // when it is neither of the other two.
    Engine::UI::Toggle* active = m_toggleGroup->ActiveToggle();
    Feedbacks::ClickToggle();
    if (active == m_localTabToggle)
        m_currentType = LeaderboardType::Local_Monthly;
    else if (active == m_teamsTabToggle)
        m_currentType = LeaderboardType::Teams_Monthly;
    else
        m_currentType = LeaderboardType::World_Monthly;
    ReloadLeaderboard();
}

void LeaderboardView::OnNoticeActionButtonClicked(const std::string& _actionID)
{
    // Notices without a button pass an empty id, and only the reload id may start a new request.
    if (_actionID != CT_ACTION_ID_RELOAD)
        return;
    Feedbacks::Click();
    ReloadLeaderboard();
}

void LeaderboardView::OnTournamentButtonClicked()
{
    Feedbacks::Click();
    if (Norva::UI::UIManager* ui = Norva::UI::UIManager::Instance())
        ui->OpenViewAdditive(StarTournamentPopup::CT_VIEW_ID);
}

void LeaderboardView::ClearLeaderboard()
{
    if (m_listView != nullptr)
    {
        m_listView->Clear();
        // Takes back the offset that a visible footer had added, as the footer is hidden just
        // below.
        m_listView->SetBottomAnchorOffset(m_bottomAnchorOffset);
    }
    if (m_rankFooter != nullptr)
        m_rankFooter->GetNode()->SetActive(false);
}

void LeaderboardView::ReloadLeaderboard()
{
    // Done before anything else, so that the rows of the previous tab do not stay behind the
    // loader or a notice.
    ClearLeaderboard();
    // Tested before the cache, so a locked player gets neither a stored ranking nor a request.
    // CT_LEADERBOARD_LEVEL only fills in the text: the decision is Timeline's, and the two have to
    // be changed together.
    if (!Appendix::Timeline::CanUseFeature(Appendix::Timeline::Feature::Leaderboard))
    {
        if (m_noticePanel != nullptr)
            m_noticePanel->DisplayTitle(
                Engine::Format(UIText::Localize("leaderboards.notice.locked.format"), CT_LEADERBOARD_LEVEL),
                NoticePanel::IconType::Locked, "", "");
        return;
    }
    if (auto cached = GetCachedLeaderboard(m_currentType))
        RefreshLeaderboard(cached);
    else
        RequestLeaderboard(m_currentType);
}

std::optional<Leaderboard> LeaderboardView::GetCachedLeaderboard(LeaderboardType _type)
{
    const auto found = m_cachedLeaderboards.find(_type);
    if (found == m_cachedLeaderboards.end())
        return std::nullopt;
    // The age counts from the answer's arrival. With the default of 180 seconds, an entry aged
    // exactly 180 is still used and one aged 181 is dropped.
    if (static_cast<double>(Engine::Clock::NowUnix() - found->second.first) <= m_cacheExpirationInSeconds)
        return found->second.second;
    // The erase is needed for more than space: RequestLeaderboard stores an answer only when its
    // type has no entry, so a stale one left here would keep the new one out.
    m_cachedLeaderboards.erase(found);
    return std::nullopt;
}

void LeaderboardView::RequestLeaderboard(LeaderboardType _type)
{
    if (m_noticePanel != nullptr)
        m_noticePanel->DisplayLoader(UIText::Localize("leaderboards.notice.loading"));
    const auto locale = LocaleManager::GameLocale();
    // The answer may come after the view's node is gone. Both callbacks capture this weak pointer
    // and test it before they touch any member through `this`.
    std::weak_ptr<Engine::Node> alive = GetNode()->WeakFromThis();
    // Counted up once per request and down once in whichever callback runs, so it returns to 0
    // when every request has been answered.
    ++m_pendingRequests;
    API::Instance().GetLeaderboard(
        locale != nullptr ? *locale : Norva::Features::Localization::Locale(), _type,
        [this, alive, _type](const Leaderboard& _leaderboard)
        {
            if (alive.expired())
                return;
            --m_pendingRequests;
            // Leaving a tab and coming back before its answer arrives sends a second request for
            // the same type. The first answer is then the one kept, along with its time.
            if (m_cachedLeaderboards.find(_type) == m_cachedLeaderboards.end())
                m_cachedLeaderboards.emplace(_type, std::make_pair(Engine::Clock::NowUnix(), _leaderboard));
            // A ranking no longer selected is kept for later, and the current one's loader stays.
            if (!IsOpened() || !GetNode()->ActiveInHierarchy() || _type != m_currentType)
                return;
            if (m_noticePanel != nullptr)
                m_noticePanel->Hide();
            RefreshLeaderboard(_leaderboard);
        },
        [this, alive, _type](std::int64_t _code, const std::string& _message)
        {
            if (alive.expired())
                return;
            --m_pendingRequests;
            Engine::Log::Warning(Engine::LogTag::SW, "Leaderboards: the ranking cannot be loaded. " +
                                                         std::to_string(_code) + " --> " + _message);
            // A failure is not cached, so the next visit to this tab asks again. As with a
            // success, it is shown only if its tab is still the one on screen.
            if (!IsOpened() || !GetNode()->ActiveInHierarchy() || _type != m_currentType)
                return;
            if (m_noticePanel != nullptr)
                m_noticePanel->Hide();
            RefreshLeaderboard(std::nullopt, _code);
        });
}

// Returns a row only if the backend sent both a rank and a score and the player, or the player's
// team, is not among the listed rows already. Otherwise the same row would show twice.
std::optional<LeaderboardRow> LeaderboardView::FooterRow(LeaderboardType _type,
                                                         const Leaderboard& _leaderboard)
{
    const auto& rows = _leaderboard.Rows;
    if (_type == LeaderboardType::Teams_Monthly)
    {
        const std::optional<std::string> teamID = Player::GetTeamID();
        if (!teamID || !_leaderboard.TeamRank || !_leaderboard.TeamScore ||
            std::any_of(rows.begin(), rows.end(),
                        [&](const LeaderboardRow& r) { return r.TeamID == *teamID; }))
            return std::nullopt;
        // The team's id and name go where the player's go in the row below, so the cell shows the
        // team's name as the main name. The empty team name makes it hide its second line.
        return LeaderboardRow(*teamID, Player::GetTeamName().value_or(std::string()), "", "",
                              *_leaderboard.TeamRank, *_leaderboard.TeamScore, 0);
    }
    const std::string me = Player::GetUserID();
    if (!_leaderboard.PlayerRank || !_leaderboard.PlayerScore ||
        std::any_of(rows.begin(), rows.end(), [&](const LeaderboardRow& r) { return r.PlayerID == me; }))
        return std::nullopt;
    return LeaderboardRow(me, Player::GetUsername(), Player::GetTeamID().value_or(std::string()),
                          Player::GetTeamName().value_or(std::string()), *_leaderboard.PlayerRank,
                          *_leaderboard.PlayerScore, Player::GetReachedLevel());
}

void LeaderboardView::RefreshLeaderboard(const std::optional<Leaderboard>& _leaderboard, std::int64_t _code)
{
    if (m_listView == nullptr || m_noticePanel == nullptr)
        return;
    if (!_leaderboard)
    {
        ClearLeaderboard();
        // No answer at all (code 0) means the backend could not be reached, whatever the device says.
        const bool reachable = _code != 0 && Appendix::ConnectivityChecker::Reachable();
        // The offline text appears for code 0 or when the device has no connection. A code of 500
        // with the device online gives the error text instead. Both offer the reload action, which
        // comes back through OnNoticeActionButtonClicked.
        m_noticePanel->DisplayTitle(
            UIText::Localize(reachable ? "leaderboards.notice.error" : "leaderboards.notice.offline"),
            reachable ? NoticePanel::IconType::Error : NoticePanel::IconType::Offline,
            UIText::Localize("btn.reload"), CT_ACTION_ID_RELOAD);
        return;
    }
    // An empty ranking is a valid answer and not a failure, so this notice has no reload button.
    if (_leaderboard->Rows.empty())
    {
        ClearLeaderboard();
        m_noticePanel->DisplayTitle(UIText::Localize("leaderboards.notice.empty"),
                                    NoticePanel::IconType::None, "", "");
        return;
    }
    // Read once before the loop, as they are the same for each row. A player without a team has no
    // row of their own in the teams ranking.
    const std::string me = Player::GetUserID();
    const std::optional<std::string> team = Player::GetTeamID();
    const bool teams = m_currentType == LeaderboardType::Teams_Monthly;
    const auto total = static_cast<std::int32_t>(_leaderboard->Rows.size());
    std::vector<LeaderboardListViewData> items;
    items.reserve(_leaderboard->Rows.size());
    for (std::int32_t i = 0; i < total; ++i)
    {
        const LeaderboardRow& row = _leaderboard->Rows[static_cast<std::size_t>(i)];
        // In the teams ranking, the player's team is the player's row.
        const bool own = teams ? team.has_value() && row.TeamID == *team : row.PlayerID == me;
        items.push_back({i, total, row, own});
    }
    m_listView->Setup(items);
    m_noticePanel->Hide();

    const std::optional<LeaderboardRow> footer = FooterRow(m_currentType, *_leaderboard);
    if (footer && m_rankFooter != nullptr)
    {
        // Index and Total can be 0 because UpdateContent does not read them. The `true` gives the
        // footer the look of the player's own row.
        m_rankFooter->UpdateContent({0, 0, *footer, true});
        m_rankFooter->GetNode()->SetActive(true);
        // The footer covers the end of the list, so both values make room for it. Build makes it
        // 180 high, which with the default settings gives an offset of 180 and a tail of 200,
        // enough to scroll the last row clear of it.
        m_listView->SetBottomAnchorOffset(FooterHeight() + m_bottomAnchorOffset);
        m_listView->SetPaddingTail(FooterHeight() + m_listPaddingTail);
    }
    else
    {
        if (m_rankFooter != nullptr)
            m_rankFooter->GetNode()->SetActive(false);
        m_listView->SetBottomAnchorOffset(m_bottomAnchorOffset);
        m_listView->SetPaddingTail(20);
    }
}

bool LeaderboardView::IsFooterShown() const
{
    return m_rankFooter != nullptr && m_rankFooter->GetNode()->ActiveSelf();
}

float LeaderboardView::FooterHeight() const
{
    // Without a footer or its rect the height is 0, so a sum that uses it adds no extra room.
    auto* rect = m_rankFooter != nullptr ? m_rankFooter->GetNode()->GetComponent<Engine::UI::RectTransform>()
                                         : nullptr;
    return rect != nullptr ? rect->Size().y : 0.0f;
}

void LeaderboardView::OnEnable()
{
    BaseView::OnEnable();
    // Tokens from an earlier enable are dropped before subscribing again, so that one tap is not
    // handled twice.
    m_tokens.clear();
    for (Engine::UI::Toggle* toggle : {m_worldTabToggle, m_localTabToggle, m_teamsTabToggle})
        if (toggle != nullptr)
            m_tokens.push_back(
                toggle->OnValueChanged.Subscribe([this](bool isOn) { OnTabValueChanged(isOn); }));
    if (m_noticePanel != nullptr)
        m_tokens.push_back(m_noticePanel->OnActionClicked.Subscribe(
            [this](const std::string& actionID) { OnNoticeActionButtonClicked(actionID); }));
    if (m_tournamentButton != nullptr)
        m_tokens.push_back(m_tournamentButton->OnClick.Subscribe([this] { OnTournamentButtonClicked(); }));
}

void LeaderboardView::OnDisable()
{
    m_tokens.clear();
    BaseView::OnDisable();
}

LeaderboardView* LeaderboardView::Build(Engine::Node* parent)
{
    UIBuilder root = UIBuilder(parent).Child("LeaderboardView");
    root.Node()->AddComponent<Engine::UI::CanvasGroup>();
    auto* view = root.Node()->AddComponent<LeaderboardView>();
    root.Place("Title", {0.5f, 1.0f}, {700, 110}, {0, -10})
        .Text("leaderboards.title", UISkin::FontTitle, UISkin::OnColor);
    view->m_tournamentButton = root.Place("TournamentButton", {1, 1}, {120, 120}, {-40, -6})
                                   .IconButton(SW::UI::HudIcons::CT_STAR_CHEST, UIBuilder::ButtonStyle::Gold);

    UIBuilder tabs = root.Place("Tabs", {0.5f, 1.0f}, {1000, 120}, {0, -136});
    tabs.AsRow(14);
    view->m_toggleGroup = tabs.Node()->AddComponent<Engine::UI::ToggleGroup>();
    view->m_worldTabToggle = ListScreenParts::TabToggle(tabs.Item("WorldTab", -1, 116, 1, -1),
                                                        "leaderboards.tab.world", view->m_toggleGroup)
                                 .Toggle;
    // Made without a text key, unlike the other two tabs, because its caption depends on the game
    // locale. The label is kept so that RefreshUI can fill it.
    ListScreenParts::Tab local =
        ListScreenParts::TabToggle(tabs.Item("LocalTab", -1, 116, 1, -1), "", view->m_toggleGroup);
    view->m_localTabToggle = local.Toggle;
    view->m_localTabLabel = local.Caption;
    view->m_teamsTabToggle = ListScreenParts::TabToggle(tabs.Item("TeamsTab", -1, 116, 1, -1),
                                                        "leaderboards.tab.teams", view->m_toggleGroup)
                                 .Toggle;

    // The tabs start 136 below the top and are 120 high, so they end at 256. The inset of 276
    // leaves a gap of 20 beneath them.
    UIBuilder body = root.Child("Body", 40, 0, 40, 276);
    UIBuilder listArea = body.Child("ListArea");
    Engine::UI::ScrollRect* scroll = ListScreenParts::ScrollArea(listArea.Child("Viewport"));
    auto* list = listArea.Node()->AddComponent<LeaderboardListView>();
    list->Scroller = scroll;
    // The list is its own context: LeaderboardListView is the context type that
    // LeaderboardListViewCell names in its base class.
    list->ContextObject = list;
    // Has to equal the height that the template gives its root, or rows would overlap or drift
    // apart. Both come from CT_CELL_SIZE.
    list->m_cellSize = LeaderboardListView::CT_CELL_SIZE;
    list->m_cellTemplate = LeaderboardListView::CreateCellTemplate();
    list->m_topAnchor = ListScreenParts::JumpButton(listArea, true);
    list->m_bottomAnchor = ListScreenParts::JumpButton(listArea, false);
    list->SetPaddingHead(12);
    view->m_listView = list;

    // The footer: a row like the list's, on the bottom edge, over the list's tail.
    Engine::Node* footer = list->m_cellTemplate->Instantiate(body.Node());
    footer->SetName("RankFooter");
    auto* footerRect = footer->GetComponent<Engine::UI::RectTransform>();
    // Both anchors lie on the bottom edge, so the footer is as wide as the body and its height is
    // the size delta alone. That is 180 and replaces the 170 from the template. FooterHeight reads
    // it back for the list's padding.
    footerRect->SetAnchors({0, 0}, {1, 0});
    footerRect->SetPivot({0.5f, 0.0f});
    footerRect->SetSizeDelta({0, LeaderboardListView::CT_CELL_SIZE + 10});
    footerRect->SetAnchoredPosition({0, 0});
    view->m_rankFooter = footer->GetComponent<LeaderboardListViewCell>();
    // Hidden until RefreshLeaderboard has a row to put in it.
    footer->SetActive(false);

    view->m_noticePanel = ListScreenParts::Notice(body);
    return view;
}

} // namespace SW::Controllers::Views
