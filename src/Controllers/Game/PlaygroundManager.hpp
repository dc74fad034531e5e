#pragma once

// The play field: a physical box on the game screen into which a level's items tumble, its camera
// and light, the item props, picking and the return of items knocked out of the box.
//
//   PlaygroundManager* field = PlaygroundManager::Create(sceneRoot, &resources); // once per scene
//   field->SetPickingArea(pickingAreaRect);  // the HUD rectangle the box must fit on screen
//   auto token = PlaygroundManager::OnPickingDetectorUpdated.Subscribe(...);   // in OnEnable
//   field->ResizeBoxContainer();             // at the start event, before spawning
//   ItemProp* prop = field->CreateProp(*itemClass); prop->Setup(item); prop->Spawn(...);
//   field->Pour(entries, onSpawned);         // or a level's items a few per frame (the game view)
//   field->StartForGame();                   // picking and safety detection on
//   field->StopForGame(); field->ClearAllItems();
//
// While enabled the field's physics world is stepped by the running App in its fixed-step phase
// (after routines and tweens, before late update and drawing). The picking area must not be a hit-testable
// widget itself: picks are refused while the press began over one.
//
// Positions in the heads-up display: the interface is drawn in screen pixels over the 3D scene, so
// a prop sent "into the HUD" goes to ScreenToWorld(screenPoint), a point on a plane
// CT_HUD_PLANE_DISTANCE in front of the camera: it is drawn under the canvas, so HUD art behind
// such props must leave their place see-through.

#include "Controllers/Game/PickingDetector.hpp"
#include "Engine/App/IFixedStepper.hpp"
#include "Engine/Core/Event.hpp"
#include "Engine/Core/Math.hpp"
#include "Engine/Core/Routine.hpp"
#include "Engine/Scene/Component.hpp"
#include "Models/Game/Item.hpp"
#include "Models/Game/ItemClass.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine
{
class Camera;
class Light;
class Node;
class NodeTemplate;
namespace Physics
{
class Collider;
class PhysicsWorld;
class RigidBody;
} // namespace Physics
namespace Resources
{
class ResourceCache;
}
namespace UI
{
class RectTransform;
}
} // namespace Engine

namespace SW::Controllers::Game
{

class ItemProp;

class PlaygroundManager : public Engine::Component, public Engine::IFixedStepper
{
public:
    static constexpr int CT_WALL_LAYER = 0;
    static constexpr int CT_ITEM_LAYER = 1;
    static constexpr float CT_HUD_PLANE_DISTANCE = 18.0f;
    // A tutorial grid keeps three columns, a row per tuple, while rows stay this far apart.
    static constexpr int CT_TUTORIAL_GRID_COLUMNS = 3;
    static constexpr float CT_TUTORIAL_GRID_CELL = 1.3f;

    // Tuning.
    float m_spawnAreaRatio = 0.7f;
    float m_safetyRadius = 20.0f;
    // A pour lets this many items in per second of play, never more than the cap in one frame, and
    // props of at most this many kinds not made before (the first of a kind loads its mesh).
    float m_pourRate = 1000.0f;
    int m_pourMaxPerFrame = 24;
    int m_pourMaxNewKindsPerFrame = 4;
    // Preparing props ahead takes at most this much CPU time in a frame (at least one kind a frame
    // while there is work), and waits while more bodies than this move: those frames are full.
    float m_prepareBudgetMs = 1.0f;
    int m_prepareMaxAwakeBodies = 30;

    // One item of a pour: the prop it becomes and where and how it is thrown in (ItemProp::Spawn).
    struct PourEntry
    {
        std::shared_ptr<const Models::Game::ItemClass> Class;
        Models::Game::ItemPtr Item;
        Engine::Vector3 Position;
        std::int32_t Seed = 0;
        std::int32_t SeedIndex = 0;
    };
    using PourCallback = std::function<void(const Models::Game::ItemPtr&, ItemProp*)>;

    // The scene's field (null when none is enabled).
    static PlaygroundManager* Instance() { return s_instance; }

    // Re-raises every pick of the detector while the manager is enabled.
    static inline Engine::Event<PickingDetector::State, ItemProp*> OnPickingDetectorUpdated;

