/*
 * Checks the scene graph mainly through the order of events it produces. Probe components write
 * their lifecycle hooks into the shared g_events list, and the tests compare that list with an
 * exact sequence, so a missing, repeated or misplaced call shows up. The fixture clears the list,
 * brings up an App and takes the active scene. Tests then build nodes and call app.Step() wherever
 * a hook, a deferred destruction or a scene switch has to wait for a frame. Lookups, transforms,
 * templates and background loading are checked through returned values as well.
 */
#include "Engine/App/App.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Engine/Scene/SceneManager.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
// Being global, the list outlives a single test, so the fixture has to empty it before the next
// one compares exact contents.
std::vector<std::string> g_events;

// The label starts each entry, so probes on different nodes can be told apart in one shared list.
struct Probe : Component
{
    std::string Label;
    explicit Probe(std::string label = "probe") : Label(std::move(label)) {}

protected:
    void Awake() override { g_events.push_back(Label + " awake"); }
    void OnEnable() override { g_events.push_back(Label + " enable"); }
    void Start() override { g_events.push_back(Label + " start"); }
    void Update() override { g_events.push_back(Label + " update"); }
    void LateUpdate() override { g_events.push_back(Label + " late"); }
    void OnDisable() override { g_events.push_back(Label + " disable"); }
    void OnDestroy() override { g_events.push_back(Label + " destroy"); }
};

// Has no hooks, so lookups by type can be tested without adding entries to g_events.
struct Marker : Component
{
};

class NodeTest : public ::testing::Test
{
protected:
    // Members are initialised before this body runs, so anything logged while the App comes up is
    // dropped too.
    NodeTest() { g_events.clear(); }
    App app;
    // Must stay below app: members initialise in declaration order, and the active scene is read
    // after the App has been constructed. The pointer is not refreshed when another scene becomes
    // active.
    Scene* scene = SceneManager::ActiveScene();
};
} // namespace

TEST_F(NodeTest, LifecycleHooksRunInOrder)
{
    Node* node = scene->CreateNode("a");
    node->AddComponent<Probe>("a");
    // The node already sits in an active hierarchy, so awake and enable run inside AddComponent,
    // while start waits for the first step.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a awake", "a enable"}));
    app.Step();
    app.Step();
    node->SetActive(false);
    node->SetActive(true);
    Node::Destroy(node);
    // Destroy only marks the node; the pointer stays readable until the step below removes it.
    EXPECT_TRUE(node->IsDestroyed());
    app.Step();
    // The two steps give one start but two update and late pairs. Switching off and on adds
    // disable and enable without a second start, and destruction adds a disable before the
    // destroy.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"a awake", "a enable", "a start", "a update", "a late", "a update",
                                        "a late", "a disable", "a enable", "a disable", "a destroy"}));
    EXPECT_EQ(scene->Root()->ChildCount(), 0u);
}

TEST_F(NodeTest, DetachedTreesWakeOnlyWhenTheyJoinAnActiveHierarchy)
{
    auto detached = Node::Create("detached");
    detached->AddComponent<Probe>("d");
    detached->CreateChild("child")->AddComponent<Probe>("c");
    EXPECT_TRUE(g_events.empty());

    Node* inactiveParent = scene->CreateNode("parent");
    inactiveParent->SetActive(false);
    // Joining the scene is not enough to wake the tree: the parent is inactive, so the list must
    // stay empty.
    inactiveParent->AddChild(detached);
    EXPECT_TRUE(g_events.empty());
    inactiveParent->SetActive(true);
    // Waking runs from parent to child, and a node finishes both awake and enable before its child
    // begins.
    EXPECT_EQ(g_events, (std::vector<std::string>{"d awake", "d enable", "c awake", "c enable"}));
}

