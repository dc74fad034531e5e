/*
 * Shows a notice card for a feature panel, either leaderboards or teams. Build creates the card
 * once and stores its two labels without text. Open then runs Refresh, which picks the texts from
 * m_kind and from whether the timeline lets the player use the feature.
 */
#include "Controllers/Views/LockedPanelView.hpp"

#include "Appendix/Timeline.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/HudIcons.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

namespace SW::Controllers::Views
{
using SW::UI::UIBuilder;
using SW::UI::UISkin;
using SW::UI::UIText;

void LockedPanelView::Open(std::any _parameters)
{
    BaseView::Open(std::move(_parameters));
    Refresh();
}

void LockedPanelView::Refresh()
{
    const bool leaderboards = m_kind == Kind::Leaderboards;
    // The timeline decides whether the feature is usable. The level constants of this class just
    // fill in the text, so a level changed in one place has to be changed in the other.
    const bool usable = Appendix::Timeline::CanUseFeature(
        leaderboards ? Appendix::Timeline::Feature::Leaderboard : Appendix::Timeline::Feature::Teams);
    if (m_titleLabel != nullptr)
        m_titleLabel->SetText(UIText::Localize(leaderboards ? "nav.leaderboards" : "nav.teams"));
    if (m_descriptionLabel == nullptr)
        return;
    // A teams panel that is still locked, for example, formats "teams.notice.locked.format" with
    // 50. Once usable, it shows "teams.notice.soon", which takes no level.
    if (usable)
        m_descriptionLabel->SetText(
            UIText::Localize(leaderboards ? "leaderboards.notice.soon" : "teams.notice.soon"));
    else
        m_descriptionLabel->SetText(
            Engine::Format(UIText::Localize(leaderboards ? "leaderboards.notice.locked.format"
                                                         : "teams.notice.locked.format"),
                           leaderboards ? CT_LEADERBOARDS_LEVEL : CT_TEAMS_LEVEL));
}

LockedPanelView* LockedPanelView::Build(Engine::Node* parent, const std::string& name, Kind kind)
{
    UIBuilder root = UIBuilder(parent).Child(name);
    root.Node()->AddComponent<Engine::UI::CanvasGroup>();
    auto* view = root.Node()->AddComponent<LockedPanelView>();
    // Has to be set before the first Open, or a teams panel would show the default leaderboards
    // texts. The icon below is chosen here once, so changing m_kind later would update the texts
    // but not the icon.
    view->m_kind = kind;
    UIBuilder card = root.Place("Notice", {0.5f, 0.55f}, {860, 760});
    card.Fill(UISkin::Panel, UIBuilder::Shape::Large).Shadow(UIBuilder::Shape::Large);
    UIBuilder column = card.Column("Column", 30, {60, 60, 60, 60});
    column.Item("Icon", 260, 260)
        .Icon(kind == Kind::Leaderboards ? SW::UI::HudIcons::CT_TROPHY : SW::UI::HudIcons::CT_TEAM);
    view->m_titleLabel = column.Item("Title", 740, 100).Value(UISkin::FontHeading, UISkin::Ink);
    UIBuilder lock = column.Item("Lock", 90, 90);
    lock.Icon(SW::UI::HudIcons::CT_LOCK);
    view->m_descriptionLabel = column.Item("Description", 740, 160).Value(UISkin::FontBody, UISkin::InkSoft);
    view->m_descriptionLabel->Wrap = true;
    return view;
}

} // namespace SW::Controllers::Views
