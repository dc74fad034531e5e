/*
 * Runs the 3D box the items fall into: its camera, light, walls, visible tray and physics world,
 * and the props inside it. Create wires the nodes, Awake makes the world, and ResizeBoxContainer
 * fits the wall nodes to a screen area before RebuildWallBodies remakes their bodies. Pour queues
 * entries that PourRoutine lets in at a steady rate, while PreparePropsAhead queues kinds whose
 * templates PrepareRoutine makes in calm frames. Both fill m_templates, one shared template per
 * item type, whose use count tells when a mesh may be freed. Physics steps run between two rounds
 * of prop syncing.
 */
#include "Controllers/Game/PlaygroundManager.hpp"

#include "Controllers/Game/ItemProp.hpp"
#include "Engine/App/App.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Physics/Collider.hpp"
#include "Engine/Physics/PhysicsWorld.hpp"
#include "Engine/Physics/RigidBody.hpp"
#include "Engine/Render/MeshBuilder.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/Camera.hpp"
#include "Engine/Scene/Light.hpp"
#include "Engine/Scene/MeshRenderer.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/Orientation.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Framework/Tools/Toolkit.hpp"
#include "Models/Game/ItemManager.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace SW::Controllers::Game
{

using Engine::Vector2;
using Engine::Vector3;
using Engine::Physics::Collider;

namespace
{
constexpr std::string_view kTag = "[SW]";

// The box as authored before the first fit: inner footprint, wall thickness and height.
constexpr float kDefaultWidth = 8.0f;
constexpr float kDefaultDepth = 12.0f;
constexpr float kWallThickness = 1.0f;
// Create puts the floor's surface at y = 0, so this is also the height of the ceiling's underside.
constexpr float kWallHeight = 9.0f;
// Height of the spawn origin above the floor; random spawn points add up to a little more and must
// stay under the ceiling.
constexpr float kSpawnHeight = 4.0f;
// Visible rim of the tray; the colliding walls are as high as the ceiling.
constexpr float kRimHeight = 0.45f;
// Also how far the floor slab reaches past the box on each side, so that it runs under the rims.
constexpr float kRimThickness = 0.25f;
// Applied to the prop's node and, separately, to its collider shape, so that drawing and body keep
// the same size.
constexpr float kPropScale = 0.95f;

// Direction of `value` as 1 or -1; exactly zero takes `fallback`, so a degenerate box still gets a
// definite outward side.
float SignOr(float value, float fallback)
{
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : fallback);
}

// Half extents of a catalogue collider in model units: the bounding box of a hull or a box's size.
// A flat box sits like a sticker and costs a fraction of a hull in a pile of hundreds.
bool TryReadColliderHalfExtents(const Engine::Json& entry, Vector3& out)
{
    const auto it = entry.find("collider");
    if (it == entry.end() || !it->is_object())
        return false;
    const std::string kind = it->value("kind", std::string());
    if (kind == "box")
    {
        // The catalogue gives full side lengths: a size of [1, 0.8, 0.2] yields half extents (0.5,
        // 0.4, 0.1). A side of zero or less refuses the whole entry.
        const auto size = it->find("size");
        if (size == it->end() || !size->is_array() || size->size() != 3)
            return false;
        for (const auto& v : *size)
            if (!v.is_number() || v.get<float>() <= 0.0f)
                return false;
        out = {(*size)[0].get<float>() * 0.5f, (*size)[1].get<float>() * 0.5f,
               (*size)[2].get<float>() * 0.5f};
        return true;
    }
    if (kind == "hull")
    {
        const auto points = it->find("points");
        // Fewer than four points cannot enclose a volume.
        if (points == it->end() || !points->is_array() || points->size() < 4)
            return false;
        Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                   std::numeric_limits<float>::max()};
        // Inverted bounds, so that the first point replaces both `lo` and `hi`.
        Vector3 hi = lo * -1.0f;
        for (const auto& p : *points)
        {
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
                return false;
            const Vector3 v{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        // Only the size survives, not the centre: points from x = -0.4 to 0.6 give a half width of
        // 0.5, centred on the prop.
        out = (hi - lo) * 0.5f;
        // A hull that is flat along an axis is refused although `out` has been written; the caller
        // overwrites it on failure.
        return out.x > 0.0f && out.y > 0.0f && out.z > 0.0f;
    }
    return false;
}

// Drops the extension of the last path segment only: "a.b/c.x" becomes "a.b/c", while "a.b/c"
// stays whole because its dot comes before the slash.
std::string WithoutExtension(const std::string& path)
{
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}
} // namespace

// What all props of one kind share. The map holds one reference and each prop keeps another, which
// is how ReleasePreparedPropsExcept sees that a kind is still in use.
struct PlaygroundManager::PropTemplate
{
    std::string Name;
    std::string MeshName; // in the resource cache
    // Stays invalid when there is no renderer or the mesh data cannot be read; props of the kind
    // then still get a body.
    Engine::Render::MeshId Mesh = Engine::Render::kInvalidId;
    // Already scaled by `Scale`, since the body description carries no scale of its own.
    std::shared_ptr<const Collider> Shape;
    float Scale = kPropScale;
};

PlaygroundManager::~PlaygroundManager() = default;

// A null parent means the root of the active scene. Null resources are accepted: the field then
// has no drawn tray and its props have no mesh, but the physics is complete. The returned
// component belongs to the created root node.
PlaygroundManager* PlaygroundManager::Create(Engine::Node* parent,
                                             Engine::Resources::ResourceCache* resources)
{
    if (parent == nullptr)
        parent = Engine::SceneManager::ActiveScene()->Root();
    Engine::Node* root = parent->CreateChild("Playground");
    // The component goes on an inactive root so that Awake sees every reference set.
    root->SetActive(false);
    auto* manager = root->AddComponent<PlaygroundManager>();
    manager->m_resources = resources;

    Engine::Node* cameraNode = root->CreateChild("Main Camera");
    cameraNode->SetTag("MainCamera");
    manager->m_camera = cameraNode->AddComponent<Engine::Camera>();
    manager->m_camera->FieldOfView = 38.0f;
    manager->m_camera->NearClip = 0.5f;
    manager->m_camera->FarClip = 200.0f;
    manager->m_camera->ClearColor = Engine::Color::FromHex(0x8FB8E8);
    cameraNode->SetPosition({0.0f, 27.0f, 9.0f});
    // The view's up direction is -z, so the +z end of the box, where the background wall stands,
    // shows at the bottom of the screen.
    cameraNode->SetRotation(Engine::Orientation::LookRotation(Vector3{0.0f, -27.0f, -7.5f}, {0, 0, -1}));

    Engine::Node* lightNode = root->CreateChild("Light");
    manager->m_light = lightNode->AddComponent<Engine::Light>();
    manager->m_light->Intensity = 0.95f;
    manager->m_light->Ambient = 0.5f;
    lightNode->SetRotation(Engine::Orientation::LookRotation(Vector3{0.35f, -1.0f, -0.45f}));

    Engine::Node* box = root->CreateChild("Box");
    manager->m_ground = box->CreateChild("Ground");
    manager->m_wallBottom = box->CreateChild("WallBottom");
    manager->m_wallTop = box->CreateChild("WallTop");
    manager->m_wallLeft = box->CreateChild("WallLeft");
    manager->m_wallRight = box->CreateChild("WallRight");
    manager->m_wallBackground = box->CreateChild("WallBackground");
    manager->m_wallForeground = box->CreateChild("WallForeground");
    manager->m_spawnOrigin = box->CreateChild("SpawnOrigin");
    manager->m_tutorialGridOrigin = box->CreateChild("TutorialGridOrigin");
    manager->m_itemContainer = root->CreateChild("Items");

    // Each wall is a unit cube sized by its node's scale. The floor's centre lies half a thickness
    // below zero, which puts its surface at y = 0.
    const float w = kDefaultWidth, d = kDefaultDepth, t = kWallThickness, h = kWallHeight;
    manager->m_wallBottom->SetLocalScale({w, t, d});
    manager->m_wallBottom->SetLocalPosition({0, -t * 0.5f, 0});
    manager->m_wallTop->SetLocalScale({w, t, d});
    manager->m_wallTop->SetLocalPosition({0, h + t * 0.5f, 0});
    // Two thicknesses longer than the box, so that the side walls overlap the end walls and leave
    // no gap at the corners.
    manager->m_wallLeft->SetLocalScale({t, h, d + 2 * t});
    // Offset by a third of the thickness instead of half: with a width of 8 the centre is at
    // -4.333 and the inner face at -3.833, a sixth of a thickness inside the edge.
    // ResizeBoxContainer keeps the same offset.
    manager->m_wallLeft->SetLocalPosition({-w * 0.5f - t / 3.0f, h * 0.5f, 0});
    manager->m_wallRight->SetLocalScale({t, h, d + 2 * t});
    manager->m_wallRight->SetLocalPosition({w * 0.5f + t / 3.0f, h * 0.5f, 0});
    manager->m_wallBackground->SetLocalScale({w + 2 * t, h, t});
    manager->m_wallBackground->SetLocalPosition({0, h * 0.5f, d * 0.5f + t * 0.5f});
    manager->m_wallForeground->SetLocalScale({w + 2 * t, h, t});
    manager->m_wallForeground->SetLocalPosition({0, h * 0.5f, -d * 0.5f - t * 0.5f});
    manager->m_spawnOrigin->SetLocalPosition({0, kSpawnHeight, 0});
    manager->m_tutorialGridOrigin->SetLocalPosition({0, 0.5f, 0});

    // Wider than the bare default: a level's pile then reaches the walls instead of heaping up in
    // the middle of the box.
    manager->m_spawnAreaRatio = 0.8f;

    // The detector gets its physics world in Awake, once that exists, and stays disabled until
    // StartForGame.
    Engine::Node* detectorNode = root->CreateChild("PickingDetector");
    manager->m_pickingDetector = detectorNode->AddComponent<PickingDetector>();
    manager->m_pickingDetector->m_camera = manager->m_camera;
    manager->m_pickingDetector->m_pickingMask = 1u << CT_ITEM_LAYER;
    manager->m_pickingDetector->SetEnabled(false);

    root->SetActive(true);
    return manager;
}

void PlaygroundManager::Awake()
{
    // Made first: the detector, the wall bodies and every prop's body need it.
    m_world = std::make_unique<Engine::Physics::PhysicsWorld>(Engine::Physics::PhysicsWorld::PileSettings());
    if (m_pickingDetector != nullptr)
        m_pickingDetector->m_world = m_world.get();

    // The tray the items fall into: a floor slab and a low rim; the rest of the box only collides.
    Engine::Render::Renderer* renderer = m_resources != nullptr ? m_resources->GetRenderer() : nullptr;
    // Without a renderer the tray gets no children, and RebuildWallBodies then stops after the
    // colliders.
    if (renderer != nullptr && m_ground != nullptr)
    {
        const Engine::Render::MeshId floor = renderer->CreateMesh(
            Engine::Render::MeshBuilder::Cube({1, 1, 1}, Engine::Color::FromHex(0xF6E7CF)));
        const Engine::Render::MeshId rim = renderer->CreateMesh(
            Engine::Render::MeshBuilder::Cube({1, 1, 1}, Engine::Color::FromHex(0xE7B98A)));
        auto addMesh = [](Engine::Node* node, Engine::Render::MeshId mesh)
        {
            auto* r = node->AddComponent<Engine::MeshRenderer>();
            r->Mesh = mesh;
            r->CastsShadow = false;
        };
        // RebuildWallBodies addresses these children by index: 0 is the floor, then the left,
        // right, background and foreground rims. Keep the order, and add nothing to m_ground
        // before them.
        addMesh(m_ground->CreateChild("Floor"), floor);
        for (const char* name : {"RimLeft", "RimRight", "RimBackground", "RimForeground"})
            addMesh(m_ground->CreateChild(name), rim);
    }
    RebuildWallBodies();
}

// Picks up work left waiting while the field was inactive: safety detection, a pour, or kinds to
// prepare. Their flags and queues outlive OnDisable.
void PlaygroundManager::OnEnable()
{
    // The first enabled field becomes the instance; a second one does not displace it.
    if (s_instance == nullptr)
        s_instance = this;
    if (m_pickingDetector != nullptr)
    {
        // Passes the detector's picks on to the static event, so that listeners need not know
        // which field is active.
        m_detectorToken =
            m_pickingDetector->OnPickingUpdated.Subscribe([](PickingDetector::State state, ItemProp* prop)
                                                          { OnPickingDetectorUpdated.Invoke(state, prop); });
    }
    if (m_safetyDetection)
        ToggleSafetyDetection(true);
    if (!m_pour.empty())
        m_pourRoutine = StartRoutine(PourRoutine());
    if (!m_prepareQueue.empty())
        m_prepareRoutine = StartRoutine(PrepareRoutine());
    // Without an App nothing is registered here to drive the physics; the world then moves only
    // when StepPhysics or FixedStep is called directly.
    if (Engine::App* app = Engine::App::Current())
        m_stepperToken = app->AddFixedStepper(*this);
    else
        Engine::Log::Error("[SW]", "no App runs: the play field's physics will not step");
}

void PlaygroundManager::OnDisable()
{
    m_detectorToken = {};
    m_stepperToken.Reset();
    // Clears the instance only if it is this field, so that disabling a second field leaves the
    // first in place.
    if (s_instance == this)
        s_instance = nullptr;
}

void PlaygroundManager::OnDestroy()
{
    if (s_instance == this)
        s_instance = nullptr;
    // Bodies of props still alive must leave before the world goes.
    std::vector<ItemProp*> props;
    if (m_itemContainer != nullptr)
        m_itemContainer->GetComponentsInChildren<ItemProp>(props, true);
    // Attaching null drops the prop's body but keeps its renderer.
    for (ItemProp* prop : props)
        prop->Attach(nullptr, prop->GetMeshRenderer());
    // The wall bodies must also go while the world still exists.
    m_wallBodies.clear();
}

void PlaygroundManager::StartForGame()
{
    if (m_pickingDetector != nullptr)
        m_pickingDetector->SetEnabled(true);
    ToggleSafetyDetection(true);
}

void PlaygroundManager::StopForGame()
{
    if (m_pickingDetector != nullptr)
        m_pickingDetector->SetEnabled(false);
    ToggleSafetyDetection(false);
}

// Stops the old routine first, so enabling twice never leaves two running. The flag is stored even
// when the field is inactive, and OnEnable starts the routine from it.
void PlaygroundManager::ToggleSafetyDetection(bool enable)
{
    m_safetyRoutine.Stop();
    m_safetyDetection = enable;
    if (enable && IsActiveAndEnabled())
        m_safetyRoutine = StartRoutine(SafetyDetectionRoutine());
}

Engine::Routine PlaygroundManager::SafetyDetectionRoutine()
{
    while (m_safetyDetection)
    {
        // Waiting comes before the origin check, so a missing origin retries every 0.2 seconds
        // instead of spinning within one frame.
        co_await Engine::Seconds(0.2f);
        if (m_spawnOrigin == nullptr)
            continue;
        const Vector3 origin = m_spawnOrigin->Position();
        // m_propScratch is shared with the physics steps and ClearAllItems. It is filled and used
        // up here with no await between, so none of them can refill it halfway; keep it so.
        GetProps(m_propScratch);
        for (ItemProp* prop : m_propScratch)
        {
            // The distance is taken from the spawn origin, not from the walls, so m_safetyRadius
            // has to exceed the reach from there to the farthest corner or props at rest would be
            // pulled back.
            if (prop->MustBeInPlayground() && (prop->Position() - origin).Magnitude() >= m_safetyRadius)
                Respawn(prop);
        }
    }
}

// The ceiling's scale stands for the inner footprint, as ResizeBoxContainer gives floor and
// ceiling the same one. Zero when there is no ceiling, which GetTutorialGridSize checks for.
float PlaygroundManager::BoxWidth() const
{
    return m_wallTop != nullptr ? m_wallTop->LocalScale().x : 0.0f;
}

float PlaygroundManager::BoxDepth() const
{
    return m_wallTop != nullptr ? m_wallTop->LocalScale().z : 0.0f;
}

// The centre of the floor's collider, half a thickness below its surface; the tutorial grid uses
// only x and z.
Vector3 PlaygroundManager::BoxBottomCenter() const
{
    return m_wallBottom != nullptr ? m_wallBottom->Position() : Vector3{};
}

// A given seed yields the same point each time for the same box and leaves the shared random
// sequence untouched. Without one, a single draw from the shared sequence becomes the seed.
Vector3 PlaygroundManager::GetRandomSpawnPosition(std::optional<std::int32_t> seed,
                                                  std::optional<float> constrainX) const
{
    const std::int32_t s = seed ? *seed : static_cast<std::int32_t>(Engine::Random::NextUInt());
    const float w = BoxWidth(), d = BoxDepth();
    // Both coordinates come from one seeded state: the first draws of neighbouring seeds move in
    // step, so x from seed s and z from seed s + 1 would line every spawn point up on a diagonal.
    float x = 0.0f, z = 0.0f;
    {
        Engine::ScopedRandomState shared;
        Engine::Random::InitState(s);
        x = Engine::Random::Range(-w * 0.5f, w * 0.5f);
        z = Engine::Random::Range(-d * 0.5f, d * 0.5f);
    }
    // Replaces x only after both draws, so z stays what the seed gives with or without the
    // constraint.
    if (constrainX)
        x = std::clamp(*constrainX, -w * 0.5f, w * 0.5f);
    // The ratio scales all three parts. At 0.8 in a box 8 wide, x lies within 3.2 of the origin
    // and the height above it is 1.6 rather than 2; a constrained x shrinks as well, from 2 to
    // 1.6.
    return m_spawnOrigin->Position() + Vector3{x, 2.0f, z} * m_spawnAreaRatio;
}

Vector3 PlaygroundManager::GetTutorialGridSpawnPosition(int col, int row, int totalCols, int totalRows,
                                                        float yOffset) const
{
    const float w = BoxWidth(), d = BoxDepth();
    // The box's own middle: the spawn origin may sit nearer the camera (see ResizeBoxContainer).
    const Vector3 origin = BoxBottomCenter();
    // Columns split the width into totalCols + 1 gaps, so none lies on a wall: three columns in a
    // width of 8 stand at -2, 0 and 2 from the middle. Rows do the same along z, row 0 at the low
    // end.
    const float x = origin.x - w * 0.5f + w / static_cast<float>(totalCols + 1) * static_cast<float>(col + 1);
    const float y = m_tutorialGridOrigin->Position().y + yOffset;
    const float z = origin.z - d * 0.5f + d / static_cast<float>(totalRows + 1) * static_cast<float>(row + 1);
    return {x, y, z};
}

// Columns and rows for `count` items. The fixed column count is kept while the rows stay at least
// CT_TUTORIAL_GRID_CELL apart, or when the box has no size yet, which also keeps the division by
// depth below from meeting zero.
std::pair<int, int> PlaygroundManager::GetTutorialGridSize(int count) const
{
    if (count <= 0)
        return {CT_TUTORIAL_GRID_COLUMNS, 0};
    const float w = BoxWidth(), d = BoxDepth();
    // Rounded up, so a partly filled last row counts: with three columns, 7 items would need 3
    // rows.
    const int tupleRows = (count + CT_TUTORIAL_GRID_COLUMNS - 1) / CT_TUTORIAL_GRID_COLUMNS;
    if (w <= 0.0f || d <= 0.0f || d / static_cast<float>(tupleRows + 1) >= CT_TUTORIAL_GRID_CELL)
        return {CT_TUTORIAL_GRID_COLUMNS, tupleRows};
    // Too many rows to keep items apart: about square cells over the whole floor instead.
    const int columns = std::max(CT_TUTORIAL_GRID_COLUMNS,
                                 static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count) * w / d))));
    // For 54 items in a box of 8 by 12 the formula gives sqrt(54 * 8 / 12) = 6 columns, hence 9
    // rows, with gaps of 8/7 and 12/10.
    return {columns, (count + columns - 1) / columns};
}