TEST_F(NodeTest, DisabledComponentsAwakeButDoNotEnableOrUpdate)
{
    auto detached = Node::Create("n");
    auto* probe = detached->AddComponent<Probe>("p");
    // Disabled before the tree joins the scene, so awake is the one hook left to run.
    probe->SetEnabled(false);
    scene->Root()->AddChild(detached);
    app.Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"p awake"}));
    probe->SetEnabled(true);
    app.Step();
    // Enabling later brings the start that was held back, and awake is not repeated.
    EXPECT_EQ(g_events, (std::vector<std::string>{"p awake", "p enable", "p start", "p update", "p late"}));
}

TEST_F(NodeTest, DestroyedNodesCountAsGoneAtOnceAndDieAtTheEndOfTheFrame)
{
    Node* parent = scene->CreateNode("parent");
    Node* child = parent->CreateChild("child");
    child->AddComponent<Marker>();
    // A weak pointer watches the child's lifetime without prolonging it.
    std::weak_ptr<Node> weak = child->WeakFromThis();
    Node::Destroy(parent);
    // Destroy was called on the parent alone, yet the child counts as destroyed and lookups skip
    // it, although its memory is held until the step ends.
    EXPECT_TRUE(child->IsDestroyed());
    EXPECT_EQ(scene->Find("parent"), nullptr);
    EXPECT_EQ(SceneManager::FindObjectOfType<Marker>(), nullptr);
    EXPECT_FALSE(weak.expired());
    app.Step();
    EXPECT_TRUE(weak.expired());
}

TEST_F(NodeTest, FindsByPathByTypeAndByTag)
{
    Node* a = scene->CreateNode("a");
    Node* b = a->CreateChild("b");
    Node* c = b->CreateChild("c");
    c->AddComponent<Marker>();
    c->SetTag("Receiver_Coins");
    // Find follows a slash-separated path from the node it is called on, while FindDeep takes a
    // bare name and reaches c two levels down.
    EXPECT_EQ(a->Find("b/c"), c);
    EXPECT_EQ(scene->Find("a/b/c"), c);
    EXPECT_EQ(a->Find("b/x"), nullptr);
    EXPECT_EQ(a->FindDeep("c"), c);
    EXPECT_EQ(c->Path(), "a/b/c");
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), c->GetComponent<Marker>());
    // The search towards the parents begins with the node itself, so c finds its own Marker.
    EXPECT_EQ(c->GetComponentInParent<Marker>(), c->GetComponent<Marker>());
    EXPECT_EQ(SceneManager::FindWithTag("Receiver_Coins"), c);
    // Only b is switched off, but c below it is inactive in the hierarchy too. The default lookups
    // then miss it, and passing true includes it again.
    b->SetActive(false);
    EXPECT_EQ(SceneManager::FindObjectOfType<Marker>(), nullptr);
    EXPECT_NE(SceneManager::FindObjectOfType<Marker>(true), nullptr);
    EXPECT_EQ(SceneManager::FindWithTag("Receiver_Coins"), nullptr);
}

