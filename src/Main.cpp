// The tumble program: options, the platform (window or headless), the frame loop, and the entries it
// can run. Each entry ("engine" demo now; widgets, items and the game later) builds its scene into a
// running App and the shared services below; the loop, screenshots and --bench are the same for all.
#include "Controllers/Game/PlayfieldDemo.hpp"
#include "Controllers/Views/GameShell.hpp"
#include "Engine/App/App.hpp"
#include "Engine/App/FrameStats.hpp"
#include "Engine/App/ProgramEntry.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/App/TerminationSignals.hpp"
#include "Engine/Audio/AudioDevice.hpp"
#include "Engine/Audio/AudioSource.hpp"
#include "Engine/Core/CommandLine.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Physics/PileScene.hpp"
#include "Engine/Platform/DataFolder.hpp"
#include "Engine/Platform/Display.hpp"
#include "Engine/Platform/SdlWindow.hpp"
#include "Engine/Render/GlRenderer.hpp"
#include "Engine/Render/MeshBuilder.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Render/ParticleEmitter.hpp"
#include "Engine/Render/UiParticleEmitter.hpp"
#include "Engine/Resources/Image.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/Camera.hpp"
#include "Engine/Scene/Light.hpp"
#include "Engine/Scene/MeshRenderer.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/EventSystem.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectMask.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Engine/UI/Text.hpp"
#include "Engine/UI/UiTweens.hpp"
#include "Framework/Demo/WidgetsDemo.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <vector>

using namespace Engine;