// A random point at floor level along the foreground wall, drawn from the shared sequence. `ratio`
// pulls it towards the wall's middle: 0 gives the middle itself, 1 the full width.
Vector3 PlaygroundManager::GetForegroundBorderRandomPosition(float ratio) const
{
    const float w = BoxWidth();
    const float r = Engine::Random::Range(-w * 0.5f, w * 0.5f);
    const Vector3 wall = m_wallForeground->Position();
    return {wall.x + r * ratio, m_ground->Position().y, wall.z};
}

// The counterpart at the background wall, which ResizeBoxContainer sets at the lower edge of the
// picking area.
Vector3 PlaygroundManager::GetBackgroundBorderRandomPosition(float ratio) const
{
    const float w = BoxWidth();
    const float r = Engine::Random::Range(-w * 0.5f, w * 0.5f);
    const Vector3 wall = m_wallBackground->Position();
    return {wall.x + r * ratio, m_ground->Position().y, wall.z};
}

// Finds the kind's template or makes it on first use, which may load a mesh. The result is a
// reference to the map's own pointer, or to a static empty one for a kind without a prop; it holds
// only until ReleasePreparedPropsExcept erases the entry, so copy the pointer to keep it longer.
const std::shared_ptr<PlaygroundManager::PropTemplate>&
PlaygroundManager::TemplateFor(const Models::Game::ItemClass& itemClass)
{
    static const std::shared_ptr<PropTemplate> none;
    const int key = static_cast<int>(itemClass.Type);
    if (auto it = m_templates.find(key); it != m_templates.end())
        return it->second;
    // This failure is not stored, so a kind without a prop is examined again at each call.
    if (!itemClass.Prop || itemClass.Prop->empty())
        return none;

    auto made = std::make_shared<PropTemplate>();
    made->Name = Models::Game::ItemTypeExtensions::ToString(itemClass.Type);
    made->MeshName = WithoutExtension(*itemClass.Prop);
    if (m_resources != nullptr && m_resources->GetRenderer() != nullptr)
    {
        std::shared_ptr<const Engine::Render::MeshData> data;
        // Unreadable data leaves the mesh invalid, and the template is stored all the same: the
        // load is not tried again until the template is released.
        if (m_resources->TryGetMeshData(made->MeshName, data))
            made->Mesh = m_resources->GetRenderer()->CreateMesh(*data);
    }
    Vector3 half;
    if (!TryReadColliderHalfExtents(itemClass.Entry, half))
    {
        Engine::Log::Warning(
            kTag, Engine::Format("Item {0} has no usable collider; a default box is used.", made->Name));
        // Replaces whatever a refused hull may have left in `half`.
        half = {0.5f, 0.5f, 0.12f};
    }
    // Thinner and a little narrower than the drawing: a slab standing on its edge tips over and the
    // pile lies flat, overlapping like a heap of stickers.
    half = {half.x * 0.92f, half.y * 0.92f, std::max(0.035f, half.z * 0.55f)};
    // The default box ends up with half extents (0.46, 0.46, 0.066) and, after the 0.95 scale,
    // about (0.437, 0.437, 0.063). The lower bound of 0.035 takes over for drawings whose half
    // depth is under about 0.064.
    made->Shape = Collider::Box(half * made->Scale);
    return m_templates.emplace(key, std::move(made)).first->second;
}