TEST_F(NodeTest, WorldTransformsComposeAndSurviveReparenting)
{
    Node* parent = scene->CreateNode("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalRotation(Quaternion::AngleAxis(90, {0, 1, 0}));
    parent->SetLocalScale(2.0f);
    Node* child = parent->CreateChild("child");
    child->SetLocalPosition({1, 0, 0});
    // The offset (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees about Y to (0, 0, -2)
    // and moved by the parent to (10, 0, -2).
    const Vector3 p = child->Position();
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.z, -2.0f, 1e-5f);

    // A null parent means the scene root. With true the world transform is kept, so the parent's
    // scale of 2 moves into the child's local scale.
    child->SetParent(nullptr, true);
    EXPECT_EQ(child->Parent(), scene->Root());
    EXPECT_NEAR(child->Position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(child->Position().z, -2.0f, 1e-5f);
    EXPECT_NEAR(child->LocalScale().x, 2.0f, 1e-5f);

    child->SetPosition({0, 0, 0});
    child->LookAt({0, 0, 5});
    EXPECT_NEAR(child->Forward().z, 1.0f, 1e-5f);
    child->LookAt({3, 0, 0});
    EXPECT_NEAR(child->Forward().x, 1.0f, 1e-5f);
    // A node under itself would form a cycle, so the call throws.
    EXPECT_THROW(parent->SetParent(parent), std::logic_error);
}

TEST_F(NodeTest, EulerAnglesRoundTrip)
{
    const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, -60}, {-130, 60, 110}, {10, 170, -20}};
    for (const Vector3& euler : cases)
    {
        Node* node = scene->CreateNode("n");
        node->SetLocalEulerAngles(euler);
        // Different angle triples can describe the same rotation, so the test compares what the
        // rotations do to a vector and not the angles.
        const Quaternion back = Quaternion::Euler(node->LocalEulerAngles());
        // Lies on no coordinate axis, so a wrong turn about X, Y or Z would move it visibly.
        const Vector3 probe{0.3f, 0.5f, 0.8f};
        const Vector3 a = node->LocalRotation() * probe, b = back * probe;
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
}

TEST_F(NodeTest, TemplatesBuildFreshTreesUnderTheirParent)
{
    auto itemTemplate = std::make_shared<NodeTemplate>("Item",
                                                       [](Node& root)
                                                       {
                                                           root.AddComponent<Probe>("item");
                                                           root.CreateChild("mesh");
                                                       });
    Templates::Register(itemTemplate);
    Node* container = scene->CreateNode("container");
    Node* first = Templates::Instantiate("Item", container);
    // Instantiate with a type returns that component of the new root, so the node is reached
    // through GetNode().
    Probe* second = itemTemplate->Instantiate<Probe>(container);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second->GetNode());
    EXPECT_EQ(container->ChildCount(), 2u);
    EXPECT_NE(first->Find("mesh"), nullptr);
    // The builder runs anew for both instances, so awake and enable appear twice.
    EXPECT_EQ(g_events, (std::vector<std::string>{"item awake", "item enable", "item awake", "item enable"}));
    EXPECT_EQ(Templates::Instantiate("Missing", container), nullptr);
    // The registry is reached through static calls, so the entry is removed here and not left for
    // later tests.
    Templates::Clear();
}

TEST_F(NodeTest, BackgroundSceneLoadWaitsForActivation)
{
    SceneManager::RegisterScene("Main",
                                [](Scene& s) { s.CreateNode("controller")->AddComponent<Probe>("main"); });
    Node* startup = scene->CreateNode("startup");
    startup->AddComponent<Probe>("startup");
    Node* kept = scene->CreateNode("kept");
    SceneManager::DontDestroyOnLoad(kept);
    // Drops the entries made by startup, leaving only what the load and the switch produce.
    g_events.clear();

    auto op = SceneManager::LoadSceneAsync("Main");
    ASSERT_NE(op, nullptr);
    // Set before any frame runs, so the load cannot activate the scene on its own.
    op->AllowSceneActivation = false;
    app.RunFrames(3);
    EXPECT_FALSE(op->IsDone());
    // While activation is held back, progress stays at 0.9: the scene is built and can be
    // searched, but its hooks have not run.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "main awake"), 0) << "built but asleep";
    ASSERT_NE(op->GetScene(), nullptr);
    EXPECT_NE(op->GetScene()->Find("controller"), nullptr);

    bool completed = false;
    auto token = op->OnCompleted.Subscribe([&] { completed = true; });
    op->AllowSceneActivation = true;
    app.Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(completed);
    // Asks the SceneManager again, because the fixture's scene pointer still refers to the scene
    // that was replaced.
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Main");
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "startup destroy"), g_events.end());
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "main awake"), g_events.end());
    EXPECT_FALSE(kept->IsDestroyed());
    EXPECT_TRUE(kept->ActiveInHierarchy());
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
}
