/*
 * Builds and fills a tournament popup from fixed values instead of live data. Build creates the
 * node tree and stores the widgets that change in the popup's members. ShouldOpen then writes the
 * countdown and the rows at each opening, and OnEnable and OnDisable connect and release the two
 * buttons, which share one close handler.
 */
#include "Controllers/Views/StarTournamentPopup.hpp"

#include "Controllers/Views/TournamentMemberListView.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/ContentSizeFitter.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/HudIcons.hpp"
#include "UI/ListScreenParts.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

namespace SW::Controllers::Views
{
using SW::UI::ListScreenParts;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

// The widgets are filled before the base class decides, and its answer is returned as it is. The
// parameters are passed on unread.
bool StarTournamentPopup::ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback)
{
    if (m_timerLabel != nullptr)
        m_timerLabel->SetText(Engine::Format(SW::UI::UIText::Localize("time.DHM.format"), 0, 0, 0));
    if (m_membersListView != nullptr)
    {
        const std::string name = SW::UI::UIText::Localize("tournament.member.placeholder");
        std::vector<TournamentMemberListViewData> rows;
        // Ranks count from 1, so the list gets ranks 1 to 10, with the same name and 1000 points
        // in each row.
        for (int rank = 1; rank <= CT_PLACES; ++rank)
            rows.push_back({rank, name, CT_PREVIEW_SCORE});
        m_membersListView->Load(rows);
    }
    return BasePopupView::ShouldOpen(_parameters, onOpenCallback);
}

void StarTournamentPopup::OnEnable()
{
    BasePopupView::OnEnable();
    // Clearing first keeps a second enable without a disable between from leaving two
    // subscriptions on a button, which would run the close handler twice for one tap.
    m_tokens.clear();
    if (m_closeButton != nullptr)
        m_tokens.push_back(m_closeButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); }));
    if (m_okButton != nullptr)
        m_tokens.push_back(m_okButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); }));
}

void StarTournamentPopup::OnDisable()
{
    m_tokens.clear();
    BasePopupView::OnDisable();
}

StarTournamentPopup* StarTournamentPopup::Build(Engine::Node* parent)
{
    UIBuilder::PopupFrame frame =
        UIBuilder(parent).Popup("StarTournamentPopup", {940, 1700}, "tournament.title");
    // The members set from here on are plain pointers into the tree being built; the popup does
    // not own them through these.
    auto* popup = frame.Root->AddComponent<StarTournamentPopup>();
    popup->m_closeButton = frame.CloseButton;
    popup->m_overlayShouldClose = true;
    UIBuilder column = frame.ContentBuilder().Column("Column", 20, {0, 0, 40, 0});
    column.Item("Icon", 190, 170).Icon(SW::UI::HudIcons::CT_STAR_CHEST);
    column.Item("Description", -1, 150, 1, -1)
        .Text("tournament.description", UISkin::FontCaption + 4, UISkin::InkSoft)
        ->Wrap = true;
    UIBuilder timer = column.Item("Timer", 620, 90);
    timer.Fill(UISkin::TrackDark.WithAlpha(0.12f), UIBuilder::Shape::Medium);
    UIBuilder timerRow = timer.Row("Row", 12, {24, 24, 6, 6});
    timerRow.Item("Caption", -1, 76, 1, -1)
        .Text("tournament.ends.in", UISkin::FontCaption + 4, UISkin::Ink, Engine::UI::TextAnchor::MiddleLeft);
    popup->m_timerLabel =
        timerRow.Item("Time", 220, 76)
            .Value(UISkin::FontBody, UISkin::PanelHeader, Engine::UI::TextAnchor::MiddleRight);

    UIBuilder list = column.Item("Members", -1, 900, 1, 1);
    Engine::UI::ScrollRect* scroll = ListScreenParts::ScrollArea(list);
    UIBuilder content(scroll->Content->GetNode());
    content.AsColumn(10, {0, 0, 4, 4});
    // The content takes its height from its rows, so the scroll range follows their number.
    content.Node()->AddComponent<Engine::UI::ContentSizeFitter>()->VerticalFit =
        Engine::UI::ContentSizeFitter::FitMode::PreferredSize;
    // AsColumn above has to come first: the layout group is fetched here and used without a null
    // check.
    content.Node()->GetComponent<Engine::UI::VerticalLayoutGroup>()->ChildForceExpandWidth = true;
    auto* members = list.Node()->AddComponent<TournamentMemberListView>();
    members->m_scroller = scroll;
    members->m_container = scroll->Content;
    members->m_displayAnchors = false;
    // Scroller, container and template are set before the popup is returned, as ShouldOpen loads
    // rows into this list.
    members->m_cellTemplate = TournamentMemberListView::CreateCellTemplate();
    popup->m_membersListView = members;
    popup->m_okButton =
        column.Item("OkButton", 440, 150).PillButton("btn.ok", UIBuilder::ButtonStyle::Primary);
    UIBuilder::Attach(*popup, frame);
    return popup;
}

} // namespace SW::Controllers::Views
