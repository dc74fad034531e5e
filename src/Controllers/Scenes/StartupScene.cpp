/*
 * Builds the node trees of the start-up and main scenes in code and hands both builders to the
 * scene manager, which runs them when a scene is loaded. The start-up build creates the
 * controller's node first, then the lasting services, then the canvas with background, title,
 * loader and popup. The controller component comes last, because it is given the loader and popup
 * made before it. Both scenes receive their own copy of the service hooks.
 */
#include "Controllers/Scenes/StartupScene.hpp"

#include "Controllers/Scenes/MainSceneController.hpp"
#include "Controllers/Scenes/StartupSceneController.hpp"
#include "Controllers/Views/PrivacyPopup.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/Scene.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Framework/FX/HapticManager.hpp"
#include "Framework/Shared/Spinner.hpp"
#include "Framework/Sound/SoundManager.hpp"
#include "Localize/TextStaticLocalizer.hpp"
#include "UI/HudResources.hpp"
#include "UI/UIBuilder.hpp"

#include <cmath>
#include <numbers>

namespace SW::Controllers::Scenes
{
using Engine::Color;
using Engine::Node;
using Engine::Vector2;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

namespace
{
constexpr Color CT_SKY{0.36f, 0.49f, 0.95f, 1.0f};
constexpr Color CT_SKY_DEEP{0.27f, 0.33f, 0.83f, 1.0f};
// Kept faint because glow discs overlap: where two of them lie on each other the white adds up to
// about 0.17 (1 - 0.91 * 0.91).
constexpr Color CT_GLOW{1.0f, 1.0f, 1.0f, 0.09f};
constexpr Color CT_TITLE_SHADOW{0.10f, 0.08f, 0.35f, 0.45f};

// Items tumbling around the title: picture, centre on the 1080-wide reference, size, tilt.
struct Tumbler
{
    const char* Picture;
    Vector2 Position;
    float Size;
    float Tilt;
};
constexpr Tumbler CT_TUMBLERS[] = {
    {"items/icons/Donut", {-330, 640}, 230, -18},       {"items/icons/BeachBall", {-20, 800}, 150, 25},
    {"items/icons/Apple", {330, 680}, 200, 14},         {"items/icons/Duck", {-350, 0}, 210, 10},
    {"items/icons/Cupcake_Pink", {360, 20}, 220, -12},  {"items/icons/Croissant", {40, -130}, 170, -28},
    {"items/icons/Cookie_Star", {-250, -300}, 140, 32}, {"items/icons/Dice", {320, -320}, 150, -8},
};

void Localize(Engine::UI::Text* label, const char* key)
{
    // The localizer sits on the label's own node. Labels are created with an empty text and hold
    // just the key, so they stay blank until the localizer is told to sync.
    auto* localizer = label->GetNode()->AddComponent<Keel::Localize::TextStaticLocalizer>();
    localizer->stringKey = key;
    // Nothing is resolved before start-up has settled the game's language.
    localizer->syncOnEnable = false;
}

void BuildBackground(Node* canvas)
{
    Node* background = UIBuilder::Cover(canvas, "Background", -200, -200, -200, -200);
    UIBuilder::Panel(background, CT_SKY);
    // Deeper towards the bottom: bands of the deep colour, each a little more opaque.
    constexpr int CT_BANDS = 24;
    for (int i = 0; i < CT_BANDS; ++i)
    {
        // All bands start at the bottom edge and differ in height: band 0 reaches 0.7 of the
        // background, band 12 reaches 0.35 and band 23 about 0.03. The lower a point lies, the
        // more bands cover it.
        const float top = 0.7f * (1.0f - static_cast<float>(i) / CT_BANDS);
        Node* band = UIBuilder::Anchored(background, "Band", {0, 0}, {1, top}, {0, 0}, {0, 0}, {0.5f, 0});
        // Each band has the same opacity, 1.6 / 24 or about 0.067; the gradient comes from their
        // overlap. At the very bottom all 24 add up to roughly 0.81, so the sky colour still shows
        // through a little.
        UIBuilder::Panel(band, Color{CT_SKY_DEEP.r, CT_SKY_DEEP.g, CT_SKY_DEEP.b, 1.0f / CT_BANDS * 1.6f})
            ->RaycastTarget = false;
    }
    // Soft light behind the title and at the bottom.
    const struct
    {
        // The first two glows share the anchor of the title, so the smaller disc brightens the
        // middle of the larger one. A glow placed elsewhere needs just its own anchor, as it is
        // used for both corners and the offset is zero.
        Vector2 Anchor;
        float Size;
    } glows[] = {{{0.5f, 0.62f}, 1100}, {{0.5f, 0.62f}, 760}, {{0.15f, 0.1f}, 700}, {{0.95f, 0.25f}, 520}};
    for (const auto& glow : glows)
    {
        Node* node =
            UIBuilder::Anchored(background, "Glow", glow.Anchor, glow.Anchor, {0, 0}, {glow.Size, glow.Size});
        // A radius of half the side rounds the square into a disc, for example 550 for the 1100
        // glow.
        UIBuilder::Panel(node, CT_GLOW, static_cast<int>(glow.Size / 2))->RaycastTarget = false;
    }
    // A fixed 1080 by 1920 area in the middle of the canvas; tumbler positions count from its
    // centre with y upwards. The beach ball at y 800 with size 150 reaches 875, inside the half
    // height of 960.
    Node* items = UIBuilder::Anchored(canvas, "Tumblers", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    for (const Tumbler& tumbler : CT_TUMBLERS)
    {
        Engine::UI::Sprite sprite;
        // Without pictures (no renderer) the background stays plain.
        if (!SW::UI::HudResources::TryGetSprite(tumbler.Picture, sprite))
            continue;
        Node* node = UIBuilder::Anchored(items, "Tumbler", {0.5f, 0.5f}, {0.5f, 0.5f}, tumbler.Position,
                                         {tumbler.Size, tumbler.Size});
        // The tilt is in degrees about the z axis, so the picture turns within the screen plane.
        node->SetLocalEulerAngles({0, 0, tumbler.Tilt});
        auto* image = node->AddComponent<Engine::UI::Image>();
        image->SetSprite(sprite);
        // The box is square, so a picture with other proportions is fitted into it instead of
        // being stretched.
        image->PreserveAspect = true;
        // The pictures are decoration and must not catch touches meant for the interface.
        image->RaycastTarget = false;
    }
}

void BuildTitle(Node* canvas)
{
    Node* title = UIBuilder::Anchored(canvas, "Title", {0.5f, 0.62f}, {0.5f, 0.62f}, {0, 0}, {1000, 300});
    // Stretched over the whole title and shifted 8 right and 12 down. It is created before the
    // bright label so that the label lies over it.
    Node* shadow = UIBuilder::Anchored(title, "Shadow", {0, 0}, {1, 1}, {8, -12}, {0, 0});
    Localize(UIBuilder::LabelChild(shadow, "Label", "", 210, CT_TITLE_SHADOW), "app.title");
    // Shadow and face share one key and font size; if either differed between them, the shadow
    // would no longer match the letters.
    Localize(UIBuilder::LabelChild(title, "Label", "", 210, UISkin::OnColor), "app.title");
}

// Eight dots round a circle, fading along it; the whole ring turns.
Norva::Features::Shared::Spinner* BuildLoader(Node* canvas)
{
    Node* loader = UIBuilder::Anchored(canvas, "Loader", {0.5f, 0.18f}, {0.5f, 0.18f}, {0, 0}, {180, 180});
    Node* ring = UIBuilder::Cover(loader, "Ring");
    constexpr int CT_DOTS = 8;
    for (int i = 0; i < CT_DOTS; ++i)
    {
        // Clockwise from the top, so the brightest dot leads a clockwise turn.
        const float angle = std::numbers::pi_v<float> / 2 - 2 * std::numbers::pi_v<float> * i / CT_DOTS;
        // Dot 0 has an angle of 90 degrees and lands at (0, 70), the top; dot 2 has 0 degrees and
        // lands at (70, 0), the right.
        Node* dot = UIBuilder::Anchored(ring, "Dot", {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {70 * std::cos(angle), 70 * std::sin(angle)}, {38, 38});
        // Falls in steps of 0.1 from 1.0 for the first dot to 0.3 for the eighth, so even the last
        // dot stays visible.
        const float alpha = 1.0f - 0.8f * static_cast<float>(i) / CT_DOTS;
        UIBuilder::Panel(dot, Color{1, 1, 1, alpha}, 19)->RaycastTarget = false;
    }
    auto* spinner = loader->AddComponent<Norva::Features::Shared::Spinner>();
    // The spinner lives on the outer node and turns the inner ring, which keeps the loader's own
    // placement untouched.
    spinner->m_rotatingPart = ring;
    spinner->m_frequency = 0.8f;
    // Hidden until StartupSceneController::Start toggles the spinner on.
    loader->SetActive(false);
    return spinner;
}
} // namespace

void StartupScene::Register(Engine::Resources::ResourceCache* resources, const ServiceHooks& hooks,
                            MainSceneBuilt onMainBuilt)
{
    // The hooks are captured by value, so they must be set before Register: later changes to the
    // caller's object do not reach the scenes.
    Engine::SceneManager::RegisterScene(CT_SCENE_NAME,
                                        [hooks](Engine::Scene& scene) { (void)Build(scene, hooks); });
    // The resource cache is captured as a plain pointer and used at each build of the main scene,
    // so it must outlive the registration.
    Engine::SceneManager::RegisterScene(StartupSceneController::CT_MAIN_SCENE,
                                        [resources, hooks, onMainBuilt](Engine::Scene& scene)
                                        {
                                            const GameScene::Refs refs = BuildMain(scene, resources, hooks);
                                            if (onMainBuilt)
                                                onMainBuilt(refs);
                                        });
}

StartupSceneController* StartupScene::Build(Engine::Scene& scene, const ServiceHooks& hooks)
{
    // First in the scene, so that it settles the language before any label asks for a text.
    Node* controllerNode = scene.CreateNode("StartupSceneController");

    // Sound and haptics stay for every later scene.
    Node* services = scene.CreateNode("Services");
    // The node stays inactive while the managers are added and configured, so their settings are
    // in place before it is switched on below.
    services->SetActive(false);
    // A manager kept from an earlier load is reused, since a second one would compete for the same
    // instance. If both already exist, this node simply stays without components.
    if (Norva::Sound::SoundManager::Instance() == nullptr)
    {
        auto* sounds = services->AddComponent<Norva::Sound::SoundManager>();
        sounds->m_persistAcrossScene = true;
        sounds->Build();
    }
    if (Norva::FX::HapticManager::Instance() == nullptr)
        services->AddComponent<Norva::FX::HapticManager>()->m_persistAcrossScene = true;
    services->SetActive(true);

    Node* canvasNode = scene.CreateNode("Canvas");
    canvasNode->AddComponent<Engine::UI::Canvas>();
    // Zero scales by width alone: the 1080-wide layout fits across any screen, and taller screens
    // gain height.
    canvasNode->AddComponent<Engine::UI::CanvasScaler>()->MatchWidthOrHeight = 0.0f;
    BuildBackground(canvasNode);
    BuildTitle(canvasNode);
    Norva::Features::Shared::Spinner* loader = BuildLoader(canvasNode);
    // The popup gets its own layer, created after the background, title and loader so that it
    // covers them.
    Node* views = UIBuilder::Cover(canvasNode, "Views");
    Views::PrivacyPopup* popup = Views::PrivacyPopup::Build(views);

    // These fields must be filled before the controller's Start runs, which reads the loader at
    // once and starts the sequences that use the popup and hooks.
    auto* controller = controllerNode->AddComponent<StartupSceneController>();
    controller->m_loader = loader;
    controller->m_privacyPopup = popup;
    controller->m_hooks = hooks;
    return controller;
}

GameScene::Refs StartupScene::BuildMain(Engine::Scene& scene, Engine::Resources::ResourceCache* resources,
                                        const ServiceHooks& hooks)
{
    // The parts are collected before the controller's node is created, so the result describes
    // what GameScene built.
    const GameScene::Refs refs = GameScene::Build(scene, resources);
    scene.CreateNode("MainSceneController")->AddComponent<MainSceneController>()->m_hooks = hooks;
    return refs;
}

} // namespace SW::Controllers::Scenes