    // Builds the field under `parent` (the active scene's root when null): camera (tagged
    // "MainCamera"), light, ground, the six walls, spawn and tutorial origins, item container and
    // picking detector. Meshes are loaded through `resources` (none: props get no mesh).
    static PlaygroundManager* Create(Engine::Node* parent, Engine::Resources::ResourceCache* resources);

    void StartForGame();
    void StopForGame();
    void ToggleSafetyDetection(bool enable);
    bool IsSafetyDetectionOn() const { return m_safetyDetection; }

    // Without a seed one is drawn from the shared generator; `constrainX` replaces the drawn x.
    Engine::Vector3 GetRandomSpawnPosition(std::optional<std::int32_t> seed = std::nullopt,
                                           std::optional<float> constrainX = std::nullopt) const;
    Engine::Vector3 GetTutorialGridSpawnPosition(int col, int row, int totalCols, int totalRows,
                                                 float yOffset) const;
    // Columns and rows of a tutorial grid of `count` items that fits the box: three columns while
    // their rows keep items apart, else columns and rows from the box's proportions.
    std::pair<int, int> GetTutorialGridSize(int count) const;
    Engine::Vector3 GetForegroundBorderRandomPosition(float ratio) const;
    Engine::Vector3 GetBackgroundBorderRandomPosition(float ratio) const;

    // A new prop of the class under the item container (null, with a warning, when the class has
    // no mesh path).
    ItemProp* CreateProp(const Models::Game::ItemClass& itemClass);
    // Whether CreateProp can make a prop of the class (false logs the same warning).
    bool CanCreateProp(const Models::Game::ItemClass& itemClass) const;
    // The first prop of a kind loads its mesh and texture and makes its collider; a kind prepared
    // ahead (before its level starts, see NextLevelPreloader) costs its pour nothing of that. False
    // when the class has no prop.
    bool PrepareProp(const Models::Game::ItemClass& itemClass);
    bool IsPropPrepared(Models::Game::ItemType type) const;
    std::size_t PreparedPropCount() const { return m_templates.size(); }
    // Prepares the props of `kinds` over the next frames, in order, within m_prepareBudgetMs a frame
    // and only while the field neither pours nor has more than m_prepareMaxAwakeBodies moving; the
    // kinds prepared before and not among them are freed once no prop shows them. Replaces the
    // kinds of an earlier call.
    void PreparePropsAhead(const std::vector<Models::Game::ItemType>& kinds);
    bool IsPreparingAhead() const { return !m_prepareQueue.empty(); }
    // Kinds prepared ahead, and the longest a frame spent on it (ms), since the field was made.
    int PreparedAheadCount() const { return m_preparedAhead; }
    double LongestPrepareMilliseconds() const { return m_longestPrepare; }
    // Frees the meshes and textures of the prepared kinds neither in `keep` nor shown by a prop that
    // still exists; returns how many kinds it freed.
    std::size_t ReleasePreparedPropsExcept(const std::set<Models::Game::ItemType>& keep);
    // Pours items into the box: each entry becomes a prop (created, set up with its item, spawned)
    // in order, a few per frame at m_pourRate, the first ones at once; `onSpawned` hears of each. A
    // whole level spawned in one frame stalls it, and bodies thrown in together all overlap. A pour
    // started while one runs goes after it; ClearAllItems drops what has not entered yet.
    void Pour(std::vector<PourEntry> entries, PourCallback onSpawned);
    bool IsPouring() const { return !m_pour.empty(); }
    // CPU time spent making and spawning the props of the pours since the last ClearAllItems, over
    // all their frames, in milliseconds.
    double PourMilliseconds() const { return m_pourMilliseconds; }
    void ClearAllItems();
    // Back to the spawn origin, keeping its velocities.
    void Respawn(ItemProp* prop);
    // Fits the box to the picking area (no area: the box keeps its size).
    void ResizeBoxContainer();

    Engine::Vector3 BoxBottomCenter() const;
    // Inner footprint: width (x) and depth (z) of the box.
    float BoxWidth() const;
    float BoxDepth() const;

