/*
 * Adds jump buttons and its own copy of the items to a base list that handles the cells and the
 * scrolling. Setup and Clear replace the copy and pass it to the base, and the item count then
 * sets the target of a jump to the bottom and the point where the bottom button hides. While
 * enabled, a routine re-evaluates the buttons at an interval; they are also refreshed after
 * content changes and completed jumps. Calls to the base are written with Base:: or this-> because
 * its type depends on the template parameters.
 */
#pragma once

// A virtualized list (only the cells in view exist) with jump buttons to the top and the bottom
// that show only while the list can scroll that way. Teams and leaderboards stand on it.
//
//   class TeamListView : public AnchoredListView<Team, TeamListContext> { ... };
//   list->m_cellTemplate = teamCell; list->m_cellSize = 180;
//   list->Setup(teams);
//   list->ScrollToBottom(0.2f, 0.5f);

#include "Engine/Core/Event.hpp"
#include "Engine/Core/Routine.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/VirtualScrollList.hpp"
#include "Features/ListView/JumpButtons.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace Norva::Features::ListView
{

template <typename T, typename Context>
class AnchoredListView : public Engine::UI::VirtualScrollList<T, Context>
{
    using Base = Engine::UI::VirtualScrollList<T, Context>;

public:
    static constexpr float CT_JUMP_DURATION = 0.2f;
    // Alignment passed with button jumps; code that calls ScrollToTop or ScrollToBottom directly
    // chooses its own.
    static constexpr float CT_JUMP_ALIGNMENT = 0.5f;

    Engine::Node* m_topAnchor = nullptr;
    Engine::Node* m_bottomAnchor = nullptr;
    // Used both as the base list's cell size and to work out how many cells fit in the viewport,
    // so it must be in the same unit as ViewportSize().
    float m_cellSize = 100.0f;
    std::shared_ptr<Engine::NodeTemplate> m_cellTemplate;
    // The wait in seconds between two button refreshes, so a larger value means fewer of them. It
    // is read again on each pass.
    float m_anchorsRefreshRate = 0.2f;

    float CellSize() const override { return m_cellSize; }
    const Engine::NodeTemplate* CellTemplate() const override { return m_cellTemplate.get(); }

    // Copies the items, so the caller's vector need not outlive the call. Do not pass the
    // reference returned by Items(), because Clear empties that vector before the copy.
    void Setup(const std::vector<T>& _items)
    {
        Clear();
        m_items = _items;
        Base::UpdateContents(m_items);
        RefreshAnchors();
    }

    void Clear()
    {
        m_items.clear();
        Base::UpdateContents(m_items);
        RefreshAnchors();
    }

    const std::vector<T>& Items() const { return m_items; }

    void ScrollToTop(float _duration, float _alignment, std::function<void()> _onComplete = {})
    {
        ScrollToIndex(0, _duration, _alignment, std::move(_onComplete));
    }
    void ScrollToBottom(float _duration, float _alignment, std::function<void()> _onComplete = {})
    {
        // An empty list gives -1 here, which ScrollToIndex raises to 0.
        ScrollToIndex(static_cast<int>(m_items.size()) - 1, _duration, _alignment, std::move(_onComplete));
    }

    void SetBottomAnchorOffset(float _bottom)
    {
        if (auto* rect = RectOf(m_bottomAnchor))
            rect->SetOffsetMin({rect->OffsetMin().x, _bottom});
    }
    void SetTopAnchorOffset(float _top)
    {
        // The sign is flipped because the upper offset grows upwards: passing 40 sets it to -40,
        // which lowers the top edge by 40.
        if (auto* rect = RectOf(m_topAnchor))
            rect->SetOffsetMax({rect->OffsetMax().x, -_top});
    }
    void SetPaddingHead(float _padding) { Base::SetPaddingHead(_padding); }
    void SetPaddingTail(float _padding) { Base::SetPaddingTail(_padding); }

    // Positions are counted in cells, not pixels. With 20 items of size 180 in a viewport of 900,
    // 5 cells are visible, so the bottom button shows below position 15 and the top one above
    // position 1.
    void RefreshAnchors()
    {
        const float count = static_cast<float>(m_items.size());
        const bool canScroll = Base::CanScroll();
        const float position = Base::CurrentPosition();
        // A cell size of zero or less would make the division meaningless; counting all items as
        // visible keeps the bottom button hidden at position 0 and beyond.
        const float visible = m_cellSize > 0.0f ? Base::ViewportSize() / m_cellSize : count;
        JumpButtons::Show(m_topAnchor, canScroll && position > 1.0f);
        JumpButtons::Show(m_bottomAnchor, canScroll && position < count - visible);
    }

protected:
    void OnEnable() override
    {
        Base::OnEnable();
        m_topToken =
            JumpButtons::Subscribe(m_topAnchor, [this] { ScrollToTop(CT_JUMP_DURATION, CT_JUMP_ALIGNMENT); });
        m_bottomToken = JumpButtons::Subscribe(m_bottomAnchor, [this]
                                               { ScrollToBottom(CT_JUMP_DURATION, CT_JUMP_ALIGNMENT); });
        RefreshAnchors();
        // Stops a routine left from an earlier enable, so that two never run side by side.
        m_anchorsRoutine.Stop();
        m_anchorsRoutine = this->StartRoutine(RefreshAnchorsRoutine());
    }
    void OnDisable() override
    {
        m_anchorsRoutine.Stop();
        m_topToken.Reset();
        m_bottomToken.Reset();
        Base::OnDisable();
    }

private:
    // Shared by both jumps. The buttons are refreshed before the caller's callback runs, so the
    // callback sees them in their final state; an empty callback is allowed.
    void ScrollToIndex(int index, float duration, float alignment, std::function<void()> onComplete)
    {
        Base::ScrollTo(std::max(0, index), duration, alignment,
                       [this, onComplete = std::move(onComplete)]
                       {
                           RefreshAnchors();
                           if (onComplete)
                               onComplete();
                       });
    }

    // Has no exit of its own and runs until OnDisable stops it through the handle. It waits in
    // real time, so the buttons keep up while game time is paused.
    Engine::Routine RefreshAnchorsRoutine()
    {
        while (true)
        {
            co_await Engine::RealtimeSeconds(m_anchorsRefreshRate);
            RefreshAnchors();
        }
    }

    // Gives null for a missing node as well as for one without a rectangle, which lets the offset
    // setters skip both cases.
    static Engine::UI::RectTransform* RectOf(Engine::Node* node)
    {
        return node != nullptr ? node->GetComponent<Engine::UI::RectTransform>() : nullptr;
    }

    std::vector<T> m_items;
    Engine::RoutineHandle m_anchorsRoutine;
    Engine::EventToken m_topToken;
    Engine::EventToken m_bottomToken;
};

} // namespace Norva::Features::ListView
