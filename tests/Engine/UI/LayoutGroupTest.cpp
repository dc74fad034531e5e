/*
 * Checks where layout groups put their children and what sizes they give them. Panel makes a
 * container anchored to the canvas's top-left corner and Child fills it, adding a LayoutElement
 * when a test asks for preferred or flexible sizes. After the settings are made, UpdateLayout on
 * the canvas runs the layout, and TopLeft turns the resulting rectangles into offsets from the
 * parent's top-left corner with y downwards. Sizes and positions are stale until that call, so a
 * test that changes a setting calls it again.
 */
#include "Engine/App/App.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/ContentSizeFitter.hpp"
#include "Engine/UI/GridLayoutGroup.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Engine/UI/LayoutElement.hpp"
#include "Engine/UI/RectTransform.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UI;

namespace
{
class LayoutGroupTest : public ::testing::Test
{
protected:
    App app{AppSettings{1000, 1000}};
    Canvas* canvas = SceneManager::ActiveScene()->CreateNode("canvas")->AddComponent<Canvas>();

    Node* Panel(Vector2 size)
    {
        Node* node = canvas->GetNode()->CreateChild("panel");
        auto* rect = node->AddComponent<RectTransform>();
        // Equal anchors make the size delta the actual size, and the top-left pivot keeps that
        // corner in place when a fitter changes the height.
        rect->SetAnchors({0, 1}, {0, 1});
        rect->SetPivot({0, 1});
        rect->SetSizeDelta(size);
        return node;
    }
    static RectTransform* Child(Node* parent, Vector2 size, float preferredHeight = -1,
                                float flexibleWidth = -1)
    {
        auto* rect = parent->CreateChild("child")->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        // With both arguments at -1 the child has no LayoutElement, as in the grid test. Once one
        // is given, the other is passed on unchanged, -1 included, and size.x becomes the
        // preferred width.
        if (preferredHeight >= 0 || flexibleWidth >= 0)
        {
            auto* element = rect->GetNode()->AddComponent<LayoutElement>();
            element->PreferredHeight = preferredHeight;
            element->PreferredWidth = size.x;
            element->FlexibleWidth = flexibleWidth;
        }
        return rect;
    }
    // Top-left corner of a child relative to its parent's top-left corner, y downwards.
    static Vector2 TopLeft(const RectTransform* child)
    {
        const RectTransform* parent = child->ParentRect();
        const Rect pr = parent->GetRect();
        const Rect cr = child->GetRect();
        const Vector2 p = child->PivotPositionInParent();
        // GetRect is relative to the rectangle's own pivot; adding the pivot position moves the
        // child's edges into the parent's space. With the panel's pivot at its top-left, pr.x and
        // pr.yMax() are 0, so a child whose top edge is at -20 gives y = 20.
        return {p.x + cr.x - pr.x, pr.yMax() - (p.y + cr.yMax())};
    }
};
} // namespace

TEST_F(LayoutGroupTest, VerticalStackWithPaddingSpacingAndFittedHeight)
{
    // The height of 10 is far too small on purpose: the fitter has to replace it with 153.
    Node* panel = Panel({300, 10});
    auto* group = panel->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the expected positions below show.
    group->Pad = {10, 10, 20, 5};
    group->Spacing = 8;
    group->ChildForceExpandHeight = false;
    panel->AddComponent<ContentSizeFitter>()->VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* a = Child(panel, {0, 0}, 50);
    RectTransform* b = Child(panel, {0, 0}, 70);
    canvas->UpdateLayout();
    EXPECT_NEAR(TopLeft(a).y, 20.0f, 1e-3f);
    EXPECT_NEAR(TopLeft(b).y, 20.0f + 50.0f + 8.0f, 1e-3f);
    EXPECT_NEAR(a->Size().x, 280.0f, 1e-3f) << "children fill the width inside the padding";
    EXPECT_NEAR(TopLeft(a).x, 10.0f, 1e-3f);
    EXPECT_NEAR(panel->GetComponent<RectTransform>()->Size().y, 20 + 50 + 8 + 70 + 5, 1e-3f);
}

