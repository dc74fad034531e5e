/*
 * Lays out a row of buttons around a cursor that runs from 0 to 1 across the bar, where button i
 * of n has its centre at (i + 0.5) / n. SelectItem only moves m_slideCursor with a tween;
 * LateUpdate compares it with m_internalSlideCursor, the value last laid out, and calls
 * UpdateCursor when they differ. UpdateCursor then places the selector, sets the button widths and
 * hides separators. Create fills m_buttons and m_separators in display order, and the index
 * arithmetic depends on that order.
 */
#include "UI/NavigationBar.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Engine/UI/LayoutElement.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "UI/NavigationBarButton.hpp"
#include "UI/UIBuilder.hpp"

#include <algorithm>
#include <cmath>

namespace SW::UI
{

void NavigationBar::SelectItem(int _index)
{
    const int n = static_cast<int>(m_buttons.size());
    // An index outside the row is ignored, and a slide already under way goes on.
    if (_index < 0 || _index >= n)
        return;
    m_slideTween.Kill(false);
    // With five buttons, index 0 aims at 0.1 and index 2 at 0.5. The tween starts from the
    // cursor's present place, so a new choice in mid-slide does not jump.
    const float target = (static_cast<float>(_index) + 0.5f) / static_cast<float>(n);
    m_slideTween = Engine::Tweens::To([this] { return m_slideCursor; },
                                      [this](float v) { m_slideCursor = v; }, target, 0.2f)
                       .SetLink(GetNode());
}

void NavigationBar::UpdateCursor(float _cursor)
{
    const int n = static_cast<int>(m_buttons.size());
    // Returns without storing the cursor, so LateUpdate tries again in the next frame until there
    // are buttons and a container.
    if (n == 0 || m_container == nullptr)
        return;
    const float w = 1.0f / static_cast<float>(n);
    // The centres of the first and last buttons bound the cursor; with five buttons they are 0.1
    // and 0.9.
    const float lo = w / 2.0f;
    const float hi = lo + w * static_cast<float>(n - 1);
    const float cursor = std::clamp(_cursor, lo, hi);
    // The button whose cell holds the cursor: with five buttons, 0.5 / 0.2 is 2.5, so button 2.
    const int e = std::clamp(static_cast<int>(std::floor(cursor / w)), 0, n - 1);
    // The cursor's way between the two outer centres, from 0 to 1. With a single button they
    // coincide, and the test avoids dividing by zero.
    const float f = hi == lo ? 0.0f : std::clamp((cursor - lo) / (hi - lo), 0.0f, 1.0f);
    const float containerWidth = m_container->GetRect().width;
    if (m_selector != nullptr)
    {
        const float selectorWidth = m_selector->GetRect().width;
        Engine::Vector2 position = m_selector->AnchoredPosition();
        // At 0 the selector's left edge is m_selectorMargin before the container, at 1 its right
        // edge is as far beyond it.
        position.x = f * (containerWidth - selectorWidth + 2.0f * m_selectorMargin) - m_selectorMargin;
        m_selector->SetAnchoredPosition(position);
    }
    // The cursor's place inside the current cell, so a button exactly selected gets 0.5, not 1.
    const float t = std::clamp((cursor - w * static_cast<float>(e)) / w, 0.0f, 1.0f);
    // What the selected button and the separators leave over is shared equally by the other
    // buttons. The 2 is the separator width used in Create; change both together.
    const float minWidth =
        n > 1 ? (containerWidth - CT_SELECTED_WIDTH - 2.0f * static_cast<float>(m_separators.size())) /
                    static_cast<float>(n - 1)
              : containerWidth;
    for (int i = 0; i < n; ++i)
        if (m_buttons[static_cast<std::size_t>(i)] != nullptr)
            m_buttons[static_cast<std::size_t>(i)]->UpdateCursor(i == e ? t : 0.0f, minWidth,
                                                                 CT_SELECTED_WIDTH);
    // Separator i stands between buttons i and i + 1, so the ones on either side of the current
    // button disappear: for button 2, separators 1 and 2.
    for (std::size_t i = 0; i < m_separators.size(); ++i)
        if (m_separators[i] != nullptr)
            m_separators[i]->Alpha = (e == static_cast<int>(i) || e == static_cast<int>(i) + 1) ? 0.0f : 1.0f;
    // Stores the value as it was given, not the clamped one; otherwise a cursor beyond the outer
    // centres would differ in each LateUpdate and be laid out every frame.
    m_internalSlideCursor = _cursor;
}

void NavigationBar::OnEnable()
{
    m_tokens.clear();
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i] != nullptr && m_buttons[i]->m_button != nullptr)
            m_tokens.push_back(
                m_buttons[i]->m_button->OnClick.Subscribe([this, i] { OnItemClicked(static_cast<int>(i)); }));
    // No selection lies at -1, so the next LateUpdate lays the bar out even if the cursor has not
    // moved.
    m_internalSlideCursor = -1.0f;
}

