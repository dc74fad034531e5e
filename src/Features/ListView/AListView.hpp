/*
 * Builds one live cell per item under a container and keeps the cells in order, so that a cell's
 * position in that order identifies it when it reports an interaction. Load replaces the content,
 * while RefreshContent alone appends to it. While the component is enabled, scroll changes and
 * taps on the two anchors drive the jump buttons and the animated scrolling. Vertical positions
 * are normalized, with 1 at the top and 0 at the bottom.
 */
#pragma once

// A scrolling list that makes one cell per item, from one or several cell templates (a header and
// rows, say), and relays the cells' interactions with the item's index. For long lists use the
// virtualized AnchoredListView instead.
//
//   class FriendList : public AListView<Friend> {
//       const Engine::NodeTemplate* GetTemplateForData(const Friend&) override { return m_row.get(); }
//   };
//   list->Load(friends);
//   list->OnCellInteraction.Subscribe([](int index, auto* cell, const std::string& id, const std::any&)
//   {...});

#include "Engine/Core/Event.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Engine/Tween/Tween.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Features/ListView/AListViewCell.hpp"
#include "Features/ListView/JumpButtons.hpp"

#include <algorithm>
#include <any>
#include <string>
#include <vector>

namespace Norva::Features::ListView
{

template <typename T> class AListView : public Engine::Component
{
public:
    using Cell = AListViewCell<T>;
    static constexpr float CT_SCROLL_DURATION = 0.2f;

    // Carries the cell's position in Cells(), the cell itself, the interaction's name and its
    // context.
    Engine::Event<int, Cell*, const std::string&, const std::any&> OnCellInteraction;

    Engine::UI::ScrollRect* m_scroller = nullptr;
    Engine::UI::RectTransform* m_container = nullptr;
    Engine::Node* m_topAnchor = nullptr;
    Engine::Node* m_bottomAnchor = nullptr;
    // When false, RefreshAnchors hides both anchors wherever the list is scrolled.
    bool m_displayAnchors = true;

    // The template of the cell that shows `_data`.
    virtual const Engine::NodeTemplate* GetTemplateForData(const T& _data) = 0;

    void Load(const std::vector<T>& _items)
    {
        Clear();
        RefreshContent(_items);
    }

    // Destroys all children of the container, including nodes the list did not create. The
    // subscriptions and cell pointers are dropped first, so neither outlasts the cells it refers
    // to.
    void Clear()
    {
        m_cellTokens.clear();
        m_cells.clear();
        if (m_container != nullptr)
            m_container->GetNode()->DestroyChildren();
        RefreshAnchors();
    }

    // Adds cells after those already present, so call Clear first, as Load does, when the items
    // are meant to replace the old ones.
    void RefreshContent(const std::vector<T>& _items)
    {
        if (m_container == nullptr)
        {
            Engine::Log::Error(
                "[UI]", Engine::Format("list '{0}' has no container for its cells", GetNode()->Name()));
            return;
        }
        for (const T& item : _items)
        {
            const Engine::NodeTemplate* cellTemplate = GetTemplateForData(item);
            Engine::Node* node =
                cellTemplate != nullptr ? cellTemplate->Instantiate(m_container->GetNode()) : nullptr;
            Cell* cell = node != nullptr ? node->template GetComponent<Cell>() : nullptr;
            // Covers three failures at once: no template for the item, a failed instantiation, and
            // a template whose root lacks the cell component. The item is logged and skipped, and
            // the rest still load.
            if (cell == nullptr)
            {
                Engine::Log::Error(
                    "[UI]", Engine::Format("list '{0}' has no cell template for an item", GetNode()->Name()));
                // The node was already placed in the container, so without this it would remain as
                // a row that no cell controls.
                if (node != nullptr)
                    Engine::Node::Destroy(node);
                continue;
            }
            m_cellTokens.push_back(cell->OnInteraction.Subscribe(
                [this](Cell* sender, const std::string& interactionID, const std::any& context)
                { HandleInteraction(sender, interactionID, context); }));
            // The cell joins m_cells only after it has been filled, so an interaction it raises
            // during UpdateContent finds no index and is dropped by HandleInteraction.
            cell->UpdateContent(item);
            m_cells.push_back(cell);
        }
        RefreshAnchors();
    }

    const std::vector<Cell*>& Cells() const { return m_cells; }

    void ScrollToTop(bool _animated) { ScrollToPosition(1.0f, _animated); }
    void ScrollToBottom(bool _animated) { ScrollToPosition(0.0f, _animated); }

    // Shows each button only when there is some distance to travel in its direction. With content
    // 1000 high in a view of 400, position 0.5 shows both, 0.95 only the bottom one and 0.05 only
    // the top one. A missing scroller or content hides both.
    void RefreshAnchors()
    {
        bool top = false;
        bool bottom = false;
        if (m_displayAnchors && m_scroller != nullptr && m_scroller->Content != nullptr)
        {
            const float content = m_scroller->Content->GetRect().height;
            // Without a separate viewport, the scroller's own rectangle is taken as the visible
            // area.
            Engine::UI::RectTransform* viewport =
                m_scroller->Viewport != nullptr
                    ? m_scroller->Viewport
                    : m_scroller->GetNode()->GetComponent<Engine::UI::RectTransform>();
            const float view = viewport != nullptr ? viewport->GetRect().height : 0.0f;
            const float position = m_scroller->VerticalNormalizedPosition();
            top = position < 0.9f && content >= view;
            bottom = position > 0.1f && content >= view;
        }
        JumpButtons::Show(m_topAnchor, top);
        JumpButtons::Show(m_bottomAnchor, bottom);
    }

protected:
    // Subscribes for the enabled period only; the callbacks capture this, and OnDisable releases
    // them. The last refresh brings the buttons up to date with scrolling or loading done while
    // disabled.
    void OnEnable() override
    {
        if (m_scroller != nullptr)
            m_scrollToken =
                m_scroller->OnValueChanged.Subscribe([this](Engine::Vector2) { RefreshAnchors(); });
        m_topToken = JumpButtons::Subscribe(m_topAnchor, [this] { ScrollToTop(true); });
        m_bottomToken = JumpButtons::Subscribe(m_bottomAnchor, [this] { ScrollToBottom(true); });
        RefreshAnchors();
    }
    void OnDisable() override
    {
        m_scrollToken.Reset();
        m_topToken.Reset();
        m_bottomToken.Reset();
        // Stops a running jump, whose callbacks would otherwise go on moving the scroller of a
        // disabled list.
        m_scrollTween.Kill();
    }

private:
    // Looks the index up at the time of the interaction instead of storing it in the subscription.
    // The search is linear in the number of cells, and a sender that is not in the list is
    // ignored.
    void HandleInteraction(Cell* sender, const std::string& interactionID, const std::any& context)
    {
        const auto found = std::find(m_cells.begin(), m_cells.end(), sender);
        if (found == m_cells.end())
            return;
        OnCellInteraction.Invoke(static_cast<int>(found - m_cells.begin()), sender, interactionID, context);
    }

    void ScrollToPosition(float position, bool animated)
    {
        if (m_scroller == nullptr)
        {
            Engine::Log::Error("[UI]", Engine::Format("list '{0}' has no scroll area", GetNode()->Name()));
            return;
        }
        // An earlier jump and leftover scroll momentum are both stopped first, since either would
        // pull against the new target.
        m_scrollTween.Kill();
        m_scroller->StopMovement();
        if (!animated)
        {
            m_scroller->SetVerticalNormalizedPosition(position);
            RefreshAnchors();
            return;
        }
        // The tween starts from wherever the list is now, through the getter. It ignores time
        // scale, so jumping works while the game is paused, and is tied to this node.
        m_scrollTween =
            Engine::Tweens::To([this] { return m_scroller->VerticalNormalizedPosition(); },
                               [this](float value) { m_scroller->SetVerticalNormalizedPosition(value); },
                               position, CT_SCROLL_DURATION)
                .SetUnscaled()
                .SetLink(GetNode());
    }

    std::vector<Cell*> m_cells;
    // Holds the cells' subscriptions, which Clear drops together with the cells.
    std::vector<Engine::EventToken> m_cellTokens;
    Engine::EventToken m_scrollToken;
    Engine::EventToken m_topToken;
    Engine::EventToken m_bottomToken;
    Engine::Tween m_scrollTween;
};

} // namespace Norva::Features::ListView
