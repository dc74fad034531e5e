/*
 * Shows the player's free lives as a list and handles the taps on its rows. Open calls LoadCells,
 * which builds the rows from the current team and balance and hands them to the list view. Cell
 * interactions come back by their ID: using a life converts it and reloads the list, joining leads
 * to the teams panel. Build wires the scroller, the content and the cell templates into the list.
 */
#include "Controllers/Views/FreeLifesView.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Appendix/Player.hpp"
#include "Controllers/Views/FreeLifeListView.hpp"
#include "Controllers/Views/FreeLifeListViewCell.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Controllers/Views/TeamsView.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/ContentSizeFitter.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectMask.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

namespace SW::Controllers::Views
{
using Norva::Features::Lives::LivesManager;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

// The rows are built anew from the player's state on each call. Without a team, a balance of 2
// gives three rows, the header first; with a team and a balance of 0 the result is empty.
std::vector<FreeLifeListViewCellData> FreeLifesView::Rows() const
{
    std::vector<FreeLifeListViewCellData> rows;
    if (!Appendix::Player::HasTeam())
        rows.push_back({FreeLifeListViewCellData::CellType::Header, ""});
    // Every free life shows this same placeholder name, so it is looked up once outside the loop.
    const std::string name = SW::UI::UIText::Localize("freelifes.cell.name.placeholder");
    for (std::int32_t i = 0; i < LivesManager::GetFreeLivesBalance(); ++i)
        rows.push_back({FreeLifeListViewCellData::CellType::FreeLife, name});
    return rows;
}

void FreeLifesView::Open(std::any _parameters)
{
    BaseView::Open(std::move(_parameters));
    LoadCells();
}

void FreeLifesView::LoadCells()
{
    if (m_listView != nullptr)
        m_listView->Load(Rows());
}

void FreeLifesView::OnEnable()
{
    BaseView::OnEnable();
    // Cleared before subscribing, so a repeated enable can't convert two lives for one tap.
    m_tokens.clear();
    if (m_listView != nullptr)
        m_tokens.push_back(m_listView->OnCellInteraction.Subscribe(
            [this](int, auto*, const std::string& interactionID, const std::any&)
            {
                // The ID is a std::string, so this compares the characters and not the constant's
                // address.
                if (interactionID == FreeLifeListViewCell::CT_USE)
                {
                    // The balance decides at the moment of the tap; if nothing was converted, the
                    // list stays as it is.
                    if (LivesManager::ConvertFreeLive())
                    {
                        Appendix::Feedbacks::Click();
                        // Reloaded because the conversion changed the balance that Rows counts.
                        LoadCells();
                    }
                    else
                        Appendix::Feedbacks::ClickUnavailable();
                }
                else if (interactionID == FreeLifeListViewCell::CT_JOIN)
                {
                    Appendix::Feedbacks::Click();
                    // Without a navigation view the tap still clicks but opens nothing.
                    if (m_navView != nullptr)
                        m_navView->OpenPanel(NavPanel::Teams, TeamsView::Tab::Create);
                }
            }));
}

void FreeLifesView::OnDisable()
{
    m_tokens.clear();
    BaseView::OnDisable();
}

FreeLifesView* FreeLifesView::Build(Engine::Node* parent, MainView* navView)
{
    UIBuilder root = UIBuilder(parent).Child("FreeLifesView");
    root.Node()->AddComponent<Engine::UI::CanvasGroup>();
    auto* view = root.Node()->AddComponent<FreeLifesView>();
    view->m_navView = navView;
    UIBuilder title = root.Place("Title", {0.5f, 1.0f}, {900, 110}, {0, -10});
    title.Text("freelifes.title", UISkin::FontTitle, UISkin::OnColor);

    UIBuilder viewport = root.Child("Scroll", 40, 10, 40, 140);
    viewport.Fill(Engine::Color{1, 1, 1, 0}, UIBuilder::Shape::None, true);
    viewport.Node()->AddComponent<Engine::UI::RectMask>();
    auto* scroll = viewport.Node()->AddComponent<Engine::UI::ScrollRect>();
    scroll->Horizontal = false;
    UIBuilder content = viewport.Place("Content", {0.5f, 1.0f}, {0, 0});
    // Anchored to both upper corners with the pivot at the top, the content follows the viewport's
    // width and grows downward as rows are added.
    content.Rect()->SetAnchors({0, 1}, {1, 1});
    content.Rect()->SetPivot({0.5f, 1.0f});
    content.AsColumn(24, {0, 0, 10, 10});
    auto* fitter = content.Node()->AddComponent<Engine::UI::ContentSizeFitter>();
    // The height comes from the rows, which gives the scroller its range.
    fitter->VerticalFit = Engine::UI::ContentSizeFitter::FitMode::PreferredSize;
    // The layout group is fetched from the node, so AsColumn has to have run first; the result is
    // used without a null check.
    auto* group = content.Node()->GetComponent<Engine::UI::VerticalLayoutGroup>();
    group->ChildForceExpandWidth = true;
    scroll->Content = content.Rect();

    auto* list = root.Node()->AddComponent<FreeLifeListView>();
    list->m_scroller = scroll;
    list->m_container = content.Rect();
    list->m_displayAnchors = false;
    // The templates must be in place before Open loads the first rows, as GetTemplateForData hands
    // out whatever is set here.
    list->m_headerCellTemplate = FreeLifeListView::CreateHeaderCellTemplate();
    list->m_singleCellTemplate = FreeLifeListView::CreateSingleCellTemplate();
    view->m_listView = list;
    return view;
}

} // namespace SW::Controllers::Views
