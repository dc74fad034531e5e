/*
 * Contrasts two kinds of shared component. The scene kind becomes the instance when it is added to
 * a node, and a lookup before that gives null; the lazy kind makes its own node on the first
 * lookup. The tests follow the scene kind through a duplicate, a destroyed holder and a scene
 * change.
 */
#include "Framework/Core/Singleton.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Framework/Core/SingletonMB.hpp"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
class SceneService : public Norva::Core::SingletonMB<SceneService>
{
};
class LazyService : public Norva::Core::Singleton<LazyService>
{
};

class SingletonTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, so each body starts with its own App and active
    // scene.
    App app{AppSettings{1080, 1920}};
};
} // namespace

TEST_F(SingletonTest, ASceneSingletonIsNeverCreatedByLookup)
{
    EXPECT_EQ(SceneService::Instance(), nullptr);
    auto* first = SceneManager::ActiveScene()->CreateNode("A")->AddComponent<SceneService>();
    EXPECT_EQ(SceneService::Instance(), first);
}

TEST_F(SingletonTest, ASecondInstanceDestroysItsOwnNode)
{
    Node* a = SceneManager::ActiveScene()->CreateNode("A");
    Node* b = SceneManager::ActiveScene()->CreateNode("B");
    auto* first = a->AddComponent<SceneService>();
    b->AddComponent<SceneService>();
    // The newcomer loses, together with its whole node, and this already holds without a frame
    // being stepped. Anything else placed on that node would go with it.
    EXPECT_TRUE(b->IsDestroyed());
    EXPECT_FALSE(a->IsDestroyed());
    EXPECT_EQ(SceneService::Instance(), first);
}

TEST_F(SingletonTest, ADestroyedInstanceCountsAsNone)
{
    Node* a = SceneManager::ActiveScene()->CreateNode("A");
    a->AddComponent<SceneService>();
    // Destroys the node now, so the lookup below must already give null rather than a stale
    // pointer. The place is then free for a new component.
    Node::DestroyImmediate(a);
    EXPECT_EQ(SceneService::Instance(), nullptr);
    auto* next = SceneManager::ActiveScene()->CreateNode("C")->AddComponent<SceneService>();
    EXPECT_EQ(SceneService::Instance(), next);
}

TEST_F(SingletonTest, APersistentSceneSingletonSurvivesASceneLoad)
{
    SceneManager::RegisterScene("SingletonTestNext", [](Scene&) {});
    // The flag is read when the component wakes: set it on a node that joins the scene afterwards.
    auto node = Node::Create("P");
    auto* persistent = node->AddComponent<SceneService>();
    persistent->m_persistAcrossScene = true;
    SceneManager::ActiveScene()->Root()->AddChild(node);
    app.Step(1.0f / 60.0f);
    SceneManager::LoadScene("SingletonTestNext");
    app.Step(1.0f / 60.0f);
    // The same pointer must come back and its node must still be alive: the component is carried
    // over the load, not made again.
    EXPECT_EQ(SceneService::Instance(), persistent);
    EXPECT_FALSE(persistent->GetNode()->IsDestroyed());
}

TEST_F(SingletonTest, ALazySingletonIsCreatedOnFirstUseNamedAfterItsType)
{
    LazyService* service = LazyService::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetNode()->Name(), "LazyService");
    EXPECT_EQ(LazyService::Instance(), service);
}
