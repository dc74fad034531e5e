/*
 * Owns the loaded scenes and drives their components through each frame. A scene is built inactive
 * from its registered builder, either at once by LoadScene or in EndOfFramePass for an
 * asynchronous load, and both paths finish in ActivateLoaded. UpdatePass starts and updates
 * components, LateUpdatePass runs only those already started, and EndOfFramePass frees what was
 * queued for destruction before it handles loads. All of them share one State object, which has no
 * locking, so calls must come from one thread.
 */
#include "Engine/Scene/SceneManager.hpp"

#include "Engine/Core/Log.hpp"

#include <algorithm>
#include <map>

namespace Engine
{

namespace
{
struct State
{
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* active = nullptr;
    Scene* persistent = nullptr;
    std::vector<std::shared_ptr<SceneLoadOperation>> loads;
    std::vector<std::shared_ptr<Node>> pendingNodes;
    // The weak pointer guards the raw one: if the node has died, its component is gone too and the
    // entry is skipped.
    std::vector<std::pair<std::weak_ptr<Node>, Component*>> pendingComponents;
    // Reused by both update passes to keep its capacity, so the passes must not nest.
    std::vector<Component*> scratch;
};

State& S()
{
    static State state;
    return state;
}

constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
} // namespace

void SceneManager::RegisterScene(std::string name, Builder builder)
{
    S().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name)
{
    return S().builders.find(name) != S().builders.end();
}

Scene* SceneManager::CreateScene(std::string name)
{
    auto scene = std::make_unique<Scene>(std::move(name));
    Scene* raw = scene.get();
    S().scenes.push_back(std::move(scene));
    raw->SetActivated(true);
    if (S().active == nullptr)
        S().active = raw;
    return raw;
}

Scene* SceneManager::LoadScene(std::string_view name, SceneLoadMode mode)
{
    auto it = S().builders.find(name);
    if (it == S().builders.end())
    {
        Log::Warning("Scene '" + std::string(name) + "' is not registered");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->m_name = std::string(name);
    op->m_mode = mode;
    auto scene = std::make_unique<Scene>(std::string(name));
    op->m_scene = scene.get();
    // The scene is listed before its builder runs but is not activated yet, so nodes wake only in
    // ActivateLoaded, when the tree is complete.
    S().scenes.push_back(std::move(scene));
    // Runs a copy, since the builder may register a scene under the same name and so replace the
    // stored function while it executes.
    const Builder builder = it->second;
    builder(*op->m_scene);
    op->m_built = true;
    ActivateLoaded(*op);
    return op->m_scene;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, SceneLoadMode mode)
{
    if (!HasScene(name))
    {
        Log::Warning("Scene '" + std::string(name) + "' is not registered");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->m_name = std::string(name);
    op->m_mode = mode;
    // Only queues the request; the builder runs in the next EndOfFramePass that picks it up.
    S().loads.push_back(op);
    return op;
}

void SceneManager::ActivateLoaded(SceneLoadOperation& op)
{
    Scene* scene = op.m_scene;
    if (op.m_mode == SceneLoadMode::Single)
    {
        // Gathered first because UnloadScene erases from the list being walked. The persistent
        // scene and scenes of pending loads survive a Single load.
        std::vector<Scene*> others;
        for (const auto& s : S().scenes)
        {
            const bool loading = std::any_of(S().loads.begin(), S().loads.end(),
                                             [&](const auto& l) { return l->m_scene == s.get(); });
            if (s.get() != scene && s.get() != S().persistent && !loading)
                others.push_back(s.get());
        }
        for (Scene* other : others)
            UnloadScene(other);
    }
    // The old scenes are gone by now, so their destroy hooks run before anything in the new scene
    // wakes.
    S().active = scene;
    scene->SetActivated(true);
    // Set before the callback, so that OnCompleted sees a finished operation.
    op.m_progress = 1.0f;
    op.m_done = true;
    op.OnCompleted();
}

void SceneManager::UnloadScene(Scene* scene)
{
    auto& scenes = S().scenes;
    auto it = std::find_if(scenes.begin(), scenes.end(), [scene](const auto& s) { return s.get() == scene; });
    if (it == scenes.end())
        return;
    // Taken out of the list before it is destroyed, so hooks that run during teardown no longer
    // find this scene through the manager, and the active scene has already been replaced if
    // another activated one exists.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes.erase(it);
    if (S().active == scene)
        S().active = nullptr;
    if (S().persistent == scene)
        S().persistent = nullptr;
    if (S().active == nullptr)
    {
        for (const auto& s : scenes)
        {
            if (s.get() != S().persistent && s->IsActivated())
            {
                S().active = s.get();
                break;
            }
        }
    }
    owned.reset();
}

Scene* SceneManager::ActiveScene()
{
    if (S().active == nullptr)
    {
        for (const auto& s : S().scenes)
            if (s.get() != S().persistent && s->IsActivated())
                return S().active = s.get();
        // Reached when no activated scene besides the persistent one is left, so callers get a
        // scene in every case.
        S().active = CreateScene("Default");
    }
    return S().active;
}

void SceneManager::SetActiveScene(Scene* scene)
{
    S().active = scene;
}

std::size_t SceneManager::SceneCount()
{
    return S().scenes.size();
}

Scene* SceneManager::SceneAt(std::size_t index)
{
    return index < S().scenes.size() ? S().scenes[index].get() : nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name)
{
    for (const auto& s : S().scenes)
        if (s->Name() == name)
            return s.get();
    return nullptr;
}

void SceneManager::DontDestroyOnLoad(Node* node)
{
    if (node == nullptr)
        return;
    if (S().persistent == nullptr)
    {
        // CreateScene makes its scene active when there is none, which must not happen to the
        // persistent scene, so the earlier value is put back.
        Scene* previousActive = S().active;
        S().persistent = CreateScene(kPersistentSceneName);
        S().active = previousActive;
    }
    // A node already in the persistent scene keeps its parent; others move directly under its root
    // with their world transform unchanged.
    node->Root() == S().persistent->Root() ? void() : node->SetParent(S().persistent->Root(), true);
}

namespace
{
Node* FindTagIn(Node* node, std::string_view tag)
{
    for (std::size_t i = 0; i < node->ChildCount(); ++i)
    {
        Node* child = node->Child(i);
        // An inactive or destroyed node hides its whole subtree from the search.
        if (child->IsDestroyed() || !child->ActiveInHierarchy())
            continue;
        if (child->CompareTag(tag))
            return child;
        if (Node* found = FindTagIn(child, tag))
            return found;
    }
    return nullptr;
}

void FindTagsIn(Node* node, std::string_view tag, std::vector<Node*>& out)
{
    for (std::size_t i = 0; i < node->ChildCount(); ++i)
    {
        Node* child = node->Child(i);
        if (child->IsDestroyed() || !child->ActiveInHierarchy())
            continue;
        if (child->CompareTag(tag))
            out.push_back(child);
        FindTagsIn(child, tag, out);
    }
}

void CollectIn(Node* node, std::vector<Component*>& out)
{
    // Components are listed depth first, a node's own before those of its children, and this is
    // the order in which the passes call them.
    if (!node->ActiveInHierarchy() || node->IsDestroyed())
        return;
    for (std::size_t i = 0; i < node->ComponentCount(); ++i)
    {
        Component* c = node->ComponentAt(i);
        if (c->IsActiveAndEnabled())
            out.push_back(c);
    }
    for (std::size_t i = 0; i < node->ChildCount(); ++i)
        CollectIn(node->Child(i), out);
}
} // namespace

Node* SceneManager::FindWithTag(std::string_view tag)
{
    for (const auto& s : S().scenes)
        if (Node* found = FindTagIn(s->Root(), tag))
            return found;
    return nullptr;
}

void SceneManager::FindNodesWithTag(std::string_view tag, std::vector<Node*>& out)
{
    for (const auto& s : S().scenes)
        FindTagsIn(s->Root(), tag, out);
}

void SceneManager::Collect(std::vector<Component*>& out)
{
    out.clear();
    for (const auto& s : S().scenes)
        CollectIn(s->Root(), out);
}

void SceneManager::UpdatePass()
{
    auto& list = S().scratch;
    Collect(list);
    s_inPass = true;
    // Starts run in a loop of their own, so the components listed for this frame are started
    // before the first Update. State is checked again for each one because an earlier hook may
    // have disabled it. Components added meanwhile are not in the list and wait for the next pass.
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        Component* c = list[i];
        if (!c->m_started && c->IsActiveAndEnabled())
        {
            c->m_started = true;
            c->Start();
        }
    }
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        Component* c = list[i];
        if (c->m_started && c->IsActiveAndEnabled() && !c->GetNode()->IsDestroyed())
            c->Update();
    }
    s_inPass = false;
}

void SceneManager::LateUpdatePass()
{
    auto& list = S().scratch;
    // Collected afresh, so the list includes components added during Update, but the m_started
    // test holds them back until UpdatePass has started them.
    Collect(list);
    s_inPass = true;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        Component* c = list[i];
        if (c->m_started && c->IsActiveAndEnabled() && !c->GetNode()->IsDestroyed())
            c->LateUpdate();
    }
    s_inPass = false;
}