// True when the kind has a template, new or old, even if its mesh could not be read.
bool PlaygroundManager::PrepareProp(const Models::Game::ItemClass& itemClass)
{
    return TemplateFor(itemClass) != nullptr;
}

bool PlaygroundManager::IsPropPrepared(Models::Game::ItemType type) const
{
    return m_templates.count(static_cast<int>(type)) != 0;
}

// Replaces the previous request: templates outside `kinds` that no prop uses are freed, and the
// rest are queued in the order given. NextLevelPreloader lists the nearest level first, so its
// kinds are ready first.
void PlaygroundManager::PreparePropsAhead(const std::vector<Models::Game::ItemType>& kinds)
{
    const std::set<Models::Game::ItemType> wanted(kinds.begin(), kinds.end());
    ReleasePreparedPropsExcept(wanted);
    m_prepareQueue.clear();
    std::set<Models::Game::ItemType> queued;
    for (Models::Game::ItemType type : kinds)
    {
        Models::Game::ItemManager::ClassPtr itemClass;
        // Skips kinds already prepared, repeats, and those without a class or prop: from A, B, A,
        // C with B prepared, the queue becomes A, C.
        if (IsPropPrepared(type) || !queued.insert(type).second ||
            !Models::Game::ItemManager::Instance().TryGetClass(type, itemClass) || !itemClass->Prop ||
            itemClass->Prop->empty())
            continue;
        m_prepareQueue.push_back(itemClass);
    }
    // A running routine simply goes on with the new queue; an inactive field leaves it to
    // OnEnable.
    if (!m_prepareQueue.empty() && !m_prepareRoutine.IsRunning() && IsActiveAndEnabled())
        m_prepareRoutine = StartRoutine(PrepareRoutine());
}

