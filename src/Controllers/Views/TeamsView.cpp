/*
 * Shows one of five tabs for finding a team or seeing one's own, and keeps fetched teams for a
 * short time. Open picks the available tabs from Player::HasTeam and calls DisplayTab, which hides
 * the previous content before showing the new. ReloadTeamList and ReloadTeamSearch first look in
 * the cache; on a miss they send a request that comes back through OnRequestAnswered, and teams
 * from either source are drawn by RefreshListView. m_currentTab decides whether a late answer is
 * drawn and what the reload button repeats. Widget events are heard only between OnEnable and
 * OnDisable.
 */
#include "Controllers/Views/TeamsView.hpp"

#include "Appendix/API.hpp"
#include "Appendix/ConnectivityChecker.hpp"
#include "Appendix/Feedbacks.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Controllers/Views/MyTeamPanel.hpp"
#include "Controllers/Views/TeamInfosPopup.hpp"
#include "Controllers/Views/TeamListView.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/InputField.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Engine/UI/Text.hpp"
#include "Engine/UI/Toggle.hpp"
#include "Engine/UI/ToggleGroup.hpp"
#include "Framework/UI/UIManager.hpp"
#include "UI/HudIcons.hpp"
#include "UI/ListScreenParts.hpp"
#include "UI/NoticePanel.hpp"
#include "UI/TintableButton.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