TEST_F(LayoutGroupTest, HorizontalRowSharesSpareWidthAndAlignsUncontrolledChildren)
{
    Node* panel = Panel({500, 100});
    auto* group = panel->AddComponent<HorizontalLayoutGroup>();
    group->Spacing = 10;
    // Force expansion would give the fixed child a share of the spare width as well, and it would
    // not stay at 100.
    group->ChildForceExpandWidth = false;
    group->ChildForceExpandHeight = false;
    // Heights stay at the children's own 40, which leaves room for the vertical alignment to act:
    // (100 - 40) / 2 = 30.
    group->ChildControlHeight = false;
    group->ChildAlignment = TextAnchor::MiddleCenter;
    RectTransform* fixed = Child(panel, {100, 40}, -1, 0);
    RectTransform* flexible = Child(panel, {100, 40}, -1, 1);
    canvas->UpdateLayout();
    EXPECT_NEAR(fixed->Size().x, 100.0f, 1e-3f);
    // The preferred widths and spacing use 210 of 500; the spare 290 all goes to the flexible
    // child, 100 + 290 = 390.
    EXPECT_NEAR(flexible->Size().x, 500.0f - 100.0f - 10.0f, 1e-3f);
    EXPECT_NEAR(TopLeft(flexible).x, 110.0f, 1e-3f);
    EXPECT_NEAR(TopLeft(fixed).y, 30.0f, 1e-3f) << "40 high, centred in 100";

    // Without flexible children the row is centred as a whole.
    flexible->GetNode()->GetComponent<LayoutElement>()->FlexibleWidth = 0;
    canvas->UpdateLayout();
    // The second child drops back from 390 to its preferred 100, and the spare 290 is split into
    // 145 on either side of the row.
    EXPECT_NEAR(TopLeft(fixed).x, (500.0f - 210.0f) * 0.5f, 1e-3f);
}

TEST_F(LayoutGroupTest, GridFillsRowsFromTheUpperLeft)
{
    Node* panel = Panel({330, 400});
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->CellSize = {100, 50};
    grid->Spacing = {10, 5};
    grid->ConstraintMode = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->ConstraintCount = 3;
    RectTransform* cells[5];
    for (auto& cell : cells)
        cell = Child(panel, {1, 1});
    canvas->UpdateLayout();
    EXPECT_NEAR(TopLeft(cells[0]).x, 0.0f, 1e-3f);
    // Column 2 starts after two cells and two gaps: 2 * (100 + 10). The fourth cell wraps to the
    // next row, 50 + 5 down.
    EXPECT_NEAR(TopLeft(cells[2]).x, 220.0f, 1e-3f);
    EXPECT_NEAR(TopLeft(cells[3]).x, 0.0f, 1e-3f);
    EXPECT_NEAR(TopLeft(cells[3]).y, 55.0f, 1e-3f);
    // The cell size replaces the 1 x 1 the child was created with.
    EXPECT_NEAR(cells[4]->Size().x, 100.0f, 1e-3f);
    EXPECT_NEAR(cells[4]->Size().y, 50.0f, 1e-3f);
}

TEST_F(LayoutGroupTest, InactiveAndIgnoringChildrenTakeNoSpace)
{
    Node* panel = Panel({300, 500});
    auto* group = panel->AddComponent<VerticalLayoutGroup>();
    group->ChildForceExpandHeight = false;
    // Both skipped children come before the shown one, so space taken by either would push it down
    // from 0.
    RectTransform* hidden = Child(panel, {0, 0}, 100);
    RectTransform* ignored = Child(panel, {0, 0}, 100);
    ignored->GetNode()->GetComponent<LayoutElement>()->IgnoreLayout = true;
    RectTransform* shown = Child(panel, {0, 0}, 100);
    hidden->GetNode()->SetActive(false);
    canvas->UpdateLayout();
    EXPECT_NEAR(TopLeft(shown).y, 0.0f, 1e-3f);
}
