/*
 * Drives two list views through a running App with a real scene and scripted taps: one makes a
 * cell for each item inside a layout group, the other binds cells just for the items in view. A
 * shared fixture builds the viewport, its scroll rect and two jump buttons; the derived fixtures
 * add a list, hand it those nodes and switch its node off and on again. The tests then load data,
 * move time on by stepping frames and read back the bound cells, the scroll position and which
 * buttons are active. Nothing moves between steps, so the number of frames run before an
 * expectation is part of the test.
 */
#include "Engine/App/App.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/ContentSizeFitter.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/LayoutElement.hpp"
#include "Engine/UI/RectMask.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Features/ListView/AListView.hpp"
#include "Features/ListView/AnchoredListView.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::UI;
using Norva::Features::ListView::AListView;
using Norva::Features::ListView::AListViewCell;
using Norva::Features::ListView::AnchoredListView;

namespace
{
// One step in seconds; the 240 steps of the fling test therefore make four seconds.
constexpr float CT_FRAME = 1.0f / 60.0f;

struct Row
{
    int Number = 0;
    bool Header = false;
};

// Keeps the last number bound to it so that a test can tell which row it shows. Shown starts at
// -1, which no test row uses, since their numbers begin at 0.
class RowCell : public AListViewCell<Row>
{
public:
    int Shown = -1;
    void UpdateContent(const Row& row) override { Shown = row.Number; }
    // Raises the interaction by hand, with the shown number as the context that the list passes on
    // to its subscribers.
    void Use() { RaiseInteraction("cell:use", Shown); }
};

// Adds nothing but a type of its own, so a dynamic_cast tells which template made a cell, while a
// cast to RowCell still works for both kinds.
class HeaderCell : public RowCell
{
};

class RowList : public AListView<Row>
{
public:
    std::shared_ptr<NodeTemplate> RowTemplate;
    std::shared_ptr<NodeTemplate> HeaderTemplate;
    // The pointer is borrowed from the two shared_ptr fields, so they must be set before data is
    // loaded and must not be replaced while the list may still use a returned template.
    const NodeTemplate* GetTemplateForData(const Row& row) override
    {
        return row.Header ? HeaderTemplate.get() : RowTemplate.get();
    }
};

// Context object for the ranked list. The tests compare its address, which proves that a cell got
// this very instance and not an equal one.
struct Board
{
    int Taps = 0;
};

class RankCell : public VirtualScrollListCell<int, Board>
{
public:
    int Shown = -1;
    int Updates = 0;
    void UpdateContent(const int& rank) override
    {
        Shown = rank;
        ++Updates;
    }
};

class RankList : public AnchoredListView<int, Board>
{
};

// Wraps a builder that dresses a root node as a cell of type CellT. The height is captured by
// value so that the builder can run after this function has returned, and it is given twice: as
// the size of the rect and as the height the cell prefers in a layout.
template <typename CellT> std::shared_ptr<NodeTemplate> CellTemplate(const char* name, float height)
{
    return std::make_shared<NodeTemplate>(name,
                                          [height](Node& root)
                                          {
                                              auto* rect = root.AddComponent<RectTransform>();
                                              rect->SetSizeDelta({0, height});
                                              root.AddComponent<LayoutElement>()->PreferredHeight = height;
                                              root.AddComponent<Image>();
                                              root.AddComponent<CellT>();
                                          });
}

// A 400 x 600 viewport at (100, 100) on a 1080 x 1920 screen, with jump buttons above and below it.
class ListFixture : public ::testing::Test
{
protected:
    // As the first member it exists before the constructor body asks for the active scene. The raw
    // pointers below are borrowed from that scene and are not deleted here.
    App app{AppSettings{1080, 1920}};
    Node* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Node* top = nullptr;
    Node* bottom = nullptr;