namespace SW::Controllers::Views
{
using Appendix::API;
using Appendix::Feedbacks;
using Appendix::Player;
using SW::UI::ListScreenParts;
using SW::UI::NoticePanel;
using SW::UI::TintableButton;
using SW::UI::UIBuilder;
using SW::UI::UISkin;
using SW::UI::UIText;

namespace
{
void Show(Engine::Component* component, bool visible)
{
    // Compares the node's own flag, not whether its parents are active, so a node already in the
    // wanted state is not set again. A null part is skipped, which lets callers pass optional
    // widgets directly.
    if (component != nullptr && component->GetNode()->ActiveSelf() != visible)
        component->GetNode()->SetActive(visible);
}
void Show(Engine::Node* node, bool visible)
{
    if (node != nullptr && node->ActiveSelf() != visible)
        node->SetActive(visible);
}
} // namespace

Engine::UI::Toggle* TeamsView::ToggleOf(Tab _tab) const
{
    // A new tab needs a case here and a higher CT_TAB_COUNT, because OnEnable casts 0 to
    // CT_TAB_COUNT - 1 to Tab and m_panels is indexed by the same values.
    switch (_tab)
    {
    case Tab::Join:
        return m_joinTabToggle;
    case Tab::Create:
        return m_createTabToggle;
    case Tab::Search:
        return m_searchTabToggle;
    case Tab::MyTeam:
        return m_myTeamTabToggle;
    case Tab::Chat:
        return m_chatTabToggle;
    }
    return nullptr;
}

void TeamsView::Open(std::any _parameters)
{
    BaseView::Open(_parameters);
    if (m_noticePanel != nullptr)
        m_noticePanel->Hide();
    // Membership outranks the requested tab: a member starts on Chat whatever was passed. Without
    // a team, the pointer form of any_cast gives null for an empty or differently typed parameter,
    // so Join remains; a request for Search is kept, while one for Chat becomes Join.
    const bool member = Player::HasTeam();
    Tab tab = Tab::Join;
    if (member)
        tab = Tab::Chat;
    else if (const auto* asked = std::any_cast<Tab>(&_parameters))
        // The member tabs mean nothing without a team.
        tab = *asked == Tab::MyTeam || *asked == Tab::Chat ? Tab::Join : *asked;
    Show(m_joinTabToggle, !member);
    Show(m_createTabToggle, !member);
    Show(m_myTeamTabToggle, member);
    Show(m_chatTabToggle, member);
    Show(m_searchTabToggle, true);
    // The tab's content is set up first; RefreshTabs then reads m_currentTab to make the tab bar
    // match it.
    DisplayTab(tab);
    RefreshTabs();
}

void TeamsView::CloseComplete()
{
    if (m_noticePanel != nullptr)
        m_noticePanel->Hide();
    BaseView::CloseComplete();
}

void TeamsView::RefreshTabs()
{
    if (Engine::UI::Toggle* toggle = ToggleOf(m_currentTab))
    {
        // Without notifying: the tab is already displayed; the group turns the others off.
        toggle->SetIsOn(true, false);
        if (toggle->Group() != nullptr)
            toggle->Group()->NotifyToggleOn(toggle);
        ListScreenParts::RefreshTabLook(toggle);
    }
}

void TeamsView::DisplayTab(Tab _tab)
{
    // Recorded before any content is loaded, because OnRequestAnswered compares an answer's tab
    // with it and RefreshTabs selects its toggle.
    m_currentTab = _tab;
    // Everything the previous tab may have left is hidden first, so each case below only has to
    // show its own parts. The notice is hidden here too, before ReloadTeamList or the team panel's
    // Reload can put up a new one.
    for (Engine::Node* panel : m_panels)
        Show(panel, false);
    if (m_noticePanel != nullptr)
        m_noticePanel->Hide();
    Show(m_searchPanel, false);
    Show(m_listArea, false);
    if (m_listView != nullptr)
        m_listView->Clear();

    // While the feature is locked, only the notice remains, as the rest was hidden above. Timeline
    // makes the decision; CT_TEAMS_LEVEL is just the number put in the message, so the two have to
    // be kept in step.
    if (!Appendix::Timeline::CanUseFeature(Appendix::Timeline::Feature::Teams))
    {
        if (m_noticePanel != nullptr)
            m_noticePanel->DisplayTitle(
                Engine::Format(UIText::Localize("teams.notice.locked.format"), CT_TEAMS_LEVEL),
                NoticePanel::IconType::Locked, "", "");
        return;
    }
    // Join and Search have null entries in m_panels, which Show skips; their cases show the shared
    // list area instead.
    Show(m_panels[static_cast<std::size_t>(_tab)], true);
    switch (_tab)
    {
    case Tab::Search:
        // Text typed on an earlier visit is still in the field, so the buttons are matched to it.
        // No search is sent here: the list stays empty until the player submits.
        RefreshSearchPanel(m_searchTextfield != nullptr ? m_searchTextfield->GetText() : std::string());
        Show(m_searchPanel, true);
        Show(m_listArea, true);
        if (m_listView != nullptr)
        {
            // The bar covers the head of the list, so the rows and the top jump button start
            // lower. With a padding of 16 and a bar 150 high, the head padding becomes 166 and the
            // button's offset 150.
            m_listView->SetPaddingHead(m_listPaddingHead + SearchBarHeight());
            m_listView->SetTopAnchorOffset(SearchBarHeight());
        }
        break;
    case Tab::Join:
        Show(m_listArea, true);
        ReloadTeamList();
        break;
    case Tab::MyTeam:
        if (m_myTeamPanel != nullptr)
            m_myTeamPanel->Reload();
        break;
    case Tab::Create:
    case Tab::Chat:
        break;
    }
}

void TeamsView::OnTabValueChanged(bool _isOn)
{
    // Switching tabs turns one toggle off as another goes on; dropping the "off" report keeps the
    // tab from being displayed twice.
    if (!_isOn || m_toggleGroup == nullptr)
        return;
    Engine::UI::Toggle* active = m_toggleGroup->ActiveToggle();
    Feedbacks::Click();
    // The starting tab for the player's membership is the fallback when the active toggle matches
    // none of the five.
    Tab tab = Player::HasTeam() ? Tab::Chat : Tab::Join;
    if (active == m_joinTabToggle)
        tab = Tab::Join;
    else if (active == m_chatTabToggle)
        tab = Tab::Chat;
    else if (active == m_createTabToggle)
        tab = Tab::Create;
    else if (active == m_myTeamTabToggle)
        tab = Tab::MyTeam;
    else if (active == m_searchTabToggle)
        tab = Tab::Search;
    DisplayTab(tab);
}

void TeamsView::OnSearchTextfieldValueChanged(const std::string& _text)
{
    RefreshSearchPanel(_text);
}

void TeamsView::RefreshSearchPanel(const std::string& _text)
{
    // The tint and the clear button both follow whether there is text: an empty field gives a grey
    // search button and no clear button.
    if (m_searchButton != nullptr)
        m_searchButton->Setup(_text.empty() ? TintableButton::Tint::Unusable
                                            : TintableButton::Tint::Positive);
    Show(m_searchClearButton, !_text.empty());
}

void TeamsView::OnSearchClearButtonClicked()
{
    Feedbacks::Click();
    // Only the field is emptied; the results of the last search stay in the list.
    if (m_searchTextfield != nullptr)
        m_searchTextfield->SetText("", true);
}

void TeamsView::OnSearchButtonClicked()
{
    // Both the button's tap and the field's submit end here, so the empty-text check covers both
    // ways of starting a search.
    const std::string text = m_searchTextfield != nullptr ? m_searchTextfield->GetText() : std::string();
    if (m_currentTab != Tab::Search || text.empty())
    {
        // Nothing to look for: the grey button says no.
        Feedbacks::ClickUnavailable();
        return;
    }
    Feedbacks::Click();
    ReloadTeamSearch(text);
}

void TeamsView::OnTeamJoinButtonClicked(const Appendix::Team& _team)
{
    Feedbacks::Click();
    // Despite the method's name, nobody joins here: the team is handed to the details popup, which
    // opens on top of this view.
    if (Norva::UI::UIManager* ui = Norva::UI::UIManager::Instance())
        ui->OpenViewAdditive(TeamInfosPopup::CT_VIEW, _team);
}

void TeamsView::OnNoticeActionButtonClicked(const std::string& _actionID)
{
    // The action ID tells which notice button was tapped; any other ID is ignored, without even
    // the click feedback.
    if (_actionID != CT_ACTION_ID_RELOAD)
        return;
    Feedbacks::Click();
    // The retry follows the tab shown now. For Search it reads the field again, so text edited
    // since the failure is what gets searched, not the earlier term.
    if (m_currentTab == Tab::Search)
        ReloadTeamSearch(m_searchTextfield != nullptr ? m_searchTextfield->GetText() : std::string());
    else if (m_currentTab == Tab::Join)
        ReloadTeamList();
    else if (m_currentTab == Tab::MyTeam && m_myTeamPanel != nullptr)
        m_myTeamPanel->Reload();
}

void TeamsView::ReloadTeamList()
{
    if (m_listView != nullptr)
    {
        // Join and Search share this list, and Search leaves it with room for the bar. Putting
        // back the plain padding and a zero offset removes that gap.
        m_listView->Clear();
        m_listView->SetPaddingHead(m_listPaddingHead);
        m_listView->SetTopAnchorOffset(0);
    }
    if (auto teams = GetCachedTeams(CT_LIST_CACHE_KEY))
        RefreshListView(teams);
    else
        RequestTeamList();
}

void TeamsView::ReloadTeamSearch(const std::string& _term)
{
    // Old rows go first, so the results of another term are not left showing while this one loads.
    if (m_listView != nullptr)
        m_listView->Clear();
    // The prefix keeps searches apart from the full list: searching for "list" uses the key
    // "search:list", not "list".
    if (auto teams = GetCachedTeams(CT_SEARCH_CACHE_PREFIX + _term))
        RefreshListView(teams);
    else
        RequestTeamSearch(_term);
}

std::optional<std::vector<Appendix::Team>> TeamsView::GetCachedTeams(const std::string& _key)
{
    const auto found = m_cachedTeams.find(_key);
    if (found == m_cachedTeams.end())
        return std::nullopt;
    // An entry's age is counted from when its answer arrived. With the limit at 60, an entry 60
    // seconds old is still used and one 61 seconds old is erased, which makes the caller send a
    // request. Entries are checked only when their own key is looked up.
    if (static_cast<double>(Engine::Clock::NowUnix() - found->second.first) <= m_cacheExpirationInSeconds)
        return found->second.second;
    m_cachedTeams.erase(found);
    return std::nullopt;
}

void TeamsView::RequestTeamList()
{
    if (m_noticePanel != nullptr)
        m_noticePanel->DisplayLoader(UIText::Localize("teams.notice.loading.list"));
    // The callbacks use this view, which is a component of the node, so they test the weak pointer
    // first: once the node is gone they return without touching any member.
    std::weak_ptr<Engine::Node> alive = GetNode()->WeakFromThis();
    // Counted before the call, so the decrement in OnRequestAnswered balances even if a callback
    // runs before Teams_List returns.
    ++m_pendingRequests;
    const std::string key = CT_LIST_CACHE_KEY;
    API::Instance().Teams_List(
        m_maxTeamsPerRequest,
        [this, alive, key](const std::vector<Appendix::Team>& _teams)
        {
            if (!alive.expired())
                OnRequestAnswered(Tab::Join, key, _teams, 0);
        },
        [this, alive, key](std::int64_t _code, const std::string& _message)
        {
            if (alive.expired())
                return;
            // The code and message go to the log; the player sees only the notice that
            // RefreshListView picks from the code.
            Engine::Log::Warning(Engine::LogTag::SW, "Teams: the list cannot be loaded. " +
                                                         std::to_string(_code) + " --> " + _message);
            OnRequestAnswered(Tab::Join, key, std::nullopt, _code);
        });
}

void TeamsView::RequestTeamSearch(const std::string& _term)
{
    if (m_noticePanel != nullptr)
        m_noticePanel->DisplayLoader(UIText::Localize("teams.notice.loading.search"));
    // The button stays grey during the search; OnRequestAnswered turns it back when the answer is
    // for the tab on screen.
    if (m_searchButton != nullptr)
        m_searchButton->Setup(TintableButton::Tint::Unusable);
    std::weak_ptr<Engine::Node> alive = GetNode()->WeakFromThis();
    ++m_pendingRequests;
    // The key is built from the term and copied into the callbacks, so an answer is stored under
    // the term that was asked for, even if the field has changed by then.
    const std::string key = CT_SEARCH_CACHE_PREFIX + _term;
    API::Instance().Teams_Search(
        _term,
        [this, alive, key](const std::vector<Appendix::Team>& _teams)
        {
            if (!alive.expired())
                OnRequestAnswered(Tab::Search, key, _teams, 0);
        },
        [this, alive, key](std::int64_t _code, const std::string& _message)
        {
            if (alive.expired())
                return;
            Engine::Log::Warning(Engine::LogTag::SW,
                                 "Teams: the search failed. " + std::to_string(_code) + " --> " + _message);
            OnRequestAnswered(Tab::Search, key, std::nullopt, _code);
        });
}

void TeamsView::OnRequestAnswered(Tab tab, const std::string& key,
                                  const std::optional<std::vector<Appendix::Team>>& teams, std::int64_t code)
{
    // Counting and storing come before the early return, so an answer that arrives on another tab
    // or after closing still lowers the counter and fills the cache. A failure carries no teams
    // and is not stored, so the next reload asks the backend again.
    --m_pendingRequests;
    // The first answer stays: a second identical request answered later does not replace it.
    if (teams && m_cachedTeams.find(key) == m_cachedTeams.end())
        m_cachedTeams.emplace(key, std::make_pair(Engine::Clock::NowUnix(), *teams));
    // A tab no longer shown keeps the answer for later but shows nothing now.
    if (!IsOpened() || !GetNode()->ActiveInHierarchy() || tab != m_currentTab)
        return;
    // The loader is taken down before RefreshListView, which may then put up an empty or error
    // notice in the same panel.
    if (m_noticePanel != nullptr)
        m_noticePanel->Hide();
    if (m_searchButton != nullptr)
        m_searchButton->Setup(TintableButton::Tint::Positive);
    RefreshListView(teams, code);
}

void TeamsView::RefreshListView(const std::optional<std::vector<Appendix::Team>>& _teams, std::int64_t _code)
{
    if (m_listView == nullptr || m_noticePanel == nullptr)
        return;
    // An empty list and a missing one are different: the first is a successful answer with no
    // teams and gets the "empty" notice, the second is a failure and gets a reload button.
    if (_teams)
    {
        if (_teams->empty())
        {
            m_listView->Clear();
            m_noticePanel->DisplayTitle(UIText::Localize("teams.notice.empty"), NoticePanel::IconType::None,
                                        "", "");
        }
        else
        {
            m_listView->Setup(*_teams, CT_MAX_PLAYERS_PER_TEAM);
            m_noticePanel->Hide();
        }
        return;
    }
    m_listView->Clear();
    // No answer at all (code 0) means the backend could not be reached, whatever the device says.
    const bool reachable = _code != 0 && Appendix::ConnectivityChecker::Reachable();
    // Code 500 with a reachable network gives the error notice; code 0, or code 500 while the
    // checker reports no connection, gives the offline one. Both carry the reload ID that
    // OnNoticeActionButtonClicked expects.
    m_noticePanel->DisplayTitle(UIText::Localize(reachable ? "teams.notice.error" : "teams.notice.offline"),
                                reachable ? NoticePanel::IconType::Error : NoticePanel::IconType::Offline,
                                UIText::Localize("btn.reload"), CT_ACTION_ID_RELOAD);
}

float TeamsView::SearchBarHeight() const
{
    return m_searchPanel != nullptr ? m_searchPanel->Size().y : 0.0f;
}

void TeamsView::OnEnable()
{
    BaseView::OnEnable();
    // Starting from an empty list keeps a repeated enable from adding to earlier tokens. A widget
    // that is null at this moment is not subscribed until the next enable.
    m_tokens.clear();
    for (int i = 0; i < CT_TAB_COUNT; ++i)
        if (Engine::UI::Toggle* toggle = ToggleOf(static_cast<Tab>(i)))
            m_tokens.push_back(
                toggle->OnValueChanged.Subscribe([this](bool isOn) { OnTabValueChanged(isOn); }));
    if (m_searchTextfield != nullptr)
    {
        m_tokens.push_back(m_searchTextfield->OnValueChanged.Subscribe(
            [this](const std::string& text) { OnSearchTextfieldValueChanged(text); }));
        m_tokens.push_back(
            m_searchTextfield->OnSubmit.Subscribe([this](const std::string&) { OnSearchButtonClicked(); }));
    }
    if (m_searchButtonTap != nullptr)
        m_tokens.push_back(m_searchButtonTap->OnClick.Subscribe([this] { OnSearchButtonClicked(); }));
    if (m_searchClearButton != nullptr)
        m_tokens.push_back(m_searchClearButton->OnClick.Subscribe([this] { OnSearchClearButtonClicked(); }));
    if (m_listView != nullptr)
        m_tokens.push_back(m_listView->OnTeamJoinButtonClicked.Subscribe([this](const Appendix::Team& team)
                                                                         { OnTeamJoinButtonClicked(team); }));
    if (m_noticePanel != nullptr)
        m_tokens.push_back(m_noticePanel->OnActionClicked.Subscribe(
            [this](const std::string& actionID) { OnNoticeActionButtonClicked(actionID); }));
    if (m_createBrowseButton != nullptr)
        m_tokens.push_back(m_createBrowseButton->OnClick.Subscribe(
            [this]
            {
                // Open hides the Join tab from team members, and the browse button then does
                // nothing.
                if (m_joinTabToggle != nullptr && m_joinTabToggle->GetNode()->ActiveSelf())
                    m_joinTabToggle->SetIsOn(true);
            }));
    // Joining or leaving changes which tabs there are: the panel opens again as a member or not.
    auto reopen = [this]
    {
        // A closed or hidden view needs no update, since Open reads the membership afresh next
        // time. The empty parameter asks for no tab, so joining leads to Chat and leaving leads to
        // Join.
        if (IsOpened() && GetNode()->ActiveInHierarchy())
            Open(std::any());
    };
    m_tokens.push_back(Player::OnTeamJoined.Subscribe([reopen](const auto&, const auto&) { reopen(); }));
    m_tokens.push_back(Player::OnTeamLeaved.Subscribe([reopen](const auto&) { reopen(); }));
}

void TeamsView::OnDisable()
{
    m_tokens.clear();
    BaseView::OnDisable();
}

namespace
{
// A tab's fixed content: an icon, a title and a few words, and perhaps a button.
UIBuilder InfoCard(const UIBuilder& parent, const std::string& name, std::string_view icon,
                   const std::string& titleKey, const std::string& descriptionKey)
{
    UIBuilder panel = parent.Child(name);
    UIBuilder card = panel.Place("Card", {0.5f, 0.58f}, {900, 940});
    card.Fill(UISkin::Panel, UIBuilder::Shape::Large).Shadow(UIBuilder::Shape::Large);
    UIBuilder column = card.Column("Column", 26, {60, 60, 60, 60}, Engine::UI::TextAnchor::MiddleCenter);
    column.Item("Icon", 240, 240).Icon(icon);
    column.Item("Title", 780, 100).Text(titleKey, UISkin::FontHeading, UISkin::Ink);
    column.Item("Description", 780, 200).Text(descriptionKey, UISkin::FontBody, UISkin::InkSoft)->Wrap = true;
    // The outer panel is returned, not the card, so hiding its node hides the whole tab. Build
    // reaches inside by the path "Card/Column", so those two names must stay as they are.
    return panel;
}
} // namespace

TeamsView* TeamsView::Build(Engine::Node* parent, MainView* navView)
{
    UIBuilder root = UIBuilder(parent).Child("TeamsView");
    root.Node()->AddComponent<Engine::UI::CanvasGroup>();
    auto* view = root.Node()->AddComponent<TeamsView>();
    view->m_navView = navView;
    root.Place("Title", {0.5f, 1.0f}, {900, 110}, {0, -10})
        .Text("teams.title", UISkin::FontTitle, UISkin::OnColor);

    UIBuilder tabs = root.Place("Tabs", {0.5f, 1.0f}, {1000, 120}, {0, -136});
    tabs.AsRow(14);
    // The group has to exist before the tab helper runs, because each toggle is given it on
    // creation.
    view->m_toggleGroup = tabs.Node()->AddComponent<Engine::UI::ToggleGroup>();
    auto tab = [&](const char* name, const char* key)
    { return ListScreenParts::TabToggle(tabs.Item(name, -1, 116, 1, -1), key, view->m_toggleGroup).Toggle; };
    view->m_joinTabToggle = tab("JoinTab", "teams.tab.join");
    view->m_createTabToggle = tab("CreateTab", "teams.tab.create");
    view->m_myTeamTabToggle = tab("MyTeamTab", "teams.tab.myteam");
    view->m_chatTabToggle = tab("ChatTab", "teams.tab.chat");
    view->m_searchTabToggle = tab("SearchTab", "teams.tab.search");

    // The tab bar starts 136 below the top and is 120 high, so it ends at 256; starting the body
    // at 276 leaves a gap of 20.
    UIBuilder body = root.Child("Body", 0, 0, 0, 276);
    UIBuilder create = InfoCard(body, "CreatePanel", SW::UI::HudIcons::CT_TEAM, "teams.create.title",
                                "teams.create.description");
    view->m_panels[static_cast<std::size_t>(Tab::Create)] = create.Node();
    view->m_createBrowseButton = UIBuilder(create.Node()->Find("Card/Column"))
                                     .Item("BrowseButton", 520, 150)
                                     .PillButton("teams.create.browse", UIBuilder::ButtonStyle::Primary);
    view->m_panels[static_cast<std::size_t>(Tab::Chat)] =
        InfoCard(body, "ChatPanel", SW::UI::HudIcons::CT_CHAT, "teams.chat.title", "teams.chat.description")
            .Node();

    // The list of the Join and Search tabs, its jump buttons, and the search bar over its head.
    UIBuilder listArea = body.Child("ListArea", 40, 0, 40, 0);
    view->m_listArea = listArea.Node();
    Engine::UI::ScrollRect* scroll = ListScreenParts::ScrollArea(listArea.Child("Viewport"));
    // The list sits on the list area's own node, so hiding that node also hides the viewport and
    // both jump buttons.
    auto* list = listArea.Node()->AddComponent<TeamListView>();
    list->Scroller = scroll;
    // The list is its own context: cells get it through GetContext and report their button taps to
    // it.
    list->ContextObject = list;
    list->m_cellSize = TeamListView::CT_CELL_SIZE;
    list->m_cellTemplate = TeamListView::CreateCellTemplate();
    // A missing picture is logged and the build goes on; cells skip an invalid icon, so rows still
    // show their name and members.
    if (!SW::UI::HudIcons::TryGetSprite(SW::UI::HudIcons::CT_TEAM, list->m_badgePlaceholderIcon))
        Engine::Log::Error(Engine::LogTag::SW, "the teams list has no badge picture");
    list->m_topAnchor = ListScreenParts::JumpButton(listArea, true);
    list->m_bottomAnchor = ListScreenParts::JumpButton(listArea, false);
    list->SetPaddingTail(30);
    view->m_listView = list;

    UIBuilder search = body.Place("SearchPanel", {0.5f, 1.0f}, {0, 150});
    // Anchors from 0 to 1 across, with a width delta of 0, stretch the bar over the full width of
    // the body. The 150 remains its height, which SearchBarHeight reads to move the list down.
    search.Rect()->SetAnchors({0, 1}, {1, 1});
    search.Rect()->SetSizeDelta({0, 150});
    search.Fill(UISkin::Sky);
    view->m_searchPanel = search.Rect();
    UIBuilder searchRow = search.Row("Row", 20, {40, 40, 10, 10});
    UIBuilder field = searchRow.Item("Field", -1, 126, 1, -1);
    view->m_searchTextfield =
        ListScreenParts::SearchField(field, "teams.search.placeholder", UISkin::FontBody);
    view->m_searchTextfield->CharacterLimit = 32;
    view->m_searchClearButton = searchRow.Item("ClearButton", 100, 100)
                                    .IconButton(SW::UI::HudIcons::CT_CLOSE, UIBuilder::ButtonStyle::Unusable);
    // One button gives two pointers: the returned one sets the tint, and m_searchButtonTap, filled
    // through the argument, supplies the click that OnEnable subscribes to.
    view->m_searchButton = ListScreenParts::TintableIconButton(
        searchRow.Item("SearchButton", 150, 126), SW::UI::HudIcons::CT_SEARCH, view->m_searchButtonTap);

    view->m_myTeamPanel = MyTeamPanel::Build(body.Node(), nullptr);
    view->m_panels[static_cast<std::size_t>(Tab::MyTeam)] = view->m_myTeamPanel->GetNode();
    view->m_noticePanel = ListScreenParts::Notice(body);
    // Both views write to this one notice panel, which is why its reload action arrives in
    // TeamsView and is passed on to the team panel when MyTeam is the current tab.
    view->m_myTeamPanel->m_noticePanel = view->m_noticePanel;

    // The panels and the search bar start hidden; DisplayTab shows what the chosen tab needs.
    for (Engine::Node* panel : view->m_panels)
        Show(panel, false);
    search.Node()->SetActive(false);
    return view;
}

} // namespace SW::Controllers::Views