Engine::Routine PlaygroundManager::PrepareRoutine()
{
    using Clock = std::chrono::steady_clock;
    // Asked for from anywhere (a cache update, a level's end): the work starts with the next frame.
    co_await Engine::NextFrame();
    while (!m_prepareQueue.empty())
    {
        // Works only when no pour is under way and few bodies are awake, so that loading does not
        // add to a busy frame; otherwise the queue waits.
        if (!IsPouring() && m_world->AwakeBodyCount() <= m_prepareMaxAwakeBodies)
        {
            const auto start = Clock::now();
            double spent = 0.0;
            // Checks the budget after each kind, so every calm frame completes at least one and
            // the queue cannot stall. With a budget of 4 ms and kinds of 3 ms, the second still
            // starts at 3 and the frame ends at 6.
            do
            {
                const auto itemClass = std::move(m_prepareQueue.front());
                m_prepareQueue.pop_front();
                // A pour may have made this kind since it was queued.
                if (!IsPropPrepared(itemClass->Type) && PrepareProp(*itemClass))
                    ++m_preparedAhead;
                spent = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            } while (!m_prepareQueue.empty() && spent < m_prepareBudgetMs);
            m_longestPrepare = std::max(m_longestPrepare, spent);
        }
        co_await Engine::NextFrame();
    }
}

