/*
 * Turns a control's screen rectangle into local coordinates and lays four rectangles around it.
 * RectIn yields the hole, and Surround hands each shade's share to Place. RectIn measures from the
 * pivot and Place from the parent's centre, so the two agree where that pivot is centred.
 */
#include "UI/CutOutShades.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/RectTransform.hpp"

#include <algorithm>
#include <cmath>

namespace SW::UI
{

Engine::Rect CutOutShades::RectIn(const Engine::UI::RectTransform* space,
                                  const Engine::UI::RectTransform* target)
{
    const Engine::Rect screen = target->ScreenRect();
    const Engine::Vector2 a = space->ScreenToLocal({screen.x, screen.y});
    const Engine::Vector2 b = space->ScreenToLocal({screen.xMax(), screen.yMax()});
    // Minimum and absolute difference keep the size positive even if the conversion swaps the
    // corners.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void CutOutShades::Place(Engine::Node* node, const Engine::Rect& local)
{
    if (node == nullptr)
        return;
    auto* rect = node->GetComponent<Engine::UI::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0, 0});
    // A hole reaching past the outer rectangle would give a negative size; that shade shrinks to
    // nothing.
    rect->SetSizeDelta({std::max(0.0f, local.width), std::max(0.0f, local.height)});
    rect->SetAnchoredPosition({local.x, local.y});
}

void CutOutShades::Surround(Engine::Node* shades, const Engine::Rect& all, const Engine::Rect& hole)
{
    // Top and Bottom take the full width, Left and Right just the hole's height, so none overlap.
    // If x runs from -500 to 500 and the hole from 100 to 300, Left is 600 wide and Right 200.
    Place(shades->Find("Top"), {all.x, hole.yMax(), all.width, all.yMax() - hole.yMax()});
    Place(shades->Find("Bottom"), {all.x, all.y, all.width, hole.y - all.y});
    Place(shades->Find("Left"), {all.x, hole.y, hole.x - all.x, hole.height});
    Place(shades->Find("Right"), {hole.xMax(), hole.y, all.xMax() - hole.xMax(), hole.height});
}

} // namespace SW::UI
