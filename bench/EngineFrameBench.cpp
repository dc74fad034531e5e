// CPU cost of one engine frame without rendering: scene update, routines, tweens, UI layout, hit
// testing and building the draw lists, for 510 scene nodes and a scrolling panel of 200 widgets.
#include "Engine/App/App.hpp"
#include "Engine/Render/Font.hpp"
#include "Engine/Scene/Camera.hpp"
#include "Engine/Scene/Light.hpp"
#include "Engine/Scene/MeshRenderer.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/ContentSizeFitter.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/LayoutElement.hpp"
#include "Engine/UI/RectMask.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Engine/UI/Text.hpp"

#include <benchmark/benchmark.h>

using namespace Engine;
using namespace Engine::UI;

namespace
{
// Fixed metrics stand in for the glyph atlas: the layout work is the same.
class BenchFont : public Render::IFont
{
public:
    // Every character gets the same metrics, scaled by the size: at 40 px the second value is 20
    // and the first rectangle {0, -8, 18, 36}. The last rectangle is the same at any size.
    Render::GlyphMetrics Glyph(char32_t, float px) override
    {
        return {true, px * 0.5f, {0, -px * 0.2f, px * 0.45f, px * 0.9f}, {0, 0, 0.05f, 0.05f}};
    }
    float Kerning(char32_t, char32_t, float) override { return 0.0f; }
    float LineHeight(float px) const override { return px * 1.2f; }
    float Ascender(float px) const override { return px * 0.9f; }
    // Just an id for the draw lists; no texture is made for it, since the benchmark gives the app
    // no renderer.
    Render::TextureId AtlasTexture() const override { return 9; }
};

// An item that keeps itself busy the way a resting prop does: nothing per frame.
struct ItemBehaviour : Component
{
    int Frames = 0;

protected:
    // The work is one increment, so what 510 of these add to a frame is mainly the cost of
    // reaching and calling each component.
    void Update() override { ++Frames; }
};

// Fills the active scene with the items and the scrolling panel. The text system is handed the
// font's address, so the caller must keep the font alive while the scene runs and clear the
// default afterwards.
void BuildScene(BenchFont& font)
{
    Scene* scene = SceneManager::ActiveScene();
    Node* camera = scene->CreateNode("camera");
    camera->AddComponent<Camera>();
    camera->SetPosition({0, 14, -8});
    camera->LookAt({0, 0, 0});
    scene->CreateNode("light")->AddComponent<Light>();
    Node* items = scene->CreateNode("items");
    for (int i = 0; i < 510; ++i)
    {
        // Items stand in layers of 10 by 10: item 345 lands at x 5, y 3, z 4. The 510 items fill
        // five layers and put ten more in a sixth.
        Node* item = items->CreateChild("item");
        item->SetLocalPosition(
            {static_cast<float>(i % 10), static_cast<float>(i / 100), static_cast<float>((i / 10) % 10)});
        // Cycles through mesh ids 1 to 12 (item 11 gets 12, item 12 gets 1 again), so many items
        // share each mesh.
        item->AddComponent<MeshRenderer>()->Mesh = static_cast<Render::MeshId>(1 + i % 12);
        item->AddComponent<ItemBehaviour>();
        // Picks items 0, 50 and so on up to 500, eleven in all. The turns repeat without end, so
        // tweens are still running however many frames are measured.
        if (i % 50 == 0)
            Tweens::LocalRotate(item, {0, 360, 0}, 5.0f, RotateMode::FastBeyond360)
                .SetRelative()
                .SetLoops(-1);
    }

    Text::SetDefaultFont(&font);
    Node* canvasNode = scene->CreateNode("canvas");
    canvasNode->AddComponent<Canvas>();
    canvasNode->AddComponent<CanvasScaler>();
    Node* viewport = canvasNode->CreateChild("list");
    auto* viewRect = viewport->AddComponent<RectTransform>();
    viewRect->Stretch(60, 400, 60, 300);
    viewport->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.2f, 0.8f});
    viewport->AddComponent<RectMask>();
    auto* scroll = viewport->AddComponent<ScrollRect>();
    Node* content = viewport->CreateChild("content");
    auto* contentRect = content->AddComponent<RectTransform>();
    // Anchored across the top edge with the pivot at the top centre, so the content grows
    // downwards when its height changes.
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->Spacing = 12;
    // Without this the rows could be stretched to share spare height instead of keeping their
    // preferred 140.
    column->ChildForceExpandHeight = false;
    // The content's height follows from its rows: 40 times 140 plus 39 gaps of 12 makes 6068, far
    // more than the viewport shows.
    content->AddComponent<ContentSizeFitter>()->VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->Content = contentRect;
    scroll->Horizontal = false;
    // Each row is five nodes (row, icon, label, button and button text), which gives 200 widgets
    // for 40 rows.
    for (int row = 0; row < 40; ++row)
    {
        Node* rowNode = content->CreateChild("row");
        rowNode->AddComponent<RectTransform>();
        rowNode->AddComponent<Image>();
        rowNode->AddComponent<LayoutElement>()->PreferredHeight = 140;
        auto* rowLayout = rowNode->AddComponent<HorizontalLayoutGroup>();
        rowLayout->Pad = {20, 20, 20, 20};
        rowLayout->Spacing = 20;
        Node* icon = rowNode->CreateChild("icon");
        icon->AddComponent<RectTransform>();
        icon->AddComponent<Image>();
        icon->AddComponent<LayoutElement>()->PreferredWidth = 100;
        // It has no LayoutElement, unlike the icon and the button, so its width has to come from
        // measuring the text.
        Node* label = rowNode->CreateChild("label");
        label->AddComponent<RectTransform>();
        label->AddComponent<Text>()->SetText("Player " + std::to_string(row) + " with a longer name");
        Node* button = rowNode->CreateChild("button");
        button->AddComponent<RectTransform>();
        button->AddComponent<Image>();
        button->AddComponent<Button>();
        button->AddComponent<LayoutElement>()->PreferredWidth = 220;
        Node* buttonLabel = button->CreateChild("text");
        buttonLabel->AddComponent<RectTransform>()->Stretch();
        buttonLabel->AddComponent<Text>()->SetText("Join");
    }
}

void BM_EngineFrame(benchmark::State& state)
{
    App app;
    BenchFont font;
    BuildScene(font);
    // Lets the first frames, with their initial layout, pass before the timing starts.
    app.RunFrames(5);
    for (auto _ : state)
        app.Step();
    state.counters["meshes"] = static_cast<double>(app.LastDrawList().Meshes.size());
    // A quad is two triangles, so six indices: 600 indices count as 100 quads. The empty check
    // comes first because there may be no canvas to index.
    state.counters["ui_quads"] = static_cast<double>(
        app.LastDrawList().Canvases.empty() ? 0 : app.LastDrawList().Canvases[0].Indices.size() / 6);
    // The font is a local and dies on return, so the default must not go on pointing to it.
    Text::SetDefaultFont(nullptr);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
} // namespace