    void SetPickingArea(Engine::UI::RectTransform* pickingArea) { m_pickingArea = pickingArea; }
    // The area in screen pixels, used when no rectangle is set (tools, tests).
    void SetPickingScreenRect(std::optional<Engine::Rect> screenRect) { m_pickingScreenRect = screenRect; }

    PickingDetector* Detector() const { return m_pickingDetector; }
    Engine::Camera* GetCamera() const { return m_camera; }
    Engine::Light* GetLight() const { return m_light; }
    Engine::Physics::PhysicsWorld& World() const { return *m_world; }
    Engine::Node* ItemContainer() const { return m_itemContainer; }
    Engine::Node* SpawnOrigin() const { return m_spawnOrigin; }
    // Props under the item container, in creation order.
    void GetProps(std::vector<ItemProp*>& out) const;

    // HUD helpers: the point CT_HUD_PLANE_DISTANCE in front of the camera under a screen pixel, and
    // the screen pixel of a world point.
    Engine::Vector3 ScreenToWorld(Engine::Vector2 screen, float distance = CT_HUD_PLANE_DISTANCE) const;
    Engine::Vector2 WorldToScreen(Engine::Vector3 world) const;

    // One physics step and pose sync outside the frame loop (tools, benchmarks).
    void StepPhysics(float deltaTime);
    // One fixed step of the world with the props' poses synced around it (the App's physics phase).
    void FixedStep(float deltaTime) override;

    ~PlaygroundManager() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct PropTemplate;
    Engine::Routine SafetyDetectionRoutine();
    Engine::Routine PourRoutine();
    Engine::Routine PrepareRoutine();
    // Creates and spawns up to `count` entries of the pour; the props' bodies enter the world at
    // the spawn pose.
    void PourSome(int count);
    ItemProp* CreatePropParked(const Models::Game::ItemClass& itemClass);
    const std::shared_ptr<PropTemplate>& TemplateFor(const Models::Game::ItemClass& itemClass);
    void RebuildWallBodies();

    static inline PlaygroundManager* s_instance = nullptr;

    Engine::Node* m_ground = nullptr;
    Engine::Node* m_spawnOrigin = nullptr;
    Engine::Node* m_tutorialGridOrigin = nullptr;
    Engine::Node* m_itemContainer = nullptr;
    Engine::Node* m_wallLeft = nullptr;
    Engine::Node* m_wallRight = nullptr;
    Engine::Node* m_wallTop = nullptr;
    Engine::Node* m_wallBottom = nullptr;
    Engine::Node* m_wallForeground = nullptr;
    Engine::Node* m_wallBackground = nullptr;
    Engine::UI::RectTransform* m_pickingArea = nullptr;
    std::optional<Engine::Rect> m_pickingScreenRect;
    PickingDetector* m_pickingDetector = nullptr;
    Engine::Camera* m_camera = nullptr;
    Engine::Light* m_light = nullptr;
    Engine::Resources::ResourceCache* m_resources = nullptr;

    std::unique_ptr<Engine::Physics::PhysicsWorld> m_world;
    std::vector<std::shared_ptr<Engine::Physics::RigidBody>> m_wallBodies;
    // Shared with the props made from them: a template in use outlives its release.
    std::unordered_map<int, std::shared_ptr<PropTemplate>> m_templates;
    bool m_safetyDetection = false;
    Engine::RoutineHandle m_safetyRoutine;
    struct PendingPour
    {
        PourEntry Entry;
        std::shared_ptr<PourCallback> OnSpawned;
    };
    std::deque<PendingPour> m_pour;
    std::deque<std::shared_ptr<const Models::Game::ItemClass>> m_prepareQueue;
    Engine::RoutineHandle m_prepareRoutine;
    int m_preparedAhead = 0;
    double m_longestPrepare = 0.0;
    Engine::RoutineHandle m_pourRoutine;
    float m_pourOwed = 0.0f;
    bool m_insidePour = false;
    double m_pourMilliseconds = 0.0;
    Engine::EventToken m_detectorToken;
    Engine::EventToken m_stepperToken;
    std::vector<ItemProp*> m_propScratch;
};

} // namespace SW::Controllers::Game
