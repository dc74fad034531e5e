#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine
{

class Scene;

// An object of the scene: a name, a tag, a layer, a place in the hierarchy, a 3D transform and
// components. Parents own their children (shared_ptr); code that keeps a node across frames should
// keep a weak_ptr (WeakFromThis) or check IsDestroyed.
//
// A node is active in the hierarchy when it and all its parents are active and its root belongs to
// an activated scene. Nodes built detached (templates, scenes loading in the background) wake up
// only when they join an active hierarchy.
class Node : public std::enable_shared_from_this<Node>
{
public:
    static std::shared_ptr<Node> Create(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    void SetLayerRecursively(int layer);

    // --- hierarchy -----------------------------------------------------------------------------
    Node* Parent() const { return m_parent; }
    // Moves this node under `parent` (null detaches it). With `worldPositionStays` the world
    // position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Node* parent, bool worldPositionStays = false);
    Node* CreateChild(std::string name);
    // Adopts a detached node (a template's output) as the last child.
    Node* AddChild(std::shared_ptr<Node> child, bool worldPositionStays = false);
    std::size_t ChildCount() const { return m_children.size(); }
    Node* Child(std::size_t index) const
    {
        return index < m_children.size() ? m_children[index].get() : nullptr;
    }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(m_parent ? m_parent->m_children.size() : 0)); }
    bool IsChildOf(const Node* ancestor) const;
    Node* Root();
    Scene* GetScene() const;
    std::shared_ptr<Node> SharedFromThis() { return shared_from_this(); }
    std::weak_ptr<Node> WeakFromThis() { return weak_from_this(); }

    // Child by relative path of names, "a/b/c"; null when a step is missing. Destroyed nodes are skipped.
    Node* Find(std::string_view path) const;
    // First descendant (depth first) with this name.
    Node* FindDeep(std::string_view name) const;
    // "Root/a/b": names from the root of the hierarchy.
    std::string Path() const;

    // --- activation and destruction ------------------------------------------------------------
    void SetActive(bool active);
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }

    // Destroys the node and its subtree at the end of the frame; from now on it counts as gone
    // (IsDestroyed, skipped by finds, updates, layout and drawing).
    static void Destroy(Node* node);
    // Destroys at once (tests, teardown). Inside a frame's update it falls back to Destroy.
    static void DestroyImmediate(Node* node);
    bool IsDestroyed() const { return m_destroyed; }
    // Destroys every child (deferred).
    void DestroyChildren();

    // --- transform -----------------------------------------------------------------------------
    Vector3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vector3 degrees);
    Vector3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vector3 scale);
    void SetLocalScale(float uniform) { SetLocalScale(Vector3{uniform, uniform, uniform}); }
    // Sets position, rotation and scale back to the identity.
    void ResetTransform();

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const;
    Vector3 LossyScale() const;

    const Matrix4& WorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const { return WorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return WorldMatrix().TransformPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocalMatrix().TransformPoint(world); }
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

    // Local +Z, +Y and +X in world space.
    Vector3 Forward() const { return Rotation() * Vector3{0, 0, 1}; }
    Vector3 Up() const { return Rotation() * Vector3{0, 1, 0}; }
    Vector3 Right() const { return Rotation() * Vector3{1, 0, 0}; }
    // Turns the node so that Forward points at `target`.
    void LookAt(Vector3 target, Vector3 worldUp = {0, 1, 0});

    // --- components ----------------------------------------------------------------------------
    template <typename T, typename... Args> T* AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    template <typename T> T* GetComponent() const
    {
        for (const auto& c : m_components)
            if (!c->m_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    template <typename T> void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& c : m_components)
            if (!c->m_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
    }
    // On this node or the nearest parent that has one.
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const
    {
        for (const Node* n = this; n != nullptr; n = n->m_parent)
            if (includeInactive || n->m_activeInHierarchy)
                if (T* t = n->GetComponent<T>())
                    return t;
        return nullptr;
    }
    // On this node or the first descendant (depth first) that has one.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (m_destroyed || (!includeInactive && !m_activeInHierarchy))
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (const auto& child : m_children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (m_destroyed || (!includeInactive && !m_activeInHierarchy))
            return;
        GetComponents<T>(out);
        for (const auto& child : m_children)
            child->GetComponentsInChildren<T>(out, includeInactive);
    }
    // The first live component with all of `kinds` (see ComponentKind); null when none.
    Component* FirstOfKind(std::uint32_t kinds) const
    {
        if ((m_kinds & kinds) != kinds)
            return nullptr;
        for (const auto& c : m_components)
            if ((c->Kinds() & kinds) == kinds && !c->IsDestroyed())
                return c.get();
        return nullptr;
    }
    bool HasKind(std::uint32_t kinds) const { return (m_kinds & kinds) != 0; }
    std::size_t ComponentCount() const { return m_components.size(); }
    Component* ComponentAt(std::size_t index) const
    {
        return index < m_components.size() ? m_components[index].get() : nullptr;
    }

private:
    friend class Component;
    friend class Scene;
    friend class SceneManager;

    explicit Node(std::string name);
    void AttachComponent(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();
    bool ComputeActiveInHierarchy() const;
    void MarkTransformDirty();
    void DestroyNow();
    void ReleaseComponent(Component* component);
    void MarkDestroyed();

    std::string m_name;
    std::string m_tag;
    int m_layer = 0;
    Node* m_parent = nullptr;
    Scene* m_sceneOfRoot = nullptr; // set only on a scene's root node
    std::vector<std::shared_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroyed = false;
    std::uint32_t m_kinds = 0; // union of the components' kinds

    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale{1, 1, 1};
    mutable Matrix4 m_worldMatrix;
    mutable bool m_worldDirty = true;
};

} // namespace Engine
