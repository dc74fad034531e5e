/*
 * Builds two viewing scenes from the item catalogue without a running game. The sheet lays the
 * classes out in a grid of screen pixels and uses one distant, narrow camera to turn each cell's
 * centre and size into a world position and scale, with a text label below. The field goes through
 * PlaygroundManager in the order a level needs: create it, fit the box to the screen, spawn the
 * props, then start picking and the safety check. Both load the catalogue first if nobody has, and
 * give up before creating any node when that fails.
 */
#include "Controllers/Game/PlayfieldDemo.hpp"

#include "Controllers/Game/ItemProp.hpp"
#include "Controllers/Game/PlaygroundManager.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/Camera.hpp"
#include "Engine/Scene/Light.hpp"
#include "Engine/Scene/MeshRenderer.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/Orientation.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Models/Game/ItemManager.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace SW::Controllers::Game
{

using Engine::Vector2;
using Engine::Vector3;

namespace
{
constexpr std::string_view kTag = "[SW]";

// Anchors and pivot all sit at the lower-left corner, so the rectangle is given directly in pixels
// from the parent's lower-left corner, the same coordinates the camera's screen points use.
Engine::UI::RectTransform* PlaceRect(Engine::Node* parent, const char* name, Engine::Rect pixels)
{
    Engine::Node* node = parent->CreateChild(name);
    auto* rect = node->AddComponent<Engine::UI::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({pixels.x, pixels.y});
    rect->SetSizeDelta({pixels.width, pixels.height});
    return rect;
}

// Catalogue paths carry a file extension but meshes are looked up without it: "items/cup.obj"
// becomes "items/cup". A path without a dot comes back unchanged.
std::string Stem(const std::string& path)
{
    const auto dot = path.find_last_of('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}
} // namespace

// Returns false, with the scene untouched, when the catalogue cannot be loaded or holds no
// classes. A class without a mesh does not fail the sheet: its cell keeps the label and is counted
// for the warning at the end.
bool PlayfieldDemo::BuildItemsSheet(Engine::Resources::ResourceCache& resources)
{
    auto& catalogue = Models::Game::ItemManager::Instance();
    if (!catalogue.IsLoaded() && !catalogue.LoadCatalogue())
        return false;
    const auto& classes = catalogue.GetClasses();
    if (classes.empty())
        return false;

    Engine::Node* root = Engine::SceneManager::ActiveScene()->CreateNode("ItemsSheet");
    Engine::Node* cameraNode = root->CreateChild("Main Camera");
    cameraNode->SetTag("MainCamera");
    auto* camera = cameraNode->AddComponent<Engine::Camera>();
    camera->FieldOfView = 10.0f; // far and narrow: close to a flat projection, so every cell looks alike
    camera->NearClip = 10.0f;
    camera->FarClip = 400.0f;
    camera->ClearColor = Engine::Color::FromHex(0xEEF1F6);
    cameraNode->SetPosition({0, 0, 200});
    cameraNode->SetRotation(Engine::Orientation::LookRotation({0, 0, -1}));
    Engine::Node* lightNode = root->CreateChild("Light");
    auto* light = lightNode->AddComponent<Engine::Light>();
    light->Ambient = 0.55f;
    light->Shadows = false;
    lightNode->SetRotation(Engine::Orientation::LookRotation({0.3f, -0.5f, -1.0f}));

    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    const int count = static_cast<int>(classes.size());
    // Picks the column count that makes cells about square. 100 classes on a 1000 x 2000 screen
    // give sqrt(50) = 7.07, so 8 columns and 13 rows, each cell 125 x 154 pixels. The lower bound
    // of 1 protects the divisions below on a very narrow screen.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * width / height))));
    const int rows = (count + columns - 1) / columns;
    const float cellW = width / static_cast<float>(columns), cellH = height / static_cast<float>(rows);
    const float labelH = std::max(8.0f, cellH * 0.22f);
    const float distance = 200.0f;
    // Height of the view at that distance divided by the pixels it covers. With 10 degrees and
    // 2000 pixels this is about 35 / 2000 = 0.0175 world units per pixel. The distance must match
    // the camera's z, since the items stand on the plane z = 0.
    const float worldPerPixel =
        2.0f * distance * std::tan(camera->FieldOfView * Engine::kDeg2Rad * 0.5f) / height;

    Engine::Node* canvasNode = root->CreateChild("Canvas");
    canvasNode->AddComponent<Engine::UI::Canvas>();
    auto* canvasRect = canvasNode->AddComponent<Engine::UI::RectTransform>();
    canvasRect->Stretch();

    int missing = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto& itemClass = classes[static_cast<std::size_t>(i)];
        const int col = i % columns, row = i / columns;
        // Screen y grows upwards, so row 0 is placed one cell below the top edge and later rows go
        // down from there.
        const float x = cellW * static_cast<float>(col), y = height - cellH * static_cast<float>(row + 1);
        const std::string name = Models::Game::ItemTypeExtensions::ToString(itemClass->Type);

        // Stays invalid when the class has no prop path, because the lookup is then skipped.
        Engine::Render::MeshId mesh = Engine::Render::kInvalidId;
        if (!itemClass->Prop || !resources.TryGetMesh(Stem(*itemClass->Prop), mesh))
            ++missing;
        Engine::Node* item = root->CreateChild(name);
        auto* meshRenderer = item->AddComponent<Engine::MeshRenderer>();
        meshRenderer->Mesh = mesh;
        meshRenderer->CastsShadow = false;
        const Vector2 centre{x + cellW * 0.5f, y + labelH + (cellH - labelH) * 0.5f};
        item->SetPosition(camera->ScreenToWorldPoint({centre.x, centre.y, distance}));
        // A slight turn shows the sticker's thickness; the drawing still faces the viewer.
        item->SetRotation(Engine::Quaternion::Euler({-12.0f, 18.0f, 0.0f}));
        // The item takes 82% of the smaller side of the space above the label, treating the mesh
        // as about one unit across. In the example above that is 120 x 0.82 = 98 pixels, a scale
        // of about 1.72.
        item->SetLocalScale(std::min(cellW, cellH - labelH) * 0.82f * worldPerPixel);

        auto* labelRect = PlaceRect(canvasNode, "Label", {x, y, cellW, labelH});
        auto* label = labelRect->GetNode()->AddComponent<Engine::UI::Text>();
        label->SetText(name);
        label->SetColor(Engine::Color::FromHex(0x2B2D42));
        label->Alignment = Engine::UI::TextAnchor::MiddleCenter;
        label->Wrap = false;
        label->BestFit = true;
        label->BestFitMin = 4.0f;
        label->BestFitMax = labelH * 0.9f;
        label->SetFontSize(labelH * 0.9f);
        label->RaycastTarget = false;
    }
    if (missing > 0)
        Engine::Log::Warning(kTag, Engine::Format("{0} items have no mesh on the sheet.", missing));
    return true;
}

// Returns null only when the catalogue cannot be loaded. The field is created under the active
// scene's root, and a prop that cannot be made is left out, so the pile may hold fewer than three
// items per tuple.
PlaygroundManager* PlayfieldDemo::BuildField(Engine::Resources::ResourceCache& resources, int tuples,
                                             int collected)
{
    auto& catalogue = Models::Game::ItemManager::Instance();
    if (!catalogue.IsLoaded() && !catalogue.LoadCatalogue())
        return nullptr;
    PlaygroundManager* field = PlaygroundManager::Create(nullptr, &resources);
    // The HUD's picking area: under the top bar, above the storage bar.
    const float w = static_cast<float>(Engine::Screen::Width()),
                h = static_cast<float>(Engine::Screen::Height());
    // The rectangle has to be set before the box is resized, and the box resized before anything
    // spawns: spawn positions are drawn from the box's current width and depth.
    field->SetPickingScreenRect(Engine::Rect{w * 0.03f, h * 0.2f, w * 0.94f, h * 0.64f});
    field->ResizeBoxContainer();

    const auto standard = catalogue.GetStandardClasses(std::vector<Models::Game::ItemType>{});
    std::vector<ItemProp*> props;
    for (int t = 0; t < tuples; ++t)
    {
        const auto& itemClass =
            standard[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(standard.size())))];
        for (int k = 0; k < 3; ++k)
        {
            ItemProp* prop = field->CreateProp(*itemClass);
            if (prop == nullptr)
                continue;
            prop->Setup(std::make_shared<Models::Game::Item>(itemClass->Type));
            const std::int32_t seed = Engine::Random::Range(0, 2147483647);
            // Counts the props made so far across all tuples, so skipped props leave no gap in the
            // numbering, and the three items of a tuple get different indices.
            const auto i = static_cast<std::int32_t>(props.size());
            prop->Spawn(field->GetRandomSpawnPosition(seed + i), seed, i);
            props.push_back(prop);
        }
    }
    field->StartForGame();

    // Mid-level: a few items fly into a storage row at the bottom of the screen after a while.
    if (collected > 0 && !props.empty())
    {
        auto sequence = Engine::Sequence::Create();
        sequence.AppendInterval(2.0f);
        // The row has seven places, so larger requests are cut to seven.
        const int slots = std::min(collected, 7);
        for (int s = 0; s < slots; ++s)
        {
            // Steps of three take one item from each tuple rather than three of a kind; the modulo
            // keeps the index in range for a small pile.
            ItemProp* prop = props[static_cast<std::size_t>(s * 3) % props.size()];
            // Centres fall at (s + 1) / 8 of the width, from 1/8 to 7/8, at a height below the
            // picking area, which begins at 0.2.
            const Vector2 screen{w * (0.5f + static_cast<float>(s) + 0.5f) / 8.0f, h * 0.12f};
            const Vector3 slot = field->ScreenToWorld(screen);
            // Reversed camera direction, so it points from the field back to the viewer.
            const Vector3 forward = field->GetCamera()->GetNode()->Forward() * -1.0f;
            sequence.AppendCallback([prop, slot, forward]()
                                    { prop->Tween_MoveToStorage(slot, forward, 0.1f); });
            sequence.AppendInterval(0.15f);
        }
    }
    return field;
}

} // namespace SW::Controllers::Game
