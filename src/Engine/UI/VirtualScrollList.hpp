#pragma once

// A vertical scroll list that makes only the cells in view and rebinds them while it scrolls, for
// lists of any length (a 1,000-row leaderboard keeps a screenful of cells alive).
//
//   class RowList : public VirtualScrollList<Row, RowContext> { ... CellSize/CellTemplate ... };
//   list->Scroller = scrollRect;          // its Content holds the cells, its Viewport clips them
//   list->UpdateContents(rows);
//   list->ScrollTo(500, 0.2f, 0.5f, [] { ... });   // item 500 centred after 0.2 s
//
// Content runs top to bottom: PaddingHead, then CellSize() per item, then PaddingTail. Positions
// along the list are counted in items (CurrentPosition() 0: the first item's top at the view's top).

#include "Engine/Core/Event.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Engine/Tween/Tween.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/ScrollRect.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace Engine::UI
{

// A cell of a virtual list: bound to one item at a time, rebound as the list scrolls.
template <typename T, typename Context> class VirtualScrollListCell : public Component
{
public:
    // The item this cell shows from now on.
    virtual void UpdateContent(const T& item) = 0;
    // Index of the bound item (-1 while the cell waits for reuse).
    int Index() const { return m_index; }
    Context* GetContext() const { return m_context; }

private:
    template <typename, typename> friend class VirtualScrollList;
    int m_index = -1;
    Context* m_context = nullptr;
};

template <typename T, typename Context> class VirtualScrollList : public Component
{
public:
    using Cell = VirtualScrollListCell<T, Context>;

    // The scroll area; its Content is where the cells live.
    ScrollRect* Scroller = nullptr;
    // Shared by every cell (the screen's state the cells read).
    Context* ContextObject = nullptr;

    // The size of one cell along the list.
    virtual float CellSize() const = 0;
    // The template a cell is made from; its root carries a Cell component.
    virtual const NodeTemplate* CellTemplate() const = 0;

    const std::vector<T>& ItemsSource() const { return m_itemsSource; }
    // Shows `items`, keeping the scroll position where it can.
    void UpdateContents(std::vector<T> items)
    {
        m_itemsSource = std::move(items);
        for (Cell* cell : m_cells)
            cell->m_index = -1;
        Relayout();
    }

    float PaddingHead() const { return m_paddingHead; }
    float PaddingTail() const { return m_paddingTail; }
    void SetPaddingHead(float padding)
    {
        m_paddingHead = std::max(0.0f, padding);
        Relayout();
    }
    void SetPaddingTail(float padding)
    {
        m_paddingTail = std::max(0.0f, padding);
        Relayout();
    }

    float ViewportSize() const
    {
        RectTransform* view = ViewRect();
        return view != nullptr ? view->GetRect().height : 0.0f;
    }
    float ContentSize() const
    {
        return m_paddingHead + CellSize() * static_cast<float>(m_itemsSource.size()) + m_paddingTail;
    }
    bool CanScroll() const { return ContentSize() > ViewportSize() + 0.5f; }
    // How far the content is scrolled, in pixels from the top.
    float ScrollOffset() const
    {
        return Scroller != nullptr && Scroller->Content != nullptr ? Scroller->Content->AnchoredPosition().y
                                                                   : 0.0f;
    }
    // The scroll position in items: 0 with the first item at the top of the view.
    float CurrentPosition() const
    {
        const float size = CellSize();
        return size > 0.0f ? (ScrollOffset() - m_paddingHead) / size : 0.0f;
    }

    // Brings item `index` into view: `alignment` 0 puts it at the top, 1 at the bottom, 0.5 in the
    // middle (as far as the content allows). Over `duration` seconds of real time, or at once.
    void ScrollTo(int index, float duration, float alignment, std::function<void()> onComplete = {})
    {
        if (Scroller == nullptr || Scroller->Content == nullptr)
        {
            Log::Error("[UI]", Format("VirtualScrollList::ScrollTo on '{0}' without a scroll area",
                                      GetNode()->Name()));
            return;
        }
        m_scrollTween.Kill();
        Scroller->StopMovement();
        const float target = OffsetOf(index, alignment);
        if (duration <= 0.0f)
        {
            SetScrollOffset(target);
            if (onComplete)
                onComplete();
            return;
        }
        m_scrollTween = Tweens::To([this] { return ScrollOffset(); },
                                   [this](float value) { SetScrollOffset(value); }, target, duration)
                            .SetEase(Ease::OutQuad)
                            .SetUnscaled()
                            .SetLink(GetNode())
                            .OnComplete(std::move(onComplete));
    }
    bool IsScrolling() const { return m_scrollTween.IsPlaying(); }

    // The cells made so far (bound or waiting), for checks and benchmarks.
    std::size_t CellCount() const { return m_cells.size(); }
    std::size_t BoundCellCount() const
    {
        return static_cast<std::size_t>(std::count_if(m_cells.begin(), m_cells.end(),
                                                      [](const Cell* cell) { return cell->m_index >= 0; }));
    }
    // The cell showing item `index`, or null when that item is out of view.
    Cell* CellAt(int index) const
    {
        for (Cell* cell : m_cells)
            if (cell->m_index == index)
                return cell;
        return nullptr;
    }

protected:
    void OnEnable() override
    {
        if (Scroller != nullptr)
            m_scrollToken = Scroller->OnValueChanged.Subscribe([this](Vector2) { Relayout(); });
        Relayout();
    }
    void OnDisable() override
    {
        m_scrollToken.Reset();
        m_scrollTween.Kill();
    }
    void LateUpdate() override { Relayout(); }

    // Keeps the content's size and the bound cells in step with the scroll position.
    void Relayout()
    {
        if (Scroller == nullptr || Scroller->Content == nullptr)
            return;
        RectTransform* content = Scroller->Content;
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, ContentSize()});
        const float maxOffset = std::max(0.0f, ContentSize() - ViewportSize());
        if (!Scroller->IsDragging() && !m_scrollTween.IsPlaying() && ScrollOffset() > maxOffset + 0.5f &&
            Scroller->Velocity().y == 0.0f)
            SetScrollOffset(maxOffset);

        const float size = CellSize();
        const int count = static_cast<int>(m_itemsSource.size());
        int first = 0;
        int last = -1;
        if (size > 0.0f && count > 0)
        {
            const float top = ScrollOffset() - m_paddingHead;
            first = std::clamp(static_cast<int>(std::floor(top / size)), 0, count);
            last = std::clamp(static_cast<int>(std::ceil((top + ViewportSize()) / size)) - 1, -1, count - 1);
        }
        // Free the cells that left the view, then bind the free ones to the items that came in.
        std::vector<Cell*> free;
        for (Cell* cell : m_cells)
        {
            if (cell->m_index < first || cell->m_index > last)
            {
                cell->m_index = -1;
                if (cell->GetNode()->ActiveSelf())
                    cell->GetNode()->SetActive(false);
                free.push_back(cell);
            }
        }
        for (int index = first; index <= last; ++index)
        {
            if (CellAt(index) != nullptr)
                continue;
            Cell* cell = nullptr;
            if (!free.empty())
            {
                cell = free.back();
                free.pop_back();
            }
            else if ((cell = MakeCell()) == nullptr)
                return;
            Bind(cell, index, size);
        }
    }

