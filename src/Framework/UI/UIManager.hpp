#pragma once

#include "Engine/Core/Event.hpp"
#include "Framework/Core/IdList.hpp"
#include "Framework/Core/SingletonMB.hpp"
#include "Framework/UI/StateToViewLink.hpp"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Node;
}
namespace Engine::UI
{
class Canvas;
}

namespace Norva::UI
{

class UIView;

// A view id together with the type of the parameters that view is opened with, so that a caller
// cannot hand a view what it does not read.
//   static constexpr ViewKey<GameParams> CT_VIEW{"game"};
//   ui->OpenView(GameView::CT_VIEW, params);
template <typename Parameters> struct ViewKey
{
    const char* Id;
};

// Shows one full-screen view at a time and any number of views (popups) on top of it. A replacing
// view opens only once the current one has completely closed; asking for another meanwhile
// replaces the pending one.
class UIManager : public Norva::Core::SingletonMB<UIManager>
{
public:
    Engine::UI::Canvas* m_targetCanvas = nullptr;
    std::vector<StateToViewLink> m_autolinkedViews;

    void OpenView(const std::string& viewId, std::any parameters = {});
    void OpenViewAdditive(const std::string& viewId, std::any parameters = {});
    template <typename P> void OpenView(ViewKey<P> key, P parameters)
    {
        OpenView(std::string(key.Id), std::any(std::move(parameters)));
    }
    template <typename P> void OpenViewAdditive(ViewKey<P> key, P parameters)
    {
        OpenViewAdditive(std::string(key.Id), std::any(std::move(parameters)));
    }
    // A view built the first time it is asked for (opened, or looked up), under `parent`; the
    // screens a run may never show cost nothing until then.
    using ViewFactory = std::function<UIView*(Engine::Node* parent)>;
    void RegisterView(const std::string& viewId, Engine::Node* parent, ViewFactory factory);
    bool IsBuilt(std::string_view id) const;
    void CloseView(const std::string& viewId);
    void CloseCurrentView();
    UIView* GetView(std::string_view id) const;

    UIView* CurrentView() const { return m_currentView; }
    const std::optional<std::string>& NextViewId() const { return m_nextViewId; }
    const std::vector<UIView*>& Views() const { return m_views; }
    // Gathers the views under the canvas again (views added after start).
    void RefreshViews();
    // The system's Back: closes the topmost open popup as its close button would; with none open,
    // raises OnBackWithoutPopup (the game asks before leaving). Called for Input's Back each frame.
    void HandleBack();
    // Raised by a Back with no popup open.
    Engine::Event<> OnBackWithoutPopup;
    // Tests and tools: replaces the loaded list.
    void SetIds(std::shared_ptr<Norva::Core::IdList> ids) { m_ids = std::move(ids); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnCurrentViewClosed();
    void OnStateChanged(const std::string& stateId);

    std::vector<UIView*> m_views;
    UIView* m_currentView = nullptr;
    std::optional<std::string> m_nextViewId;
    std::any m_nextViewParameters;
    std::shared_ptr<Norva::Core::IdList> m_ids;
    struct LazyView
    {
        Engine::Node* Parent = nullptr;
        ViewFactory Factory;
    };
    mutable std::map<std::string, LazyView, std::less<>> m_lazyViews;
    Engine::EventToken m_currentViewToken;
    Engine::EventToken m_stateToken;
};

} // namespace Norva::UI
