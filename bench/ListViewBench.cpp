// CPU cost of a frame of a 1,000-row anchored list being flung through (cells rebound as they
// scroll in), with the null renderer so that layout and draw lists count but rasterising does not.
#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectMask.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/ListView/AnchoredListView.hpp"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

using namespace Engine;
using namespace Engine::UI;

namespace
{
// An empty second type argument that the cell and the list have to agree on; the cells here need
// nothing beyond their rank.
struct Rows
{
};
class RankCell : public VirtualScrollListCell<int, Rows>
{
public:
    Text* Label = nullptr;
    // Label is dereferenced unchecked, so the template has to assign it before a cell is first
    // updated. Formatting the number and setting the text is the per-row cost that scrolling adds.
    void UpdateContent(const int& rank) override { Label->SetText(std::to_string(rank)); }
};
class RankList : public Norva::Features::ListView::AnchoredListView<int, Rows>
{
};
} // namespace

static void BM_AnchoredListScrollFrame(benchmark::State& state)
{
    Log::SetMinimumLevel(LogLevel::Error);
    // Declared before the app, which keeps a pointer to it, so that it is destroyed after the app.
    Render::NullRenderer renderer;
    App app(AppSettings{1080, 1920});
    app.SetRenderer(&renderer);
    Node* canvas = SceneManager::ActiveScene()->CreateNode("canvas");
    canvas->AddComponent<Canvas>();
    Node* viewport = canvas->CreateChild("viewport");
    auto* viewRect = viewport->AddComponent<RectTransform>();
    viewRect->Stretch(40, 200, 40, 300);
    viewport->AddComponent<Image>();
    viewport->AddComponent<RectMask>();
    auto* scroll = viewport->AddComponent<ScrollRect>();
    scroll->Horizontal = false;
    scroll->Content = viewport->CreateChild("content")->AddComponent<RectTransform>();
    auto* list = SceneManager::ActiveScene()->CreateNode("list")->AddComponent<RankList>();
    list->m_cellSize = 150;
    list->m_cellTemplate = std::make_shared<NodeTemplate>("rank",
                                                          [](Node& root)
                                                          {
                                                              root.AddComponent<RectTransform>();
                                                              root.AddComponent<Image>();
                                                              auto* cell = root.AddComponent<RankCell>();
                                                              Node* label = root.CreateChild("label");
                                                              label->AddComponent<RectTransform>()->Stretch();
                                                              // The label belongs to the cell's own subtree, so
                                                              // each cell built from the template writes to its
                                                              // own text.
                                                              cell->Label = label->AddComponent<Text>();
                                                          });
    list->Scroller = scroll;
    // Switched off and on only after the cell size, template and scroller are assigned, so that
    // activation finds all three in place.
    list->GetNode()->SetActive(false);
    list->GetNode()->SetActive(true);
    std::vector<int> ranks(1000);
    for (int i = 0; i < 1000; ++i)
        ranks[static_cast<std::size_t>(i)] = i + 1;
    // Ranks run from 1 to 1000, so the row at index 0 shows "1".
    list->Setup(ranks);
    // One untimed frame, so that work left over from the setup is not charged to the first
    // measured frame.
    app.Step(1.0f / 60.0f);
    std::size_t most = 0;
    // Down the list (the content moves up) until near its end, then back.
    float direction = 1.0f;
    for (auto _ : state)
    {
        // Between the two limits the direction is kept, so the list sweeps back and forth however
        // many iterations are run.
        if (list->CurrentPosition() > 980.0f)
            direction = -1.0f;
        else if (list->CurrentPosition() < 1.0f)
            direction = 1.0f;
        // Set again before each step, so that slowing down or stopping in one frame does not carry
        // into the next. At 4000 units a second a frame moves about 67 units, less than half of a
        // 150-unit cell.
        scroll->SetVelocity({0, direction * 4000.0f});
        app.Step(1.0f / 60.0f);
        // The peak is reported as a counter: it stays far below 1000 as long as cells are reused
        // instead of made per row.
        most = std::max(most, list->CellCount());
    }
    state.counters["cells"] = static_cast<double>(most);
}
BENCHMARK(BM_AnchoredListScrollFrame)->Unit(benchmark::kMicrosecond);
