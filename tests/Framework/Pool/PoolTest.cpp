/*
 * Checks a pool that clones its templates up front, hands copies out by id and takes them back for
 * reuse. Idle copies sit inactive under the pool's node and are handed out in the order they came
 * in; a copy in use is active and has another parent. Asking for more than are idle makes a new
 * clone unless the caller refuses that. Copies are filed by the id on their component, which also
 * decides what happens on return.
 */
#include "Framework/Pool/Pool.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Framework/Pool/Poolable.hpp"

#include <gtest/gtest.h>
#include <memory>

using namespace Engine;
using Norva::Tools::Pool::Pool;
using Norva::Tools::Pool::Poolable;

namespace
{
// Counts the callbacks: PoolInit runs when a copy is handed out, PoolRelease when it is made and
// again when it is returned.
class Dart : public Poolable
{
public:
    int Inits = 0;
    int Releases = 0;
    void PoolInit() override { ++Inits; }
    void PoolRelease() override { ++Releases; }
};

std::shared_ptr<NodeTemplate> DartTemplate()
{
    // The pool entry carries just a template and a count, so the id has to be set here, on the
    // component that gets cloned.
    return std::make_shared<NodeTemplate>("Dart", [](Node& root)
                                          { root.AddComponent<Dart>()->m_poolId = "dart_particle"; });
}

class PoolTest : public ::testing::Test
{
protected:
    App app{AppSettings{540, 960}};
    Pool* pool = Make();

    static Pool* Make()
    {
        auto node = Node::Create("Pool");
        auto* p = node->AddComponent<Pool>();
        // Two copies to make up front. The entry is added before the node joins the scene, so the
        // pool finds it when it wakes.
        p->m_pooledItems.push_back({DartTemplate(), 2});
        SceneManager::ActiveScene()->Root()->AddChild(node);
        return p;
    }
};
} // namespace

TEST_F(PoolTest, CopiesAreMadeUpFrontAndReused)
{
    EXPECT_TRUE(pool->IsRegistered("dart_particle"));
    EXPECT_EQ(pool->IdleCount("dart_particle"), 2u);
    auto* a = static_cast<Dart*>(pool->GetObject("dart_particle"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetNode()->Name(), "Dart 0");
    EXPECT_TRUE(a->GetNode()->ActiveInHierarchy());
    EXPECT_NE(a->GetNode()->Parent(), pool->GetNode());
    EXPECT_EQ(a->Inits, 1);
    pool->PoolObject(a);
    EXPECT_FALSE(a->GetNode()->ActiveSelf());
    EXPECT_EQ(a->GetNode()->Parent(), pool->GetNode());
    EXPECT_EQ(a->Releases, 2); // once made, once returned
    // The returned copy waits behind the other idle one.
    EXPECT_EQ(pool->GetObject("dart_particle")->GetNode()->Name(), "Dart 1");
    // The return left the idle queue as "Dart 1", then a. "Dart 1" has just been taken, so a comes
    // round again.
    EXPECT_EQ(pool->GetObject("dart_particle"), a);
}

TEST_F(PoolTest, ADryPoolClonesOnDemandUnlessOnlyPooledCopiesAreWanted)
{
    pool->GetObject("dart_particle");
    pool->GetObject("dart_particle");
    // With true, an empty queue gives null instead of a new clone, so such callers must check the
    // result.
    EXPECT_EQ(pool->GetObject("dart_particle", true), nullptr);
    Poolable* clone = pool->GetObject("dart_particle");
    ASSERT_NE(clone, nullptr);
    // Names are not unique: the copies made up front were "Dart 0" and "Dart 1", and the first
    // extra clone is "Dart 1" again. Do not identify a copy by its name.
    EXPECT_EQ(clone->GetNode()->Name(), "Dart 1");
    EXPECT_EQ(pool->GetObject("dart_particle")->GetNode()->Name(), "Dart 2");
}

TEST_F(PoolTest, ReturningAnIdleCopyAgainChangesNothing)
{
    Poolable* a = pool->GetObject("dart_particle");
    pool->PoolObject(a);
    pool->PoolObject(a);
    EXPECT_EQ(pool->IdleCount("dart_particle"), 2u);
    // One release from being made and one from the first return; the second return is ignored. If
    // it were queued twice, the idle count would be 3 and two callers could be given the same
    // object.
    EXPECT_EQ(static_cast<Dart*>(a)->Releases, 2);
}

TEST_F(PoolTest, UnknownIdsAreLoggedAndForeignObjectsDestroyed)
{
    Log::Capture capture;
    EXPECT_EQ(pool->GetObject("tornado_nope"), nullptr);
    EXPECT_EQ(capture.Count("tornado_nope type is not registered in pool"), 1u);
    Node* stray = SceneManager::ActiveScene()->CreateNode("Stray");
    auto* foreign = stray->AddComponent<Dart>();
    foreign->m_poolId = "not_pooled";
    pool->PoolObject(foreign);
    // An object whose id has no pool is destroyed together with its node, so a caller must not use
    // it after returning it.
    EXPECT_TRUE(stray->IsDestroyed());
}

TEST_F(PoolTest, DestroyingAPoolForgetsIt)
{
    pool->DestroyPool("dart_particle");
    EXPECT_FALSE(pool->IsRegistered("dart_particle"));
    app.Step(1.0f / 60.0f);
    EXPECT_EQ(pool->GetNode()->ChildCount(), 0u);
}