private:
    RectTransform* ViewRect() const
    {
        if (Scroller == nullptr)
            return nullptr;
        return Scroller->Viewport != nullptr ? Scroller->Viewport
                                             : Scroller->GetNode()->template GetComponent<RectTransform>();
    }
    float OffsetOf(int index, float alignment) const
    {
        const float size = CellSize();
        const float view = ViewportSize();
        const float wanted = m_paddingHead + size * static_cast<float>(index) - alignment * (view - size);
        return std::clamp(wanted, 0.0f, std::max(0.0f, ContentSize() - view));
    }
    void SetScrollOffset(float offset)
    {
        RectTransform* content = Scroller->Content;
        content->SetAnchoredPosition({content->AnchoredPosition().x, offset});
        Relayout();
    }
    Cell* MakeCell()
    {
        const NodeTemplate* cellTemplate = CellTemplate();
        if (cellTemplate == nullptr)
        {
            Log::Error("[UI]", Format("VirtualScrollList '{0}' has no cell template", GetNode()->Name()));
            return nullptr;
        }
        Node* node = cellTemplate->Instantiate(Scroller->Content->GetNode());
        Cell* cell = node != nullptr ? node->template GetComponent<Cell>() : nullptr;
        if (cell == nullptr)
        {
            Log::Error("[UI]", Format("cell template '{0}' of '{1}' makes no list cell", cellTemplate->Name(),
                                      GetNode()->Name()));
            if (node != nullptr)
                Node::Destroy(node);
            return nullptr;
        }
        m_cells.push_back(cell);
        return cell;
    }
    void Bind(Cell* cell, int index, float size)
    {
        cell->m_index = index;
        cell->m_context = ContextObject;
        Node* node = cell->GetNode();
        if (auto* rect = node->template GetComponent<RectTransform>())
        {
            rect->SetAnchors({0, 1}, {1, 1});
            rect->SetPivot({0.5f, 1});
            rect->SetSizeDelta({rect->SizeDelta().x, size});
            rect->SetAnchoredPosition(
                {rect->AnchoredPosition().x, -(m_paddingHead + size * static_cast<float>(index))});
        }
        if (!node->ActiveSelf())
            node->SetActive(true);
        cell->UpdateContent(m_itemsSource[static_cast<std::size_t>(index)]);
    }

    std::vector<T> m_itemsSource;
    std::vector<Cell*> m_cells;
    float m_paddingHead = 0.0f;
    float m_paddingTail = 0.0f;
    Tween m_scrollTween;
    EventToken m_scrollToken;
};

} // namespace Engine::UI