void SceneManager::QueueDestroy(std::shared_ptr<Node> node)
{
    S().pendingNodes.push_back(std::move(node));
}

void SceneManager::QueueDestroy(Component* component)
{
    // Marked at once so that lookups skip it, while the memory stays valid until EndOfFramePass.
    component->m_destroyed = true;
    S().pendingComponents.emplace_back(component->GetNode()->WeakFromThis(), component);
}

void SceneManager::EndOfFramePass()
{
    // OnDestroy may destroy more: drain until nothing is left.
    for (int round = 0; round < 64 && (!S().pendingComponents.empty() || !S().pendingNodes.empty()); ++round)
    {
        // Moved out first, because hooks may append to the pending list while this batch is being
        // walked.
        auto components = std::move(S().pendingComponents);
        S().pendingComponents.clear();
        for (auto& [weakNode, component] : components)
            if (auto node = weakNode.lock())
                node->ReleaseComponent(component);
        auto nodes = std::move(S().pendingNodes);
        S().pendingNodes.clear();
        for (auto& node : nodes)
            node->DestroyNow();
    }

    // Background loads: build at the end of the frame they began, activate once allowed.
    auto loads = S().loads;
    // Walks a copy, as activation callbacks may queue loads and the erase below shrinks the
    // original. Loads added here wait for the next frame.
    for (const auto& op : loads)
    {
        if (!op->m_built)
        {
            auto it = S().builders.find(op->m_name);
            auto scene = std::make_unique<Scene>(op->m_name);
            op->m_scene = scene.get();
            S().scenes.push_back(std::move(scene));
            if (it != S().builders.end())
            {
                const Builder builder = it->second;
                builder(*op->m_scene);
            }
            op->m_built = true;
            // Stays at 0.9 while the built scene waits for AllowSceneActivation; ActivateLoaded
            // sets it to 1.
            op->m_progress = 0.9f;
        }
        if (op->m_built && op->AllowSceneActivation && !op->m_done)
        {
            // Removed before activation, so a Single load triggered from a callback no longer
            // counts this scene as loading and can unload it. `op` refers into the copy and stays
            // valid.
            std::erase(S().loads, op);
            ActivateLoaded(*op);
        }
    }
}

void SceneManager::Reset()
{
    // Pending loads are dropped without calling OnCompleted. Registered builders are kept.
    S().loads.clear();
    S().pendingComponents.clear();
    S().pendingNodes.clear();
    // Tests the list again after each unload, so scenes created by destroy hooks are unloaded too.
    while (!S().scenes.empty())
        UnloadScene(S().scenes.back().get());
    S().active = nullptr;
    S().persistent = nullptr;
}

} // namespace Engine
