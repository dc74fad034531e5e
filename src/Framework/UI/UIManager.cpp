/*
 * Switches the current view, opens others over it and builds registered views on first lookup. A
 * switch runs in two halves: OpenView stores the request and closes the current view, then that
 * view's closed event leads through OnCurrentViewClosed back into OpenView, which now finds no
 * current view and opens the requested one. State changes enter through the same OpenView. Lookups
 * and Back both work from m_views, which RefreshViews must fill again when views are added.
 */
#include "Framework/UI/UIManager.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Framework/Core/StateManager.hpp"
#include "Framework/UI/BasePopupView.hpp"
#include "Framework/UI/UIView.hpp"

namespace Norva::UI
{

// The state subscription comes last, so that a state change finds the ids loaded and the views
// gathered. If the ids cannot be loaded, both of those later steps are skipped.
void UIManager::Awake()
{
    if (!RegisterInstance())
        return;
    if (m_targetCanvas == nullptr)
        m_targetCanvas = Engine::SceneManager::FindObjectOfType<Engine::UI::Canvas>();
    if (m_targetCanvas == nullptr)
        Engine::Log::Warning("Target Canvas not Specified for UIManager and no canvas found in scene");
    if (!Norva::Core::IdList::TryLoad("ViewIds", m_ids))
    {
        Engine::Log::Error("ViewIds file not found in Resources");
        return;
    }
    RefreshViews();
    if (auto* states = Norva::Core::StateManager::Instance())
        m_stateToken =
            states->OnStateChanged.Subscribe([this](const std::string& id) { OnStateChanged(id); });
}

// Both handlers capture this, so their tokens are dropped before the manager goes away.
void UIManager::OnDestroy()
{
    m_currentViewToken.Reset();
    m_stateToken.Reset();
    SingletonMB::OnDestroy();
}

void UIManager::Update()
{
    if (Engine::Input::GetBackDown())
        HandleBack();
}

void UIManager::HandleBack()
{
    // Views later in the hierarchy draw on top; the screen underneath is not a popup.
    for (auto it = m_views.rbegin(); it != m_views.rend(); ++it)
    {
        UIView* view = *it;
        // A view already closing is passed over, so a second Back during its fade reaches the next
        // popup below, or the no-popup event.
        if (view == m_currentView || view->IsDestroyed() || view->Id().empty() || !view->IsOpened() ||
            view->IsClosing())
            continue;
        // Going through the popup's virtual close handler lets a popup that overrides it decide
        // what Back does.
        if (auto* popup = dynamic_cast<BasePopupView*>(view))
            popup->OnCloseButtonClicked();
        else
            view->Close();
        return;
    }
    if (OnBackWithoutPopup.ListenerCount() == 0)
        Engine::Log::Error("[UI]", "Back with no popup open, and nothing asks before leaving");
    OnBackWithoutPopup();
}

void UIManager::RefreshViews()
{
    m_views.clear();
    if (m_targetCanvas != nullptr)
        m_targetCanvas->GetNode()->GetComponentsInChildren<UIView>(m_views, true);
}

// A lookup can build the view, although the method is const; IsBuilt answers without building. An
// id missing from the id list gives null even when a factory is registered for it.
UIView* UIManager::GetView(std::string_view id) const
{
    if (m_ids == nullptr || !m_ids->Exists(id))
        return nullptr;
    for (UIView* view : m_views)
        if (!view->IsDestroyed() && view->Id() == id)
            return view;
    const auto lazy = m_lazyViews.find(id);
    if (lazy == m_lazyViews.end())
        return nullptr;
    // Built now, once: the list of views is gathered again so that Back and the order see it.
    const LazyView entry = lazy->second;
    // The entry is copied, then erased before the factory runs, so a factory that looks up its own
    // id gets null instead of recursing. A failed build is not tried again unless the view is
    // registered again.
    m_lazyViews.erase(lazy);
    UIView* view = entry.Factory(entry.Parent);
    auto* self = const_cast<UIManager*>(this);
    self->RefreshViews();
    if (view == nullptr || view->Id() != id)
    {
        Engine::Log::Error("[UI]", Engine::Format("the view \"{0}\" could not be built", id));
        return nullptr;
    }
    return view;
}

// An unlisted id is logged but still stored. Registering the same id again replaces the earlier
// factory.
void UIManager::RegisterView(const std::string& viewId, Engine::Node* parent, ViewFactory factory)
{
    if (m_ids != nullptr && !m_ids->Exists(viewId))
        Engine::Log::Error("[UI]", Engine::Format("the view \"{0}\" is not in the view ids", viewId));
    m_lazyViews[viewId] = LazyView{parent, std::move(factory)};
}

bool UIManager::IsBuilt(std::string_view id) const
{
    for (UIView* view : m_views)
        if (!view->IsDestroyed() && view->Id() == id)
            return true;
    return false;
}

// Asking for the current view does nothing, and the new parameters are dropped. With "a" current,
// asking for "b" and then "c" before "a" has closed leaves "c" pending, as each request overwrites
// the last.
void UIManager::OpenView(const std::string& viewId, std::any parameters)
{
    if (m_currentView != nullptr && m_currentView->Id() == viewId)
        return;
    m_nextViewId = viewId;
    m_nextViewParameters = std::move(parameters);
    if (m_currentView != nullptr)
    {
        CloseCurrentView();
        return;
    }
    m_currentView = GetView(viewId);
    if (m_currentView == nullptr)
    {
        Engine::Log::Error("[UI]", "Unknown view : " + viewId);
        // Nothing will report closing for it: the request is spent.
        m_nextViewId.reset();
        m_nextViewParameters.reset();
        return;
    }
    // Subscribed before Open, so that a view which closes during its own opening is still noticed.
    // The pending id is cleared before Open too, or such a close would find that id and open the
    // same view again.
    m_currentViewToken = m_currentView->OnViewClosed.Subscribe([this] { OnCurrentViewClosed(); });
    m_nextViewId.reset();
    std::any opened = std::exchange(m_nextViewParameters, std::any{});
    m_currentView->Open(std::move(opened));
}

void UIManager::OnCurrentViewClosed()
{
    m_currentViewToken.Reset();
    // Cleared before OpenView is called, which would otherwise see a current view and try to close
    // it again.
    m_currentView = nullptr;
    if (m_nextViewId)
    {
        // Copied because OpenView takes a reference and resets m_nextViewId while still working.
        const std::string next = *m_nextViewId;
        std::any parameters = std::exchange(m_nextViewParameters, std::any{});
        OpenView(next, std::move(parameters));
    }
}

// The view does not become m_currentView, so the screen below stays and Back can close this one.
// If it is already open, the new parameters are ignored.
void UIManager::OpenViewAdditive(const std::string& viewId, std::any parameters)
{
    UIView* view = GetView(viewId);
    if (view == nullptr)
    {
        Engine::Log::Error("[UI]", "Unknown view : " + viewId);
        return;
    }
    if (view->IsOpened())
        return;
    view->Open(std::move(parameters));
}

// Also works on the current view, whose closed event then opens a pending view if there is one.
void UIManager::CloseView(const std::string& viewId)
{
    UIView* view = GetView(viewId);
    if (view == nullptr)
    {
        Engine::Log::Error("[UI]", "Unknown view : " + viewId);
        return;
    }
    if (view->IsOpened())
        view->Close();
}

void UIManager::CloseCurrentView()
{
    if (m_currentView != nullptr)
        m_currentView->Close();
}

// The first link for the state decides, even if its view id is unknown; later links for that state
// are not tried. A state without a link leaves the current view alone.
void UIManager::OnStateChanged(const std::string& stateId)
{
    for (const StateToViewLink& link : m_autolinkedViews)
    {
        if (link.State != stateId)
            continue;
        if (m_ids != nullptr && m_ids->Exists(link.View))
            OpenView(link.View);
        return;
    }
}

} // namespace Norva::UI