    ListFixture()
    {
        canvas = SceneManager::ActiveScene()->CreateNode("canvas");
        canvas->AddComponent<Canvas>();
        Node* viewport = canvas->CreateChild("viewport");
        auto* viewRect = viewport->AddComponent<RectTransform>();
        // With both anchors and the pivot in the lower left corner, position and size are plain
        // pixels: the view spans x 100 to 500 and y 100 to 700.
        viewRect->SetAnchors({0, 0}, {0, 0});
        viewRect->SetPivot({0, 0});
        viewRect->SetAnchoredPosition({100, 100});
        viewRect->SetSizeDelta({400, 600});
        viewport->AddComponent<Image>();
        viewport->AddComponent<RectMask>();
        scroll = viewport->AddComponent<ScrollRect>();
        scroll->Horizontal = false;
        Node* contentNode = viewport->CreateChild("content");
        content = contentNode->AddComponent<RectTransform>();
        // The content is as wide as the view and hangs from its top edge; with the pivot at the
        // top too, added height grows downwards.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        scroll->Content = content;
        // At x = 700 both buttons lie clear of the view, which ends at x = 500, so a tap on one
        // cannot land in the list.
        top = Jump("top", {700, 1000});
        bottom = Jump("bottom", {700, 200});
    }
    // Needs canvas to be set, because the button becomes its child.
    Node* Jump(const char* name, Vector2 at)
    {
        Node* node = canvas->CreateChild(name);
        auto* rect = node->AddComponent<RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetAnchoredPosition(at);
        rect->SetSizeDelta({120, 120});
        node->AddComponent<Image>();
        node->AddComponent<Button>();
        return node;
    }
    // Runs a few frames after queuing the tap so that the button has reacted before the caller
    // looks at the result.
    void Tap(Vector2 at)
    {
        Input::Scripted().Tap(at);
        app.RunFrames(3);
    }
    // The order is top, then bottom: (false, true) means that only the way down is offered.
    std::pair<bool, bool> Anchors() const { return {top->ActiveSelf(), bottom->ActiveSelf()}; }
};

class AListViewTest : public ListFixture
{
protected:
    RowList* list = nullptr;
    AListViewTest()
    {
        // The group stacks the cells and the fitter makes the content as tall as they prefer: a
        // header of 40 and two rows of 100 give 240.
        content->GetNode()->AddComponent<VerticalLayoutGroup>();
        content->GetNode()->AddComponent<ContentSizeFitter>()->VerticalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        list = SceneManager::ActiveScene()->CreateNode("list")->AddComponent<RowList>();
        list->RowTemplate = CellTemplate<RowCell>("row", 100);
        list->HeaderTemplate = CellTemplate<HeaderCell>("header", 40);
        list->m_scroller = scroll;
        list->m_container = content;
        list->m_topAnchor = top;
        list->m_bottomAnchor = bottom;
        // Re-enable so that the list subscribes with its fields set.
        list->GetNode()->SetActive(false);
        list->GetNode()->SetActive(true);
        app.Step(CT_FRAME);
    }
    // Gives count rows plus a header, so Rows(3) has four items. The header takes index 0 and
    // number 0, which makes the index of a row equal to its number.
    static std::vector<Row> Rows(int count)
    {
        std::vector<Row> rows{{0, true}};
        for (int i = 1; i <= count; ++i)
            rows.push_back({i, false});
        return rows;
    }
};

// Adds no layout group or size fitter to the content; the list gets a single cell size instead,
// and ten cells of 60 fill the 600 px view.
class AnchoredListViewTest : public ListFixture
{
protected:
    RankList* list = nullptr;
    Board board;
    AnchoredListViewTest()
    {
        list = SceneManager::ActiveScene()->CreateNode("ranks")->AddComponent<RankList>();
        list->m_cellSize = 60;
        list->m_cellTemplate = CellTemplate<RankCell>("rank", 60);
        list->Scroller = scroll;
        list->ContextObject = &board;
        list->m_topAnchor = top;
        list->m_bottomAnchor = bottom;
        list->GetNode()->SetActive(false);
        list->GetNode()->SetActive(true);
        app.Step(CT_FRAME);
    }
    // Item i holds i + 1, so a cell that showed its index in place of its item would be caught.
    static std::vector<int> Ranks(int count)
    {
        std::vector<int> ranks;
        for (int i = 1; i <= count; ++i)
            ranks.push_back(i);
        return ranks;
    }
    // Every item in view has exactly one bound cell showing it.
    void ExpectCellsMatchTheView()
    {
        // The position counts in items, not pixels. At 495.5 first is 495 and last is ceil(505.5)
        // - 1 = 505, eleven items; at 0 they are 0 and 9, ten items. The clamps keep both ends
        // inside the list.
        const float position = list->CurrentPosition();
        const int first = std::max(0, static_cast<int>(std::floor(position)));
        const int last = std::min(static_cast<int>(list->Items().size()) - 1,
                                  static_cast<int>(std::ceil(position + 600.0f / 60.0f)) - 1);
        for (int i = first; i <= last; ++i)
        {
            auto* cell = dynamic_cast<RankCell*>(list->CellAt(i));
            // A failed ASSERT leaves this helper but not the test that called it; it is here to
            // keep the next lines from using a null cell.
            ASSERT_NE(cell, nullptr) << "item " << i << " is in view";
            EXPECT_EQ(cell->Shown, list->Items()[static_cast<std::size_t>(i)]);
            EXPECT_EQ(cell->GetContext(), &board);
        }
        // The loop proves that no item in view lacks a cell; the count proves that no cell stays
        // bound to an item out of view.
        EXPECT_EQ(list->BoundCellCount(), static_cast<std::size_t>(last - first + 1));
    }
};
} // namespace