// Frees the templates that are neither in `keep` nor held by a prop, and returns how many. A kind
// still waiting in the pour does not hold its template; it is made again when its turn comes.
std::size_t PlaygroundManager::ReleasePreparedPropsExcept(const std::set<Models::Game::ItemType>& keep)
{
    Engine::Render::Renderer* renderer = m_resources != nullptr ? m_resources->GetRenderer() : nullptr;
    std::size_t released = 0;
    for (auto it = m_templates.begin(); it != m_templates.end();)
    {
        // Props hold their template: one still drawn keeps its mesh.
        const bool inUse = it->second.use_count() > 1;
        if (inUse || keep.count(static_cast<Models::Game::ItemType>(it->first)) != 0)
        {
            ++it;
            continue;
        }
        // The renderer's mesh and the cache's data are released separately; the next TemplateFor
        // for the kind asks the cache again.
        if (renderer != nullptr && it->second->Mesh != Engine::Render::kInvalidId)
            renderer->DestroyMesh(it->second->Mesh);
        if (m_resources != nullptr)
            m_resources->ReleaseMesh(it->second->MeshName);
        it = m_templates.erase(it);
        ++released;
    }
    return released;
}

// Answers as TemplateFor would, but without loading anything.
bool PlaygroundManager::CanCreateProp(const Models::Game::ItemClass& itemClass) const
{
    if (m_templates.count(static_cast<int>(itemClass.Type)) != 0 ||
        (itemClass.Prop && !itemClass.Prop->empty()))
        return true;
    Engine::Log::Warning(kTag, Engine::Format("Item class {0} has no prop.",
                                              Models::Game::ItemTypeExtensions::ToString(itemClass.Type)));
    return false;
}

// For a prop wanted at once: its body enters the world at the spawn origin. PourSome takes the
// parked form instead, so that bodies do not meet at that one point before Spawn is given their
// own positions.
ItemProp* PlaygroundManager::CreateProp(const Models::Game::ItemClass& itemClass)
{
    ItemProp* prop = CreatePropParked(itemClass);
    if (prop != nullptr && prop->Body() != nullptr)
        prop->Body()->SetInWorld(true);
    return prop;
}