namespace
{

constexpr std::string_view kTag = "[Tumble]";

// ------------------------------------------------------------------------------------------------
// Options

struct Options
{
    bool Headless = false;
    bool Gles = false;
    int Width = 540;
    int Height = 1170;
    // Empty means no limit. With both Frames and Seconds set, the one reached first ends the run.
    std::optional<long> Frames;
    std::optional<double> Seconds;
    std::string ScreenshotPath;
    double ScreenshotAt = 0.0;
    std::string DataDir;
    std::string Demo;
    bool Bench = false;
    bool Stats = false;
    Platform::SafeAreaInsets SafeArea;
    struct Tap
    {
        Vector2 Position; // pixels from the top-left corner, as screenshots are read
        // Seconds on unscaled time, counted from the end of the scene's building in
        // DemoEntry::Init.
        double At = 0.0;
    };
    std::vector<Tap> Taps;
};

// Items outlined by a tap so far (reported by --stats).
int g_picks = 0;

// Builds the option table. The handlers write straight into `o`, which must therefore outlive the
// parse; each returns an empty string when it accepts its value and the error text when it refuses
// it.
CommandLine Declare(Options& o)
{
    CommandLine cli("usage: tumble --demo NAME [options]", 25);
    // Makes the handler for an option that takes seconds: it refuses text that is no number and
    // negative values, then hands the number to `store`. Both captures are copies because the
    // handler is called after this function's arguments are gone.
    auto seconds = [](std::string name, auto store)
    {
        return [name, store](const std::string& v) -> std::string
        {
            double value = 0;
            if (!Engine::CommandLine::TryParseNumber(std::string_view(v), value) || value < 0)
                return name + " wants a number of seconds";
            store(value);
            return "";
        };
    };
    cli.Value("--demo", "NAME", "the demo to run (engine, items, widgets, field)",
              [&o](const std::string& v)
              {
                  o.Demo = v;
                  return std::string();
              });
    cli.Flag("--headless", "no window; a virtual clock that runs as fast as it can",
             [&o] { o.Headless = true; });
    cli.Flag("--gles", "draw through OpenGL ES 3.0, as a phone does", [&o] { o.Gles = true; });
    cli.Value("--size", "WxH", "screen size in pixels (default 540x1170)",
              [&o](const std::string& v) -> std::string
              {
                  return Platform::Display::TryParseSize(v, o.Width, o.Height)
                             ? ""
                             : "--size wants WxH, such as 540x1170";
              });
    cli.Value("--frames", "N", "stop after N frames",
              [&o](const std::string& v) -> std::string
              {
                  long frames = 0;
                  if (!Engine::CommandLine::TryParseNumber(std::string_view(v), frames) || frames < 1)
                      return "--frames wants a positive whole number";
                  o.Frames = frames;
                  return "";
              });
    cli.Value("--seconds", "S", "stop after S seconds",
              seconds("--seconds", [&o](double s) { o.Seconds = s; }));
    cli.Value("--screenshot", "PATH", "write a PNG of the frame at --at seconds and go on",
              [&o](const std::string& v)
              {
                  o.ScreenshotPath = v;
                  return std::string();
              });
    cli.Value("--at", "SECONDS", "when to take the screenshot (default 0: the first frame)",
              seconds("--at", [&o](double s) { o.ScreenshotAt = s; }));
    cli.Value("--data-dir", "DIR", "where the game keeps what it saves",
              [&o](const std::string& v)
              {
                  o.DataDir = v;
                  return std::string();
              });
    cli.Value("--safe-area", "T[,B[,L,R]]", "unsafe screen borders in pixels (a notch, a home bar)",
              [&o](const std::string& v) -> std::string
              {
                  return Platform::Display::TryParseSafeArea(v, o.SafeArea)
                             ? ""
                             : "--safe-area wants pixels: TOP[,BOTTOM[,LEFT,RIGHT]]";
              });
    cli.Value("--tap", "X,Y[@SECONDS]", "tap the screen there (pixels from the top-left) at that time",
              [&o](const std::string& text) -> std::string
              {
                  const std::string_view v = text;
                  Options::Tap tap;
                  const auto at = v.find('@');
                  const std::string_view where = v.substr(0, at);
                  const auto comma = where.find(',');
                  if (comma == std::string_view::npos ||
                      !Engine::CommandLine::TryParseNumber(where.substr(0, comma), tap.Position.x) ||
                      !Engine::CommandLine::TryParseNumber(where.substr(comma + 1), tap.Position.y) ||
                      (at != std::string_view::npos &&
                       !Engine::CommandLine::TryParseNumber(v.substr(at + 1), tap.At)))
                      return "--tap wants X,Y or X,Y@SECONDS";
                  // Taps are kept in the order given; DemoEntry::Init sorts them by time before
                  // the first is used.
                  o.Taps.push_back(tap);
                  return "";
              });
    cli.Flag("--bench", "print per-frame CPU medians at the end", [&o] { o.Bench = true; });
    cli.Flag("--stats", "print frame statistics at the end", [&o] { o.Stats = true; });
    cli.Epilog("SIGINT or SIGTERM ends the demo after its frame, with exit status 0.\n");
    return cli;
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error)
{
    CommandLine cli = Declare(o);
    if (!cli.Parse(argc, argv, error))
        return false;
    if (cli.HelpRequested())
    {
        // Help goes to stdout and ends the program here with status 0, before any window or device
        // is opened. PrintUsage writes the same text to stderr after a mistake.
        std::fputs(cli.Usage().c_str(), stdout);
        std::exit(0);
    }
    return true;
}

void PrintUsage(std::FILE* out)
{
    // Declare needs an Options for its handlers to point at, though nothing is parsed here.
    Options ignored;
    std::fputs(Declare(ignored).Usage().c_str(), out);
}

// ------------------------------------------------------------------------------------------------
// What every entry gets

struct Services
{
    // These are references only. DemoEntry::Init makes the struct on its stack, so a builder may
    // keep the objects behind them but not the address of the struct itself.
    App& Application;
    Render::Renderer& Renderer;
    Resources::ResourceCache& Resources;
    Physics::PhysicsWorld& Physics;
    const Options& Settings;
};

using Entry = std::function<bool(Services&)>;

// ------------------------------------------------------------------------------------------------
// --demo engine: a box of 510 items falling into a pile, a camera over it, a panel of text, buttons,
// a scrolling list and a running tween sequence; tapping an item outlines it.

constexpr int kItemLayer = 1;
// Given both to the physics bodies and to the scale of their nodes, so that what is drawn matches
// what collides.
constexpr float kItemSize = 0.7f;
constexpr float kOutlineWidth = 5.0f;
constexpr float kRimHeight = 1.2f;

// Copies the bodies' poses to their nodes once the frame's physics steps have run.
class PileView : public Component
{
public:
    // Neither pointer owns anything: the body belongs to the pile's item and the node to the
    // scene.
    struct Entry
    {
        Node* Visual;
        Physics::RigidBody* Body;
    };
    std::vector<Entry> Items;

protected:
    void LateUpdate() override
    {
        for (const Entry& e : Items)
        {
            // The body's pose is written as a local one, which is right as long as the parent node
            // "Items" keeps its default transform.
            e.Visual->SetLocalPosition(e.Body->Position());
            e.Visual->SetLocalRotation(e.Body->Rotation());
        }
    }
};

// Picks an item under the pointer and outlines it: a press that starts on the interface picks
// nothing, even when the finger slides onto the box.
class Picker : public Component
{
public:
    // World and Click are checked before use, but Effects has to be set before the first pick.
    // Focused is the item outlined now and stays null until one is hit.
    Physics::PhysicsWorld* World = nullptr;
    Node* Effects = nullptr;
    Audio::AudioSource* Click = nullptr;
    MeshRenderer* Focused = nullptr;

protected:
    void Update() override
    {
        // The press only records where the gesture began; the release does the picking. Testing
        // the press first also handles a press and release that arrive in the same frame.
        if (Input::GetPointerDown())
            m_onUi = UI::EventSystem::IsPointerOverUI();
        if (!Input::GetPointerUp())
            return;
        // Cleared before the early returns below, so the flag does not outlast its gesture
        // whichever way this ends.
        const bool onUi = m_onUi;
        m_onUi = false;
        const Camera* camera = Camera::Main();
        if (onUi || !camera || !World)
            return;
        const Ray ray = camera->ScreenPointToRay(Input::PointerPosition());
        Physics::RaycastHit hit;
        // The mask has the single bit 1u << 1, which is 2, so only bodies on the item layer can
        // answer the ray.
        if (!World->Raycast(ray.Origin, ray.Direction, -1, 1u << kItemLayer, hit))
            return;
        // BuildEngineDemo stores each item's MeshRenderer as its body's user data. The cast relies
        // on every body of this layer carrying that type.
        auto* renderer = static_cast<MeshRenderer*>(hit.Body->UserData());
        // The old outline goes before the new one is set. In the other order, tapping the same
        // item twice would leave it with width 0.
        if (Focused)
            Focused->OutlineWidth = 0;
        Focused = renderer;
        Focused->OutlineWidth = kOutlineWidth;
        Focused->OutlineColor = {1.0f, 0.92f, 0.25f, 1};
        ++g_picks;
        hit.Body->AddImpulse({0, 3.0f, 0});
        if (Click)
            Click->Play();
        // A burst of sparks where the item was hit.
        Node* sparks = Effects->CreateChild("sparks");
        sparks->SetPosition(hit.Point);
        auto* emitter = sparks->AddComponent<Render::ParticleEmitter>();
        emitter->SelfDestruct = true;
        auto& s = emitter->System.Settings;
        s.Burst = 40;
        s.Duration = 0.1f;
        s.SpeedMin = 2;
        s.SpeedMax = 5;
        s.SpreadDegrees = 70;
        s.LifetimeMin = 0.4f;
        s.LifetimeMax = 0.8f;
        s.StartSize = 0.25f;
        s.EndSize = 0.02f;
        // The sparks fade as they shrink: alpha runs from 1 to 0 while the size goes from 0.25 to
        // 0.02.
        s.StartColor = {1, 0.9f, 0.4f, 1};
        s.EndColor = {1, 0.4f, 0.1f, 0};
        emitter->System.Position = hit.Point;
    }

private:
    bool m_onUi = false;
};

// Keeps the statistics line current, twice a second.
class StatsLine : public Component
{
public:
    // Label must be set before the first update; Renderer and World may stay null, and their
    // figures then read 0.
    UI::Text* Label = nullptr;
    Render::Renderer* Renderer = nullptr;
    Physics::PhysicsWorld* World = nullptr;

protected:
    void Update() override
    {
        m_frames++;
        // Unscaled time keeps the frame rate true when the game's time is slowed or paused.
        m_elapsed += Time::UnscaledDeltaTime();
        // While FrameCount is 2 or less the line is written at once, so it does not stay empty for
        // the first half second.
        if (m_elapsed < 0.5f && Time::FrameCount() > 2)
            return;
        const App* app = App::Current();
        // The CPU figure is the last frame's total without its render part, while the frame rate
        // below is an average over the whole interval: 30 frames in 0.5 s show as 60 fps.
        const double cpu = app ? app->LastTimings().Total - app->LastTimings().Render : 0.0;
        const auto stats = Renderer ? Renderer->LastFrameStats() : Render::RenderStats{};
        char line[160];
        // The lower bound of 1e-3 avoids a division by zero when the first frame reports no
        // elapsed time. snprintf cuts the text to the buffer if it ever grows too long.
        std::snprintf(line, sizeof(line), "%.0f fps  %.2f ms cpu  %d draw calls  %d awake",
                      m_frames / std::max(m_elapsed, 1e-3f), cpu, stats.DrawCalls,
                      World ? World->AwakeBodyCount() : 0);
        Label->SetText(line);
        m_frames = 0;
        m_elapsed = 0;
    }

private:
    int m_frames = 0;
    float m_elapsed = 0;
};

Color ItemColor(int i)
{
    static const Color palette[] = {Color::FromHex(0xFF6B6B), Color::FromHex(0xFFD93D),
                                    Color::FromHex(0x6BCB77), Color::FromHex(0x4D96FF),
                                    Color::FromHex(0xC77DFF), Color::FromHex(0xFF9F45),
                                    Color::FromHex(0x2EC4B6), Color::FromHex(0xF15BB5)};
    // Multiplying by 7 steps backwards through the eight colours, and i / 3 shifts the step after
    // every third item: items 0 to 6 take entries 0, 7, 6, 6, 5, 4, 4. `i` must not be negative,
    // or the index could be too.
    return palette[(i * 7 + i / 3) % 8];
}

// Adds a child with a RectTransform and places it. Where the two anchors differ on an axis, the
// size is added to the span between them: 0 fills the parent and -48 is 48 units narrower than it.
UI::RectTransform* MakeRect(Node* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                            Vector2 pivot, Vector2 position, Vector2 size)
{
    Node* node = parent->CreateChild(name);
    auto* rect = node->AddComponent<UI::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

UI::Text* MakeText(Node* parent, const char* name, const std::string& text, float size, Vector2 anchorMin,
                   Vector2 anchorMax, Vector2 position, Vector2 rectSize, UI::TextAnchor alignment,
                   Color color)
{
    // The pivot is fixed at the centre, so `position` places the middle of the label and not its
    // corner.
    auto* rect = MakeRect(parent, name, anchorMin, anchorMax, {0.5f, 0.5f}, position, rectSize);
    auto* label = rect->GetNode()->AddComponent<UI::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->Alignment = alignment;
    label->SetColor(color);
    // Lets presses pass through the text to the button or list beneath it.
    label->RaycastTarget = false;
    return label;
}

// Builds the whole demo into the active scene and returns; from then on the components and
// handlers created here do the work. The pile comes before the picker and the interface because
// item nodes, the statistics line and both buttons refer to its bodies or its world.
bool BuildEngineDemo(Services& services)
{
    Render::Renderer& renderer = services.Renderer;
    Scene* scene = SceneManager::ActiveScene();

    // Shared meshes: one per kind, so each kind is one instanced draw call.
    const Render::MeshId cube = renderer.CreateMesh(Render::MeshBuilder::Cube());
    const Render::MeshId sphere = renderer.CreateMesh(Render::MeshBuilder::Sphere(0.5f, 14, 9));
    const Render::MeshId capsule = renderer.CreateMesh(Render::MeshBuilder::Capsule(0.3f, 1.2f, 12, 3));

    // Camera and light.
    Node* cameraNode = scene->CreateNode("Main Camera");
    cameraNode->SetTag("MainCamera");
    cameraNode->SetPosition({0, 21.0f, 8.0f});
    cameraNode->LookAt({0, 0, -0.6f});
    auto* camera = cameraNode->AddComponent<Camera>();
    camera->FieldOfView = 52;
    camera->ClearColor = Color::FromHex(0x1B2440);
    Node* lightNode = scene->CreateNode("Light");
    lightNode->LookAt(Vector3{-0.35f, -1.0f, -0.45f});
    auto* light = lightNode->AddComponent<Light>();
    light->Ambient = 0.42f;

    // The box and the pile.
    auto pile = std::make_shared<Physics::PileScene>(services.Physics,
                                                     []
                                                     {
                                                         // The options are filled by a lambda called on the
                                                         // spot. The layer has to be the one in Picker's ray
                                                         // mask, or taps would find no item.
                                                         Physics::PileOptions o;
                                                         o.ItemSize = kItemSize;
                                                         o.ItemLayer = kItemLayer;
                                                         return o;
                                                     }());
    Node* box = scene->CreateNode("Box");
    for (std::size_t i = 0; i < pile->Walls().size(); ++i)
    {
        const auto& wall = pile->Walls()[i];
        // The floor is told from the walls by its position alone: it is the first entry of
        // Walls().
        Node* node = box->CreateChild(i == 0 ? "Floor" : "Wall");
        // The walls stand tall to hold the pile, but only a low rim is drawn so the pile stays in view.
        const float height = i == 0 ? wall.HalfExtents.y * 2.0f : kRimHeight;
        // A rim is centred at half its drawn height, 0.6 for 1.2, so that it stands on y = 0. The
        // floor is drawn exactly where its body lies.
        node->SetPosition(i == 0 ? wall.Body->Position()
                                 : Vector3{wall.Body->Position().x, height * 0.5f, wall.Body->Position().z});
        // The bodies give half extents, and doubling them gives the full size the cube is scaled
        // to.
        node->SetLocalScale({wall.HalfExtents.x * 2.0f, height, wall.HalfExtents.z * 2.0f});
        auto* r = node->AddComponent<MeshRenderer>();
        r->Mesh = cube;
        r->Tint = i == 0 ? Color::FromHex(0xE8DCC8) : Color::FromHex(0xB9A98F);
        r->CastsShadow = i != 0;
    }
    Node* items = scene->CreateNode("Items");
    auto* view = items->AddComponent<PileView>();
    for (std::size_t i = 0; i < pile->Items().size(); ++i)
    {
        const auto& item = pile->Items()[i];
        Node* node = items->CreateChild("Item");
        node->SetLayer(kItemLayer);
        node->SetLocalScale(kItemSize);
        auto* r = node->AddComponent<MeshRenderer>();
        r->Mesh = item.Shape == Physics::PileScene::Kind::Box      ? cube
                  : item.Shape == Physics::PileScene::Kind::Sphere ? sphere
                                                                   : capsule;
        r->Tint = ItemColor(static_cast<int>(i));
        // Picker reads this back after a hit, so the renderer must exist for as long as its body
        // can be hit.
        item.Body->SetUserData(r);
        // get() leaves the body with the pile, which the box node and the button handlers below
        // keep alive.
        view->Items.push_back({node, item.Body.get()});
    }
    // The pile lives as long as the scene's box does.
    struct PileOwner : Component
    {
        std::shared_ptr<Physics::PileScene> Pile;
    };
    box->AddComponent<PileOwner>()->Pile = pile;

    // Click sound, when the content ships one.
    struct ClickSound : Component
    {
        Audio::AudioSource Source;
    };
    auto* sound = box->AddComponent<ClickSound>();
    if (!services.Resources.TryGetClip("sounds/sfx_click_generic", sound->Source.Clip))
        Log::Warning("[Demo] sounds/sfx_click_generic is missing: the items tap silently");

    Node* effects = scene->CreateNode("Effects");
    auto* picker = scene->CreateNode("Picker")->AddComponent<Picker>();
    picker->World = &services.Physics;
    picker->Effects = effects;
    // Points into the component on the box node, so it holds only while that node exists.
    picker->Click = &sound->Source;

    // Interface: a canvas scaled from 1080 x 1920, a panel at the top inside the safe area.
    Node* canvasNode = scene->CreateNode("Canvas");
    canvasNode->AddComponent<UI::Canvas>();
    canvasNode->AddComponent<UI::CanvasScaler>()->MatchWidthOrHeight = 0.0f;
    Node* safe = MakeRect(canvasNode, "Safe", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->GetNode();
    // Anchored along the parent's top edge with its pivot there too: the panel hangs 24 units
    // below the edge, is 600 tall, and being 48 narrower leaves 24 free on each side.
    auto* panelRect = MakeRect(safe, "Panel", {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-48, 600});
    auto* panel = panelRect->GetNode()->AddComponent<UI::Image>();
    panel->SetColor({0.06f, 0.08f, 0.16f, 0.82f});

    // Backgrounds first, then every label: consecutive quads of one texture batch into one call.
    Node* panelNode = panelRect->GetNode();
    const Color buttonColor = Color::FromHex(0x4D96FF), listColor{0, 0, 0, 0.35f};
    UI::Button* buttons[2] = {};
    const char* buttonNames[2] = {"Shake", "Reset"};
    for (int b = 0; b < 2; ++b)
    {
        // The left edges fall at 36 and 366. With a width of 300 that leaves a gap of 30 between
        // the buttons.
        auto* rect = MakeRect(panelNode, buttonNames[b], {0, 1}, {0, 1}, {0, 1}, {36.0f + b * 330.0f, -190},
                              {300, 110});
        rect->GetNode()->AddComponent<UI::Image>()->SetColor(buttonColor);
        buttons[b] = rect->GetNode()->AddComponent<UI::Button>();
    }
    auto* listRect = MakeRect(panelNode, "List", {0, 1}, {1, 1}, {0.5f, 1}, {0, -330}, {-72, 240});
    listRect->GetNode()->AddComponent<UI::Image>()->SetColor(listColor);
    // Without the mask the rows would be drawn beyond the list, whose window is only 240 units
    // tall.
    listRect->GetNode()->AddComponent<UI::RectMask>();
    auto* scroll = listRect->GetNode()->AddComponent<UI::ScrollRect>();
    scroll->Horizontal = false;
    auto* content = MakeRect(listRect->GetNode(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 0});
    auto* layout = content->GetNode()->AddComponent<UI::VerticalLayoutGroup>();
    layout->Spacing = 4;
    // With both height options off, the rows keep the 56 units given below instead of being
    // stretched over the content.
    layout->ChildForceExpandHeight = false;
    layout->ChildControlHeight = false;
    scroll->Content = content;
    constexpr int kRows = 30;
    for (int row = 0; row < kRows; ++row)
    {
        // The rows stay empty for now. Their labels are added after all backgrounds, by a later
        // loop that finds each row by its child index.
        auto* rowRect = MakeRect(content->GetNode(), "Row", {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 56});
        (void)rowRect;
    }
    // The scroll range is set by hand: each row takes 56 units plus 4 of spacing, so 30 rows give
    // 1800. A change to the row height or the spacing must be carried over to the 60 here.
    content->SetSizeDelta({0, kRows * 60.0f});
    // A badge that runs a looping tween sequence along the panel's bottom edge.
    auto* badgeRect = MakeRect(panelNode, "Badge", {0, 0}, {0, 0}, {0.5f, 0.5f}, {80, 22}, {44, 44});
    auto* badge = badgeRect->GetNode()->AddComponent<UI::Image>();
    badge->SetColor(Color::FromHex(0xFFD93D));
    badge->RaycastTarget = false;
    auto* sparkle =
        MakeRect(badgeRect->GetNode(), "Sparkle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10})
            ->GetNode()
            ->AddComponent<Render::UiParticleEmitter>();
    {
        auto& s = sparkle->System.Settings;
        s.Rate = 30;
        s.Loop = true;
        s.SpeedMin = 30;
        s.SpeedMax = 90;
        s.SpreadDegrees = 180;
        s.Gravity = {0, -120, 0};
        s.StartSize = 12;
        s.EndSize = 2;
        s.StartColor = {1, 0.95f, 0.6f, 1};
        s.EndColor = {1, 0.6f, 0.2f, 0};
    }

    // Labels.
    const Color white{1, 1, 1, 1}, dim{0.75f, 0.8f, 0.9f, 1};
    MakeText(panelNode, "Title", "Tumble engine", 64, {0, 1}, {1, 1}, {0, -60}, {-72, 80},
             UI::TextAnchor::MiddleLeft, white);
    // Starts empty; StatsLine, added below, writes the text.
    auto* statsLabel = MakeText(panelNode, "Stats", "", 34, {0, 1}, {1, 1}, {0, -122}, {-72, 44},
                                UI::TextAnchor::MiddleLeft, dim);
    // These labels are siblings of the buttons, not children, so that they come after every
    // background. Their centres are worked out from the buttons' top-left corners: for the first,
    // x is 36 + 150 = 186 and y is -190 - 55 = -245.
    for (int b = 0; b < 2; ++b)
        MakeText(panelNode, "Label", buttonNames[b], 44, {0, 1}, {0, 1}, {36.0f + b * 330.0f + 150, -245},
                 {300, 110}, UI::TextAnchor::MiddleCenter, white);
    for (int row = 0; row < kRows; ++row)
    {
        // Counts on the rows being the only children of the content, in the order they were made.
        Node* rowNode = content->GetNode()->Child(static_cast<std::size_t>(row));
        // The shape names simply repeat by row number and are not read from the pile: row 0 reads
        // "Item 1   box", row 1 "Item 2   sphere".
        const std::string text = "Item " + std::to_string(row + 1) + "   " +
                                 (row % 3 == 0   ? "box"
                                  : row % 3 == 1 ? "sphere"
                                                 : "capsule");
        MakeText(rowNode, "Text", text, 36, {0, 0}, {1, 1}, {}, {-32, 0}, UI::TextAnchor::MiddleLeft,
                 row % 2 ? dim : white);
    }
    auto* stats = panelNode->AddComponent<StatsLine>();
    stats->Label = statsLabel;
    stats->Renderer = &renderer;
    stats->World = &services.Physics;

    // Buttons: shake the pile up; throw it back in from above.
    buttons[0]
        ->OnClick
        .Subscribe(
            [pile]
            {
                // The handler holds its own share of the pile, so the items exist whenever the
                // button can call it.
                for (const auto& item : pile->Items())
                    item.Body->AddImpulse({0, 4.0f, 0});
            })
        .Release();
    buttons[1]
        ->OnClick
        .Subscribe(
            [pile]
            {
                const Physics::PileOptions& o = pile->Options();
                int i = 0;
                for (const auto& item : pile->Items())
                {
                    // Lays the items out in layers of 9 by 12, which is 108 to a layer, each 0.9
                    // above the last. Item 120 gets x = 3 - 4 = -1, z = 1 - 5.5 = -4.5 and layer
                    // 1, so it starts at x -0.8 and z -3.825, 1.9 above the walls' height.
                    const float x = static_cast<float>(i % 9) - 4.0f,
                                z = static_cast<float>((i / 9) % 12) - 5.5f;
                    // The angles grow with the index, so neighbours start with different tilts.
                    item.Body->SetPose(
                        {x * 0.8f, o.WallHeight + 1.0f + static_cast<float>(i / 108) * 0.9f, z * 0.85f},
                        Quaternion::Euler({i * 37.0f, i * 11.0f, 0}));
                    // Replaces the speed the item had, so one still flying from a shake drops with
                    // the others.
                    item.Body->SetLinearVelocity({0, -1, 0});
                    ++i;
                }
            })
        .Release();

    // The running sequence: the badge slides across, spins, changes colour and comes back, for ever.
    Node* badgeNode = badgeRect->GetNode();
    // Append starts a step after the one before it and Join runs alongside it, so a round takes
    // 1.6 + 0.4 + 0.5 + 1.6 + 0.4 = 4.5 seconds. It ends at position 80, rotation 0 and the first
    // colour, which are the badge's starting values; change one end without the other and the loop
    // jumps.
    Sequence::Create()
        .Append(UI::UiTweens::AnchorPosX(badgeRect, 900, 1.6f).SetEase(Ease::InOutBack))
        .Join(Tweens::LocalRotate(badgeNode, Vector3{0, 0, 180}, 1.6f))
        .Append(UI::UiTweens::Color(badge, Color::FromHex(0x6BCB77), 0.4f))
        .Append(Tweens::PunchScale(badgeNode, {0.5f, 0.5f, 0}, 0.5f))
        .Append(UI::UiTweens::AnchorPosX(badgeRect, 80, 1.6f).SetEase(Ease::InOutBack))
        .Join(Tweens::LocalRotate(badgeNode, Vector3{0, 0, 0}, 1.6f))
        .Append(UI::UiTweens::Color(badge, Color::FromHex(0xFFD93D), 0.4f))
        .SetLoops(-1)
        .SetLink(badgeNode);
    return true;
}

// ------------------------------------------------------------------------------------------------
// Entries

const std::map<std::string, Entry>& Entries()
{
    // The names accepted after --demo. Their list in the option's help text is written by hand, so
    // a new entry belongs in both places. A builder returns false when its scene cannot be made,
    // which makes DemoEntry::Init fail.
    static const std::map<std::string, Entry> entries = {
        {"engine", BuildEngineDemo},
        {"items",
         [](Services& s) { return SW::Controllers::Game::PlayfieldDemo::BuildItemsSheet(s.Resources); }},
        {"widgets", [](Services& s) { return Norva::Demo::WidgetsDemo::Build(s.Resources); }},
        // A 170-tuple level tumbling into the box (the play field's speed scene).
        {"field", [](Services& s)
         { return SW::Controllers::Game::PlayfieldDemo::BuildField(s.Resources, 170, 0) != nullptr; }},
    };
    return entries;
}

// Takes a copy because sorting reorders it and the caller's values are in frame order. An even
// count averages the middle two: {4, 1, 3, 2} gives 2.5. No values give 0.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

long PeakResidentKilobytes()
{
    // Zeroed first, so a failed call reports 0. Linux counts ru_maxrss in kilobytes, which
    // Shutdown divides by 1024 for its MB figure.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A demo as the App's entry: its scene, the scripted taps, the screenshot, the stop conditions and
// the frame statistics.
class DemoEntry final : public IAppEntry
{
public:
    // Keeps references to everything but the name, so all of it must outlive App::Run. The options
    // are not const because Init sorts the taps in place.
    DemoEntry(std::string name, Options& options, Render::Renderer& renderer,
              Resources::ResourceCache& resources, Physics::PhysicsWorld& physics)
        : m_name(std::move(name)), m_options(options), m_renderer(renderer), m_resources(resources),
          m_physics(physics)
    {
    }

    bool Init(App& app) override
    {
        Services services{app, m_renderer, m_resources, m_physics, m_options};
        // at() throws for an unknown name; TumbleMain has already checked this one against the
        // same map.
        if (!Entries().at(m_name)(services))
            return false;
        Log::Info(kTag, Format("running \"{0}\" {1}x{2} on {3}", m_name, Screen::Width(), Screen::Height(),
                               m_renderer.Name()));
        // Without a path the screenshot counts as taken, which keeps Update from ever trying one.
        m_screenshotTaken = m_options.ScreenshotPath.empty();
        // The times of --seconds, --at and --tap all count from here, after the scene is built.
        m_start = Time::UnscaledTime();
        // QueueDueTaps looks only at the next tap in the list, so an earlier one placed behind a
        // later one would be held back.
        std::sort(m_options.Taps.begin(), m_options.Taps.end(),
                  [](const auto& a, const auto& b) { return a.At < b.At; });
        // Taps with time 0 are queued already here, before the first Update.
        QueueDueTaps();
        return true;
    }

    void Update(App& app) override
    {
        ++m_frame;
        const FrameTimings& t = app.LastTimings();
        m_update.push_back(t.Update);
        m_physicsMs.push_back(t.Physics);
        m_drawList.push_back(t.DrawList);
        m_render.push_back(t.Render);
        m_total.push_back(t.Total);
        // Subtracted frame by frame, because the median of the differences is not the difference
        // of the medians.
        m_cpu.push_back(t.Total - t.Render);
        m_drawCalls.push_back(m_renderer.LastFrameStats().DrawCalls);
        m_frameStats.Record(m_renderer.LastFrameStats(), t);
        // Added-up frame steps can end just short of a round number; the 1e-6 keeps a shot wanted
        // at 1.0 s from slipping to the next frame.
        if (!m_screenshotTaken && Time::UnscaledTime() - m_start + 1e-6 >= m_options.ScreenshotAt)
        {
            std::vector<std::uint8_t> rgba;
            int w = 0, h = 0;
            // Set before the attempt, so a failure is logged once and not repeated on every later
            // frame.
            m_screenshotTaken = true;
            if (m_renderer.ReadPixels(rgba, w, h) &&
                Resources::Image::WritePng(m_options.ScreenshotPath, w, h, rgba))
                Log::Info(kTag, Format("screenshot {0} ({1}x{2}) at {3} s", m_options.ScreenshotPath, w, h,
                                       Time::UnscaledTime() - m_start));
            else
                Log::Error(kTag, Format("could not write the screenshot {0}", m_options.ScreenshotPath));
        }
        // Checked after the screenshot, so with --frames 1 and the default time the picture is
        // still taken before the run ends.
        if ((m_options.Frames && m_frame >= *m_options.Frames) ||
            (m_options.Seconds && Time::UnscaledTime() - m_start + 1e-6 >= *m_options.Seconds))
            app.Quit();
        QueueDueTaps();
    }

    int Shutdown(App&) override
    {
        // Either option prints this first line; --bench adds the medians and --stats the summary.
        // If no frame was recorded, the medians and the maximum are 0.
        if (m_options.Stats || m_options.Bench)
            std::printf("frames %ld  draw calls median %.0f max %.0f  mesh instances %d  picks %d  peak RSS "
                        "%.1f MB\n",
                        m_frame, Median(m_drawCalls),
                        m_drawCalls.empty() ? 0.0 : *std::max_element(m_drawCalls.begin(), m_drawCalls.end()),
                        m_renderer.LastFrameStats().MeshInstances, g_picks, PeakResidentKilobytes() / 1024.0);
        if (m_options.Bench)
            std::printf("per-frame CPU medians (ms): update %.3f  physics %.3f  draw list %.3f  render %.3f  "
                        "total %.3f  total without render %.3f\n",
                        Median(m_update), Median(m_physicsMs), Median(m_drawList), Median(m_render),
                        Median(m_total), Median(m_cpu));
        if (m_options.Stats)
            std::printf("%s\n", m_frameStats.Summary().c_str());
        return 0;
    }

private:
    // Taps due by now go to the next frame's input.
    void QueueDueTaps()
    {
        // Sends every tap that is due, so several may go out in one frame. The index only moves
        // forward, and each tap is sent once.
        while (m_nextTap < m_options.Taps.size() &&
               Time::UnscaledTime() - m_start + 1e-6 >= m_options.Taps[m_nextTap].At)
        {
            const Vector2 p = m_options.Taps[m_nextTap++].Position;
            // The option counts y from the top while the input counts it from the bottom: on a
            // screen 1170 high, 200 becomes 970.
            Input::Scripted().Tap({p.x, static_cast<float>(Screen::Height()) - p.y});
        }
    }

    std::string m_name;
    Options& m_options;
    Render::Renderer& m_renderer;
    Resources::ResourceCache& m_resources;
    Physics::PhysicsWorld& m_physics;
    // One value per frame for the whole run, kept because a median needs them all; memory
    // therefore grows with the length of the run.
    std::vector<double> m_update, m_physicsMs, m_drawList, m_render, m_total, m_cpu, m_drawCalls;
    FrameStats m_frameStats;
    bool m_screenshotTaken = true;
    long m_frame = 0;
    double m_start = 0.0;
    std::size_t m_nextTap = 0;
};

} // namespace

// Runs the game or one demo. A mistake in the options gives exit status 2 and a display that
// cannot be made gives 1; otherwise the status is that of App::Run. C linkage keeps the name plain
// for its caller.
extern "C" int TumbleMain(int argc, char** argv)
{
    // Without --demo the program is the game; the shell reads its own options.
    bool demo = false;
    // Only the exact word "--demo" selects this path. The arguments are searched before any
    // parsing because the shell takes options of its own.
    for (int i = 1; i < argc; ++i)
        demo = demo || std::string_view(argv[i]) == "--demo";
    if (!demo)
        return SW::Controllers::Views::GameShell::Main(argc, argv);

    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error))
    {
        std::fprintf(stderr, "tumble: %s\n", error.c_str());
        PrintUsage(stderr);
        return 2;
    }
    std::string entryName = options.Demo.empty() ? "game" : options.Demo;
    if (!Entries().contains(entryName))
    {
        // A name that was typed but has no entry is refused. An empty one became "game" above,
        // which is not in the map, and goes on to the engine demo.
        if (!options.Demo.empty())
        {
            std::fprintf(stderr, "tumble: no demo named \"%s\"\n", options.Demo.c_str());
            return 2;
        }
        Log::Info(kTag, "the game is not built yet: running the engine demo");
        entryName = "engine";
    }
    // Done before the display, the app and the cache exist, so whatever they look up in the data
    // folder already goes to the new place.
    if (!options.DataDir.empty())
        DataFolder::SetOverride(options.DataDir);
    TerminationSignals::Install();

    // The platform: a window (or an offscreen GL surface for screenshots), or nothing at all.
    std::unique_ptr<Platform::Display> display;
    Platform::DisplayOptions displayOptions{options.Width, options.Height, options.Headless,
                                            !options.ScreenshotPath.empty(), options.SafeArea};
    // --gles can only switch the preference on; a default that already asks for ES stays as it is.
    displayOptions.PreferEs = displayOptions.PreferEs || options.Gles;
    if (!Platform::Display::TryCreate(displayOptions, display, error))
    {
        std::fprintf(stderr, "tumble: %s\n", error.c_str());
        return 1;
    }
    // Borrowed from the display. That is declared before the app, the physics world and the cache,
    // so it is destroyed after them.
    Render::Renderer* renderer = &display->GetRenderer();

    AppSettings appSettings;
    appSettings.Width = Screen::Width();
    appSettings.Height = Screen::Height();
    App app(appSettings);
    display->AttachTo(app);
    Physics::PhysicsWorld physics(Physics::PhysicsWorld::PileSettings());
    app.SetFixedStepper(&physics);

    // Sounds can only be freed while the audio device is open: the scene and the cache that hold
    // them go first.
    Audio::AudioDevice::Open();
    int exitCode = 0;
    {
        Resources::ResourceCache resources(renderer);
        std::shared_ptr<Resources::FontAtlas> font;
        // Set before App::Run builds the scene, so labels made there find a default font. The
        // local `font` keeps the atlas alive until the end of this block.
        if (resources.TryGetFont("default", font))
            UI::Text::SetDefaultFont(font.get());
        DemoEntry entry(entryName, options, *renderer, resources, physics);
        exitCode = app.Run(entry);
        // Destroys the nodes while the cache, the renderer and the physics world they use still
        // exist. The pile's bodies go here too, as the scene's components and handlers hold its
        // last shares.
        SceneManager::Reset();
        // Text was given a bare pointer, so it is cleared before `font` lets go of the atlas at
        // the closing brace.
        UI::Text::SetDefaultFont(nullptr);
    }
    Audio::AudioDevice::Close();
    return exitCode;
}