TEST_F(AListViewTest, MakesACellPerItemFromItsTemplateAndRelaysInteractionsWithTheIndex)
{
    list->Load(Rows(3));
    ASSERT_EQ(list->Cells().size(), 4u);
    EXPECT_NE(dynamic_cast<HeaderCell*>(list->Cells()[0]), nullptr) << "the header's own template";
    EXPECT_EQ(dynamic_cast<HeaderCell*>(list->Cells()[2]), nullptr);
    EXPECT_EQ(static_cast<RowCell*>(list->Cells()[2])->Shown, 2);

    std::vector<std::pair<int, std::string>> seen;
    auto token = list->OnCellInteraction.Subscribe(
        [&](int index, auto*, const std::string& id, const std::any& context)
        { seen.emplace_back(index * 100 + std::any_cast<int>(context), id); });
    static_cast<RowCell*>(list->Cells()[2])->Use();
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{202, "cell:use"}}));

    // A cell still alive after Clear (its node goes at the end of the frame) is no longer heard.
    auto* stale = static_cast<RowCell*>(list->Cells()[1]);
    list->Clear();
    EXPECT_TRUE(list->Cells().empty());
    stale->Use();
    EXPECT_EQ(seen.size(), 1u);
    app.Step(CT_FRAME);
    EXPECT_EQ(content->GetNode()->ChildCount(), 0u);

    list->Load(Rows(1));
    EXPECT_EQ(list->Cells().size(), 2u) << "Load replaces, it does not append";
}

TEST_F(AListViewTest, JumpButtonsFollowTheScrollPosition)
{
    list->Load(Rows(2)); // 240 px of content in a 600 px view
    app.RunFrames(2);
    list->RefreshAnchors();
    EXPECT_EQ(Anchors(), std::make_pair(false, false)) << "content shorter than the view";

    // A header of 40 and 30 rows of 100 make 3040 px, which leaves 2440 px to scroll in the 600 px
    // view.
    list->Load(Rows(30));
    app.RunFrames(2);
    list->ScrollToTop(false);
    EXPECT_EQ(Anchors(), std::make_pair(false, true)) << "at the top only the way down shows";
    // The normalized position is 1 at the top and 0 at the bottom.
    scroll->SetVerticalNormalizedPosition(0.5f);
    app.Step(CT_FRAME);
    EXPECT_EQ(Anchors(), std::make_pair(true, true)) << "in the middle both show";

    list->ScrollToBottom(true);
    // Half of the 0.2 s animation: the list must not have arrived yet, which tells an animated
    // scroll from a jump.
    app.Step(0.1f);
    EXPECT_GT(scroll->VerticalNormalizedPosition(), 0.01f) << "animated over 0.2 s";
    app.RunFrames(20);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-3f);
    EXPECT_EQ(Anchors(), std::make_pair(true, false));

    Tap({700, 1000}); // the top button
    app.RunFrames(20);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-3f);
    EXPECT_EQ(Anchors(), std::make_pair(false, true));

    // At the top the bottom button would show, so both being hidden proves that the switch
    // overrides the position.
    list->m_displayAnchors = false;
    list->RefreshAnchors();
    EXPECT_EQ(Anchors(), std::make_pair(false, false));
}