ItemProp* PlaygroundManager::CreatePropParked(const Models::Game::ItemClass& itemClass)
{
    const std::shared_ptr<PropTemplate>& made = TemplateFor(itemClass);
    if (made == nullptr)
    {
        Engine::Log::Warning(kTag,
                             Engine::Format("Item class {0} has no prop.",
                                            Models::Game::ItemTypeExtensions::ToString(itemClass.Type)));
        return nullptr;
    }
    // Has to be a direct child of the container: GetProps looks no deeper, and a prop it misses
    // gets no physics syncing or safety check.
    Engine::Node* node = m_itemContainer->CreateChild(made->Name);
    node->SetLayer(CT_ITEM_LAYER);
    node->SetLocalScale(made->Scale);
    const Vector3 start = m_spawnOrigin->Position();
    node->SetPosition(start);
    auto* renderer = node->AddComponent<Engine::MeshRenderer>();
    renderer->Mesh = made->Mesh;

    Engine::Physics::RigidBodyDesc desc;
    desc.Shape = made->Shape;
    desc.Mass = 1.0f;
    // Body and node start at the same place, so neither jumps at the first sync.
    desc.Position = start;
    desc.Layer = CT_ITEM_LAYER;
    // Items meet items and walls; the walls' own mask names only items, so overlapping walls
    // ignore each other.
    desc.Mask = (1u << CT_ITEM_LAYER) | (1u << CT_WALL_LAYER);
    desc.Friction = 0.55f;
    desc.Restitution = 0.05f;
    desc.LinearDamping = 0.1f;
    desc.AngularDamping = 0.4f;
    desc.InWorld = false;
    auto* prop = node->AddComponent<ItemProp>();
    prop->Attach(m_world->CreateBody(desc), renderer);
    // Takes the reference that keeps the template, and with it the mesh, from being released while
    // this prop lives.
    prop->KeepTemplate(made);
    return prop;
}

// Adds to the pour under way, if any, so that several calls come in one after the other. All
// entries of a call share one callback, which may be empty.
void PlaygroundManager::Pour(std::vector<PourEntry> entries, PourCallback onSpawned)
{
    auto callback = std::make_shared<PourCallback>(std::move(onSpawned));
    for (PourEntry& entry : entries)
        m_pour.push_back({std::move(entry), callback});
    if (m_pour.empty() || m_pourRoutine.IsRunning())
        return;
    if (IsActiveAndEnabled())
        m_pourRoutine = StartRoutine(PourRoutine());
    else
        Engine::Log::Warning(kTag, "The play field is not active: its pour waits until it is.");
}

Engine::Routine PlaygroundManager::PourRoutine()
{
    // The frame that asks for a pour lets in one frame's share at once.
    float seconds = Engine::Time::FixedDeltaTime();
    while (!m_pour.empty())
    {
        // Owed items carry over between frames; a long frame lets in no more than the cap.
        m_pourOwed =
            std::min(m_pourOwed + m_pourRate * seconds, static_cast<float>(std::max(1, m_pourMaxPerFrame)));
        // Only whole items enter and the fraction stays owed: at 90 per second and 60 frames, 1.5
        // owed lets in one, and the next frame's 2.0 lets in two.
        const int count = static_cast<int>(m_pourOwed);
        m_pourOwed -= static_cast<float>(count);
        PourSome(count);
        // Ends in the same frame as the last item instead of waiting for one more.
        if (m_pour.empty())
            break;
        co_await Engine::NextFrame();
        seconds = Engine::Time::DeltaTime();
    }
}