void NavigationBar::OnDisable()
{
    m_tokens.clear();
    m_slideTween.Kill(false);
}

void NavigationBar::LateUpdate()
{
    if (m_slideCursor != m_internalSlideCursor)
        UpdateCursor(m_slideCursor);
}

NavigationBar* NavigationBar::Create(Engine::Node* parent, const std::vector<Entry>& entries)
{
    UIBuilder root(parent);
    root.Fill(UISkin::NavBar, UIBuilder::Shape::Large, true);
    auto* bar = root.Node()->AddComponent<NavigationBar>();
    UIBuilder inner = root.Child("Container", 16, 12, 16, 12);
    // The selector slides under the buttons: it is laid out by hand, the buttons by their row.
    UIBuilder selector = inner.Place("Selector", {0, 0.5f}, {CT_SELECTED_WIDTH * 2.0f, 0});
    // Stretched over the container's height and pivoted on its left edge, because UpdateCursor
    // computes the x of that edge.
    selector.Rect()->SetAnchors({0, 0}, {0, 1});
    selector.Rect()->SetPivot({0, 0.5f});
    selector.Rect()->SetSizeDelta({CT_SELECTED_WIDTH, 0});
    selector.Fill(UISkin::NavSelector, UIBuilder::Shape::Large);
    UIBuilder row = inner.Row("Buttons", 0);
    bar->m_container = inner.Rect();
    bar->m_selector = selector.Rect();
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        // A separator precedes each button but the first, which gives one fewer separators than
        // buttons and the order UpdateCursor counts on.
        if (i > 0)
        {
            UIBuilder separator = row.Item("Separator" + std::to_string(i), 2, 90);
            separator.Fill(Engine::Color{1, 1, 1, 0.25f});
            bar->m_separators.push_back(separator.Node()->AddComponent<Engine::UI::CanvasGroup>());
        }
        UIBuilder item = row.Item(entries[i].Name, 100, -1, -1, 1);
        auto* button = item.Node()->AddComponent<NavigationBarButton>();
        // The row's item already carries the layout element, so it is fetched, not added.
        button->m_layoutElement = item.Node()->GetComponent<Engine::UI::LayoutElement>();
        UIBuilder icon = item.Place("Icon", {0.5f, 0.66f}, {115, 115});
        icon.Icon(entries[i].Icon);
        button->m_icon = icon.Rect();
        UIBuilder caption = item.Place("Caption", {0.5f, 0.0f}, {CT_SELECTED_WIDTH, 56}, {0, 4});
        caption.Node()->AddComponent<Engine::UI::CanvasGroup>();
        caption.Text(entries[i].CaptionKey, 40, UISkin::OnColor)->Wrap = false;
        button->m_label = caption.Node()->GetComponent<Engine::UI::CanvasGroup>();
        button->m_button = item.TapTarget();
        button->m_button->PressedScale = 0.95f;
        bar->m_buttons.push_back(button);
    }
    return bar;
}

} // namespace SW::UI