TEST_F(AnchoredListViewTest, AThousandRowsKeepOnlyAScreenfulOfCellsWhileScrolling)
{
    list->Setup(Ranks(1000));
    app.Step(CT_FRAME);
    ExpectCellsMatchTheView();
    // Collects the addresses of all the cells met on the way; a reused cell adds no new entry.
    std::set<const void*> made;
    for (int frame = 0; frame < 240; ++frame)
    {
        // Set anew in each frame so that the fling does not slow down. 3000 px/s is 50 px a frame,
        // so 240 frames cover about 12000 px or 200 items, well past the 100 expected below.
        scroll->SetVelocity({0, 3000.0f}); // fling down the list
        app.Step(CT_FRAME);
        for (int i = 0; i < 1000; ++i)
            if (auto* cell = list->CellAt(i))
                made.insert(cell);
    }
    EXPECT_GT(list->CurrentPosition(), 100.0f);
    // Between two whole positions eleven items touch the view, with a part of one at each end; the
    // limit leaves room for one more cell.
    EXPECT_LE(list->CellCount(), 12u) << "a 600 px view of 60 px cells needs 11 at most";
    EXPECT_LE(made.size(), list->CellCount()) << "cells are reused, not made anew";
    ExpectCellsMatchTheView();
}

TEST_F(AnchoredListViewTest, ScrollToBringsAnItemToTheAlignmentAndCompletesOnce)
{
    list->Setup(Ranks(1000));
    app.Step(CT_FRAME);
    int completed = 0;
    list->ScrollTo(500, 0.2f, 0.5f, [&] { ++completed; });
    // Halfway through the 0.2 s the callback must still be waiting.
    app.Step(0.1f);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(list->IsScrolling());
    app.RunFrames(12);
    EXPECT_EQ(completed, 1);
    // Item 500's middle sits at the view's middle: position = 500 - (10 - 1) / 2.
    EXPECT_NEAR(list->CurrentPosition(), 495.5f, 1e-3f);
    ExpectCellsMatchTheView();

    // Past either end the content's edge stops it.
    list->ScrollTo(0, 0.0f, 0.5f);
    // Centring item 0 would need position 0 - 4.5 = -4.5, so it stops at 0. With a duration of 0
    // the move is done when the call returns, and no frame is run before the check.
    EXPECT_NEAR(list->CurrentPosition(), 0.0f, 1e-4f);
    list->SetPaddingTail(30);
    list->ScrollTo(999, 0.0f, 0.5f);
    // The tail padding lengthens the content, so the last offset is 60000 + 30 - 600 = 59430.
    // Centring item 999 would ask for 994.5 * 60 = 59670, which lies past it.
    EXPECT_NEAR(list->ScrollOffset(), 1000 * 60 + 30 - 600, 1e-2f);
}

TEST_F(AnchoredListViewTest, JumpButtonsShowOnlyWhereTheListCanGo)
{
    list->Setup(Ranks(8)); // 480 px in a 600 px view
    app.Step(CT_FRAME);
    EXPECT_EQ(Anchors(), std::make_pair(false, false)) << "fewer items than fit";

    list->Setup(Ranks(100));
    app.Step(CT_FRAME);
    EXPECT_EQ(Anchors(), std::make_pair(false, true));

    int done = 0;
    list->ScrollToBottom(0.2f, 0.5f, [&] { ++done; });
    app.RunFrames(20);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Anchors(), std::make_pair(true, false)) << "at the bottom only the way up shows";

    // A drag moves the list without a call to RefreshAnchors: the refresh routine catches up.
    list->ScrollTo(50, 0.0f, 0.0f);
    // Hidden by hand, although position 50 of 100 calls for both buttons, so that only the list's
    // own refresh can bring it back.
    top->SetActive(false);
    app.RunFrames(15);
    EXPECT_EQ(Anchors(), std::make_pair(true, true));

    Tap({700, 1000}); // the top button scrolls back to the first item
    app.RunFrames(20);
    EXPECT_NEAR(list->CurrentPosition(), 0.0f, 1e-3f);
    EXPECT_EQ(Anchors(), std::make_pair(false, true));

    list->Clear();
    app.Step(CT_FRAME);
    EXPECT_EQ(Anchors(), std::make_pair(false, false));
    EXPECT_EQ(list->BoundCellCount(), 0u);
}

TEST_F(AnchoredListViewTest, AnchorOffsetsMoveTheButtonsEdges)
{
    // Stretched anchors tie the edges of a button to those of its parent, so the offsets checked
    // below are distances from the parent's edges.
    top->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    bottom->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    list->SetTopAnchorOffset(150);
    list->SetBottomAnchorOffset(80);
    // Y grows upwards, so an offset of 150 from the top is stored as -150 and one of 80 from the
    // bottom as +80.
    EXPECT_FLOAT_EQ(top->GetComponent<RectTransform>()->OffsetMax().y, -150);
    EXPECT_FLOAT_EQ(bottom->GetComponent<RectTransform>()->OffsetMin().y, 80);
}