void PlaygroundManager::PourSome(int count)
{
    const auto start = std::chrono::steady_clock::now();
    // Tells ClearAllItems, when called from a spawn callback, that the pour routine is on the
    // stack and must not be stopped there.
    m_insidePour = true;
    int newKinds = 0;
    for (int i = 0; i < count && !m_pour.empty(); ++i)
    {
        // The first prop of a kind loads its mesh: past a few of those the rest wait a frame.
        const Models::Game::ItemClass* itemClass = m_pour.front().Entry.Class.get();
        // Only kinds without a template advance the counter: with a limit of 2, the third such
        // prop ends this frame's share, and it stays at the front of the queue.
        if (itemClass != nullptr && m_templates.count(static_cast<int>(itemClass->Type)) == 0 &&
            ++newKinds > std::max(1, m_pourMaxNewKindsPerFrame))
        {
            // Hands back the share not used, the stopped item included: stopping at i = 2 of 5
            // returns 3. PourRoutine's cap still applies to the sum.
            m_pourOwed += static_cast<float>(count - i);
            break;
        }
        PendingPour next = std::move(m_pour.front());
        // Taken off the queue before the callback runs, since the callback may clear the queue or
        // add to it.
        m_pour.pop_front();
        ItemProp* prop = next.Entry.Class != nullptr ? CreatePropParked(*next.Entry.Class) : nullptr;
        // An entry whose prop cannot be made is dropped without a callback, yet it uses up one of
        // `count`.
        if (prop == nullptr)
            continue;
        prop->Setup(next.Entry.Item);
        prop->Spawn(next.Entry.Position, next.Entry.Seed, next.Entry.SeedIndex);
        // Called last, so the listener receives a prop that is set up and already spawned.
        if (next.OnSpawned && *next.OnSpawned)
            (*next.OnSpawned)(next.Entry.Item, prop);
    }
    m_insidePour = false;
    m_pourMilliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Empties the field and cancels the waiting pour. Templates stay, so the next level reuses the
// meshes already loaded.
void PlaygroundManager::ClearAllItems()
{
    if (m_itemContainer == nullptr)
        return;
    m_pour.clear();
    // Cleared from a pour's own callback, the routine ends by itself once it sees nothing left.
    if (!m_insidePour)
        m_pourRoutine.Stop();
    // Otherwise the next pour would begin with this one's leftover share.
    m_pourOwed = 0.0f;
    m_pourMilliseconds = 0.0;
    GetProps(m_propScratch);
    // Bodies leave the world now, not at the end of the frame: a new level may spawn right away.
    for (ItemProp* prop : m_propScratch)
        prop->Attach(nullptr, prop->GetMeshRenderer());
    m_itemContainer->DestroyChildren();
}

void PlaygroundManager::Respawn(ItemProp* prop)
{
    if (prop == nullptr || m_spawnOrigin == nullptr)
        return;
    const Vector3 origin = m_spawnOrigin->Position();
    // Node and body are moved together, so that the syncing around a physics step finds them in
    // agreement.
    prop->GetNode()->SetPosition(origin);
    if (auto* body = prop->Body())
    {
        body->SetPosition(origin);
        // A sleeping body would otherwise stay hanging at the spawn point.
        body->WakeUp();
    }
}

void PlaygroundManager::GetProps(std::vector<ItemProp*>& out) const
{
    out.clear();
    if (m_itemContainer == nullptr)
        return;
    for (std::size_t i = 0; i < m_itemContainer->ChildCount(); ++i)
    {
        Engine::Node* child = m_itemContainer->Child(i);
        // Destroyed nodes can remain among the children for a while after ClearAllItems; their
        // props must not be synced or counted.
        if (child->IsDestroyed())
            continue;
        if (auto* prop = child->GetComponent<ItemProp>())
            out.push_back(prop);
    }
}

// Fits the box to the part of the screen where items are picked, from m_pickingArea if set, else
// m_pickingScreenRect, else a default band. Call it again whenever that area, the screen size or
// the camera changes. Only the walls, the spawn origin and the tray move; props already inside
// stay where they are.
void PlaygroundManager::ResizeBoxContainer()
{
    if (m_camera == nullptr || m_wallBottom == nullptr)
        return;
    Vector2 screen[4];
    if (m_pickingArea != nullptr)
    {
        Vector3 corners[4]; // lower-left, upper-left, upper-right, lower-right
        m_pickingArea->GetWorldCorners(corners);
        // The interface's world corners serve directly as screen pixels. Both branches must fill
        // the same corner order, as the edges below are picked by index.
        for (int i = 0; i < 4; ++i)
            screen[i] = {corners[i].x, corners[i].y};
    }
    else
    {
        // The default band spans the full width from 20% to 82% of the height: pixels 200 to 820
        // on a screen 1000 high.
        const Engine::Rect r = m_pickingScreenRect.value_or(
            Engine::Rect{0.0f, Engine::Screen::Height() * 0.2f, static_cast<float>(Engine::Screen::Width()),
                         Engine::Screen::Height() * 0.62f});
        screen[0] = {r.x, r.y};
        screen[1] = {r.x, r.yMax()};
        screen[2] = {r.xMax(), r.yMax()};
        screen[3] = {r.xMax(), r.y};
    }

    // Each corner's ray through the camera onto the floor's plane; a miss stays at the origin.
    const Vector3 planePoint = m_wallBottom->Position();
    Vector3 p[4];
    for (int i = 0; i < 4; ++i)
    {
        const Engine::Ray ray = m_camera->ScreenPointToRay(screen[i]);
        float distance = 0.0f;
        p[i] = ray.IntersectPlane({0, 1, 0}, planePoint, distance) ? ray.GetPoint(distance) : Vector3{};
    }
    // Seen at a slant, the four points need not form a rectangle: the width is that of the lower
    // edge, the depth that of the left one.
    const float width = (p[3] - p[0]).Magnitude();
    const float depth = (p[1] - p[0]).Magnitude();
    const Vector3 c = (p[0] + p[1] + p[2] + p[3]) * 0.25f;

    // An axis left empty keeps its value, so wall height and thickness survive each fit.
    auto setScale = [](Engine::Node* n, std::optional<float> x, std::optional<float> z)
    {
        Vector3 s = n->LocalScale();
        if (x)
            s.x = *x;
        if (z)
            s.z = *z;
        n->SetLocalScale(s);
    };
    setScale(m_wallBottom, width, depth);
    setScale(m_wallTop, width, depth);
    setScale(m_wallLeft, std::nullopt, depth + 2.0f * m_wallLeft->LocalScale().x);
    setScale(m_wallRight, std::nullopt, depth + 2.0f * m_wallRight->LocalScale().x);
    setScale(m_wallForeground, width + 2.0f * m_wallForeground->LocalScale().z, std::nullopt);
    setScale(m_wallBackground, width + 2.0f * m_wallBackground->LocalScale().z, std::nullopt);

    // Walls go on the outer side of each edge, whichever way the camera looks at the box.
    const float outX = SignOr(p[0].x - p[3].x, -1.0f); // from the right edge towards the left one
    // With the camera set up in Create the near edge has the larger z, so this is 1 and the
    // background wall goes to the +z side.
    const float outZ = SignOr(p[0].z - p[1].z, -1.0f); // from the far edge towards the near one
    auto place = [](Engine::Node* n, float x, float z) { n->SetPosition({x, n->Position().y, z}); };
    place(m_wallBottom, c.x, c.z);
    place(m_wallTop, c.x, c.z);
    // The side walls keep the third-of-thickness offset from Create; the end walls below use half,
    // which puts their inner faces on the edges.
    place(m_wallLeft, p[0].x + outX * m_wallLeft->LocalScale().x / 3.0f, c.z);
    place(m_wallRight, p[3].x - outX * m_wallRight->LocalScale().x / 3.0f, c.z);
    place(m_wallBackground, c.x, p[0].z + outZ * 0.5f * m_wallBackground->LocalScale().z);
    place(m_wallForeground, c.x, p[1].z - outZ * 0.5f * m_wallBackground->LocalScale().z);
    // The camera looks down at a slant, so the floor's middle shows above the middle of the area and
    // a pile dropped there leaves the near end bare: drop it under the area's middle instead,
    // keeping the spawn area inside the walls.
    Vector2 middle{};
    for (const Vector2& corner : screen)
        middle = middle + corner * 0.25f;
    // The box's centre remains the spawn point if the middle ray misses the floor.
    Vector3 spawn = c;
    float distance = 0.0f;
    const Engine::Ray middleRay = m_camera->ScreenPointToRay(middle);
    if (middleRay.IntersectPlane({0, 1, 0}, planePoint, distance))
    {
        const Vector3 q = middleRay.GetPoint(distance);
        // The spawn area may shift by the room it leaves: a ratio of 0.8 in a width of 8 allows
        // 0.8 either way, where its edge just touches the wall line. A ratio of 1 or more leaves
        // no room and keeps it centred.
        const float slackX = std::max(0.0f, 0.5f - m_spawnAreaRatio * 0.5f) * width;
        const float slackZ = std::max(0.0f, 0.5f - m_spawnAreaRatio * 0.5f) * depth;
        spawn.x = std::clamp(q.x, c.x - slackX, c.x + slackX);
        spawn.z = std::clamp(q.z, c.z - slackZ, c.z + slackZ);
    }
    place(m_spawnOrigin, spawn.x, spawn.z);
    // Must come last: the bodies and the tray are built from the node positions and scales set
    // above.
    RebuildWallBodies();
}

// The wall bodies are not synced with their nodes, so any change to a wall node needs this call.
// Does nothing before Awake has made the world.
void PlaygroundManager::RebuildWallBodies()
{
    if (!m_world)
        return;
    // The old bodies go first, so that old and new walls never stand in the world together.
    m_wallBodies.clear();
    for (Engine::Node* wall :
         {m_wallBottom, m_wallTop, m_wallLeft, m_wallRight, m_wallBackground, m_wallForeground})
    {
        if (wall == nullptr)
            continue;
        Engine::Physics::RigidBodyDesc desc;
        // The nodes are scaled unit cubes, so half the world scale gives the half extents.
        desc.Shape = Collider::Box(wall->LossyScale() * 0.5f);
        desc.Mass = 0.0f;
        desc.Position = wall->Position();
        desc.Rotation = wall->Rotation();
        desc.Layer = CT_WALL_LAYER;
        desc.Mask = 1u << CT_ITEM_LAYER;
        desc.Friction = 0.6f;
        m_wallBodies.push_back(m_world->CreateBody(desc));
    }

    // The visible tray follows the floor and the inner faces of the side walls.
    if (m_ground == nullptr || m_ground->ChildCount() < 5)
        return;
    const Vector3 floorTop = m_wallBottom->Position() + Vector3{0, m_wallBottom->LossyScale().y * 0.5f, 0};
    const float w = BoxWidth(), d = BoxDepth();
    // The parent moves before its children, whose world positions are set afterwards and would
    // otherwise be carried along.
    m_ground->SetPosition(floorTop);
    Engine::Node* floor = m_ground->Child(0);
    // The slab is 0.3 thick, so its top is level with the surface the items land on.
    floor->SetPosition(floorTop - Vector3{0, 0.15f, 0});
    floor->SetLocalScale({w + 2 * kRimThickness, 0.3f, d + 2 * kRimThickness});
    const float rimY = floorTop.y + kRimHeight * 0.5f;
    const float left = m_wallLeft->Position().x, right = m_wallRight->Position().x;
    const float back = m_wallBackground->Position().z, front = m_wallForeground->Position().z;
    // The face towards the opposite wall, whichever side has the larger x. In the default box the
    // left wall's centre of -4.333 gives -3.833.
    const float innerLeft = left + SignOr(right - left, 1.0f) * m_wallLeft->LossyScale().x * 0.5f;
    const float innerRight = right - SignOr(right - left, 1.0f) * m_wallRight->LossyScale().x * 0.5f;
    const float innerBack = back + SignOr(front - back, 1.0f) * m_wallBackground->LossyScale().z * 0.5f;
    const float innerFront = front - SignOr(front - back, 1.0f) * m_wallForeground->LossyScale().z * 0.5f;
    const float cx = (innerLeft + innerRight) * 0.5f, cz = (innerBack + innerFront) * 0.5f;
    // Reaches over both neighbouring rims, which closes the tray's corners.
    const float spanX = std::fabs(innerRight - innerLeft) + 2 * kRimThickness;
    const float spanZ = std::fabs(innerFront - innerBack) + 2 * kRimThickness;
    auto rim = [&](std::size_t index, Vector3 position, Vector3 scale)
    {
        Engine::Node* n = m_ground->Child(index);
        n->SetPosition(position);
        n->SetLocalScale(scale);
    };
    // Each rim stands just outside an inner face: at -3.833 its centre goes to -3.958, so items
    // resting against the collider appear to touch the rim.
    rim(1, {innerLeft - SignOr(right - left, 1.0f) * kRimThickness * 0.5f, rimY, cz},
        {kRimThickness, kRimHeight, spanZ});
    rim(2, {innerRight + SignOr(right - left, 1.0f) * kRimThickness * 0.5f, rimY, cz},
        {kRimThickness, kRimHeight, spanZ});
    rim(3, {cx, rimY, innerBack - SignOr(front - back, 1.0f) * kRimThickness * 0.5f},
        {spanX, kRimHeight, kRimThickness});
    rim(4, {cx, rimY, innerFront + SignOr(front - back, 1.0f) * kRimThickness * 0.5f},
        {spanX, kRimHeight, kRimThickness});
}

// `distance` is the depth passed along with the pixel. Without a camera this returns the origin.
Vector3 PlaygroundManager::ScreenToWorld(Vector2 screen, float distance) const
{
    if (m_camera == nullptr)
        return {};
    return m_camera->ScreenToWorldPoint({screen.x, screen.y, distance});
}

Vector2 PlaygroundManager::WorldToScreen(Vector3 world) const
{
    if (m_camera == nullptr)
        return {};
    const Vector3 s = m_camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// Advances by elapsed time, where FixedStep runs exactly one step of the length given. Drive the
// world through one of the two, or the same time is simulated twice.
void PlaygroundManager::StepPhysics(float deltaTime)
{
    if (!m_world)
        return;
    GetProps(m_propScratch);
    // All props sync before the world moves, so every body starts the step from its prop's current
    // state.
    for (ItemProp* prop : m_propScratch)
        prop->SyncBeforePhysics();
    // No step was run, so there is nothing to bring back to the props.
    if (m_world->Advance(deltaTime) == 0)
        return;
    for (ItemProp* prop : m_propScratch)
        prop->SyncAfterPhysics();
}

void PlaygroundManager::FixedStep(float deltaTime)
{
    if (!m_world)
        return;
    GetProps(m_propScratch);
    for (ItemProp* prop : m_propScratch)
        prop->SyncBeforePhysics();
    m_world->FixedStep(deltaTime);
    for (ItemProp* prop : m_propScratch)
        prop->SyncAfterPhysics();
}

} // namespace SW::Controllers::Game
