/*
 * Maintains a tree in which parents own their children through shared pointers and point back with
 * plain ones. Three things flow down the tree: activity, which triggers component hooks; transform
 * dirtiness, which delays matrix work until it is read; and the destroyed mark. Hooks may run
 * arbitrary code during these walks, so state is written before they are called and affected nodes
 * are held alive. Destruction normally marks at once and is carried out later through the
 * SceneManager.
 */
#include "Engine/Scene/Node.hpp"

#include "Engine/Scene/Orientation.hpp"
#include "Engine/Scene/Scene.hpp"
#include "Engine/Scene/SceneManager.hpp"

#include <algorithm>
#include <stdexcept>

namespace Engine
{

Node::Node(std::string name) : m_name(std::move(name)) {}

std::shared_ptr<Node> Node::Create(std::string name)
{
    return std::shared_ptr<Node>(new Node(std::move(name)));
}

Node::~Node()
{
    // Components go first so that their destructors still see the node.
    m_components.clear();
}

void Node::SetLayerRecursively(int layer)
{
    m_layer = layer;
    for (const auto& child : m_children)
        child->SetLayerRecursively(layer);
}

// --- hierarchy ------------------------------------------------------------------------------------

void Node::SetParent(Node* parent, bool worldPositionStays)
{
    if (m_sceneOfRoot != nullptr)
        throw std::logic_error("A scene's root node cannot be moved");
    if (parent == nullptr)
    {
        // Like any top-level node, it goes back to its scene's root.
        Scene* scene = GetScene();
        if (scene == nullptr)
            scene = SceneManager::ActiveScene();
        parent = scene->Root();
    }
    if (parent == m_parent)
        return;
    // A cycle would make every walk up the parents endless.
    if (parent == this || parent->IsChildOf(this))
        throw std::logic_error("A node cannot be moved under itself");

    // The old parent's list may hold the last reference; without this one, the erase below could
    // delete the node in mid-move.
    std::shared_ptr<Node> self = shared_from_this();
    // World values must be read while the old parent is still linked.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();

    if (m_parent != nullptr)
    {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), self));
    }
    m_parent = parent;
    parent->m_children.push_back(self);
    // Needed even when the local values stay the same, since the setters below return early on
    // equal values.
    MarkTransformDirty();
    if (worldPositionStays)
    {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = parent->LossyScale();
        // World scale 2 under parent scale 4 gives local 0.5. For a parent scale near zero the
        // world value is used as it is, which avoids infinities.
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
        SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
    }
    // Comes last so that hooks see the final parent and transform.
    RefreshActiveInHierarchy();
}

Node* Node::CreateChild(std::string name)
{
    return AddChild(Create(std::move(name)));
}

// A detached node is linked directly and keeps its local transform, whatever worldPositionStays
// says. A node that already has a parent goes through SetParent, and passing a scene root there
// throws.
Node* Node::AddChild(std::shared_ptr<Node> child, bool worldPositionStays)
{
    if (!child)
        return nullptr;
    Node* raw = child.get();
    if (raw->m_parent == nullptr && raw->m_sceneOfRoot == nullptr)
    {
        // A detached node: only the caller's pointer keeps it alive until it has a parent.
        if (raw == this || IsChildOf(raw))
            throw std::logic_error("A node cannot be moved under itself");
        raw->m_parent = this;
        m_children.push_back(std::move(child));
        raw->MarkTransformDirty();
        raw->RefreshActiveInHierarchy();
        return raw;
    }
    raw->SetParent(this, worldPositionStays);
    return raw;
}

int Node::SiblingIndex() const
{
    if (m_parent == nullptr)
        return 0;
    const auto& siblings = m_parent->m_children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

// The index counts positions after the node has been taken out. Moving A in [A, B, C] to 2 leaves
// [B, C] and then gives [B, C, A]; larger values clamp to the end, negative ones to the front.
void Node::SetSiblingIndex(int index)
{
    if (m_parent == nullptr)
        return;
    auto& siblings = m_parent->m_children;
    const int current = SiblingIndex();
    std::shared_ptr<Node> self = siblings[static_cast<std::size_t>(current)];
    siblings.erase(siblings.begin() + current);
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, std::move(self));
}

bool Node::IsChildOf(const Node* ancestor) const
{
    for (const Node* n = m_parent; n != nullptr; n = n->m_parent)
        if (n == ancestor)
            return true;
    return false;
}

Node* Node::Root()
{
    Node* n = this;
    while (n->m_parent != nullptr)
        n = n->m_parent;
    return n;
}

Scene* Node::GetScene() const
{
    const Node* n = this;
    while (n->m_parent != nullptr)
        n = n->m_parent;
    return n->m_sceneOfRoot;
}

// Follows names from this node downwards. Empty steps are skipped, so "a//b" equals "a/b" and an
// empty path returns this node. At each level the first live match is final: there is no return to
// a later sibling of the same name.
Node* Node::Find(std::string_view path) const
{
    const Node* current = this;
    while (!path.empty())
    {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (step.empty())
            continue;
        const Node* next = nullptr;
        for (const auto& child : current->m_children)
        {
            if (!child->m_destroyed && child->m_name == step)
            {
                next = child.get();
                break;
            }
        }
        if (next == nullptr)
            return nullptr;
        current = next;
    }
    return const_cast<Node*>(current);
}

// Searches depth first, so a match deep under the first child beats a direct second child. The
// node itself is not tested.
Node* Node::FindDeep(std::string_view name) const
{
    for (const auto& child : m_children)
    {
        if (child->m_destroyed)
            continue;
        if (child->m_name == name)
            return child.get();
        if (Node* found = child->FindDeep(name))
            return found;
    }
    return nullptr;
}

std::string Node::Path() const
{
    // The scene root's name is left out: B under A under the root gives "A/B". In a detached tree
    // the topmost name is included.
    if (m_parent == nullptr || m_parent->m_sceneOfRoot != nullptr)
        return m_name;
    return m_parent->Path() + "/" + m_name;
}

// --- activation -----------------------------------------------------------------------------------

void Node::SetActive(bool active)
{
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    RefreshActiveInHierarchy();
}

// Looks only one level up and relies on the parent's cached flag, so parents must be refreshed
// before their children. A node without a parent is active only as the root of an activated scene.
bool Node::ComputeActiveInHierarchy() const
{
    if (!m_activeSelf || m_destroyed)
        return false;
    if (m_parent != nullptr)
        return m_parent->m_activeInHierarchy;
    return m_sceneOfRoot != nullptr && m_sceneOfRoot->IsActivated();
}

void Node::RefreshActiveInHierarchy()
{
    const bool now = ComputeActiveInHierarchy();
    // An unchanged result ends the walk, because the descendants depend on this flag and not on
    // its cause.
    if (now == m_activeInHierarchy)
        return;
    m_activeInHierarchy = now;
    // Hooks may change the hierarchy: walk by index and re-read sizes.
    for (std::size_t i = 0; i < m_components.size(); ++i)
        m_components[i]->RefreshEnabledState();
    for (std::size_t i = 0; i < m_children.size(); ++i)
    {
        // Keeps the child alive if one of its hooks removes it from the list.
        std::shared_ptr<Node> child = m_children[i];
        child->RefreshActiveInHierarchy();
    }
}

void Node::AttachComponent(std::unique_ptr<Component> component)
{
    // Set first because the refresh below may call Awake and OnEnable, which expect a node. On an
    // inactive node the hooks wait for activation.
    component->m_node = this;
    m_kinds |= component->Kinds();
    Component* raw = component.get();
    m_components.push_back(std::move(component));
    if (m_activeInHierarchy)
        raw->RefreshEnabledState();
}

// --- destruction ----------------------------------------------------------------------------------

void Node::MarkDestroyed()
{
    // Sets node flags only; the components' own flags and hooks are handled when the destruction
    // is carried out.
    m_destroyed = true;
    for (const auto& child : m_children)
        child->MarkDestroyed();
}

void Node::Destroy(Node* node)
{
    if (node == nullptr || node->m_destroyed || node->m_sceneOfRoot != nullptr)
        return;
    // Marking at once hides the subtree from Find and makes a second Destroy do nothing. The queue
    // receives a shared pointer, so the node survives until it is processed.
    node->MarkDestroyed();
    SceneManager::QueueDestroy(node->shared_from_this());
}

void Node::DestroyImmediate(Node* node)
{
    if (node == nullptr || node->m_sceneOfRoot != nullptr)
        return;
    // During a frame pass the request is deferred, so the tree is not taken apart while it is
    // being walked.
    if (SceneManager::InFramePass())
    {
        Destroy(node);
        return;
    }
    node->DestroyNow();
}

void Node::DestroyChildren()
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        Destroy(m_children[i].get());
}

// Runs in a fixed order: mark, OnDisable through the subtree, OnDestroy, then unlink from the
// parent. Components can thus still reach their node and its parents inside the hooks.
void Node::DestroyNow()
{
    // Unlinking may drop the parent's reference, and this method still uses the node until it
    // returns.
    std::shared_ptr<Node> self = shared_from_this();
    MarkDestroyed();
    // The mark set just before forces the computed activity to false.
    RefreshActiveInHierarchy(); // OnDisable through the subtree
    // OnDestroy, depth first.
    struct Walk
    {
        static void Run(Node& n)
        {
            for (std::size_t i = 0; i < n.m_components.size(); ++i)
            {
                Component* c = n.m_components[i].get();
                c->m_routines.StopAll();
                if (c->m_awoken && !c->m_destroyed)
                {
                    // Set before the hook so that OnDestroy cannot run a second time through a
                    // nested call.
                    c->m_destroyed = true;
                    c->OnDestroy();
                }
                c->m_destroyed = true;
            }
            for (std::size_t i = 0; i < n.m_children.size(); ++i)
            {
                std::shared_ptr<Node> child = n.m_children[i];
                Run(*child);
            }
        }
    };
    Walk::Run(*this);
    if (m_parent != nullptr)
    {
        auto& siblings = m_parent->m_children;
        // Looked up only now, since hooks may have changed the parent's list.
        auto it = std::find(siblings.begin(), siblings.end(), self);
        if (it != siblings.end())
            siblings.erase(it);
        m_parent = nullptr;
    }
}

void Node::ReleaseComponent(Component* component)
{
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
    if (it == m_components.end())
        return;
    // Run OnDisable while it still counts as alive, then OnDestroy.
    component->m_destroyed = false;
    const bool wasAwoken = component->m_awoken;
    // Written directly so that the single refresh below takes the disabling branch.
    component->m_enabled = false;
    component->RefreshEnabledState();
    component->m_destroyed = true;
    component->m_routines.StopAll();
    if (wasAwoken)
        component->OnDestroy();
    // Searched again because the hooks may have added or removed components, which invalidates the
    // first iterator.
    it = std::find_if(m_components.begin(), m_components.end(),
                      [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
    if (it != m_components.end())
        m_components.erase(it);
    // Several components can share a bit, so the mask is rebuilt from those left instead of
    // clearing the bits of the removed one.
    m_kinds = 0;
    for (const auto& c : m_components)
        m_kinds |= c->Kinds();
}

// --- transform ------------------------------------------------------------------------------------

void Node::MarkTransformDirty()
{
    // A dirty node's descendants are already dirty: reading a child's matrix also cleans all its
    // ancestors. Stopping here makes repeated moves cheap.
    if (m_worldDirty)
        return;
    m_worldDirty = true;
    for (const auto& child : m_children)
        child->MarkTransformDirty();
}

void Node::SetLocalPosition(Vector3 position)
{
    if (position == m_localPosition)
        return;
    m_localPosition = position;
    MarkTransformDirty();
}

void Node::SetLocalRotation(Quaternion rotation)
{
    if (rotation == m_localRotation)
        return;
    m_localRotation = rotation;
    MarkTransformDirty();
}

Vector3 Node::LocalEulerAngles() const
{
    return Orientation::ToEuler(m_localRotation);
}

void Node::SetLocalEulerAngles(Vector3 degrees)
{
    SetLocalRotation(Quaternion::Euler(degrees));
}

void Node::SetLocalScale(Vector3 scale)
{
    if (scale == m_localScale)
        return;
    m_localScale = scale;
    MarkTransformDirty();
}

void Node::ResetTransform()
{
    SetLocalPosition({});
    SetLocalRotation(Quaternion::Identity());
    SetLocalScale({1, 1, 1});
}

// Rebuilds on demand, first asking the parent, which may rebuild in turn. The reference points at
// the cached matrix, so its contents change after a later move and read; copy it to keep a value.
const Matrix4& Node::WorldMatrix() const
{
    if (m_worldDirty)
    {
        const Matrix4 local = Matrix4::TRS(m_localPosition, m_localRotation, m_localScale);
        m_worldMatrix = m_parent != nullptr ? m_parent->WorldMatrix() * local : local;
        m_worldDirty = false;
    }
    return m_worldMatrix;
}

Vector3 Node::Position() const
{
    const Matrix4& m = WorldMatrix();
    // The matrix is stored by columns, so elements 12 to 14 hold the translation.
    return {m.m[12], m.m[13], m.m[14]};
}

void Node::SetPosition(Vector3 position)
{
    SetLocalPosition(m_parent != nullptr ? m_parent->InverseTransformPoint(position) : position);
}

Quaternion Node::Rotation() const
{
    // Multiplies rotations up the chain instead of extracting them from the matrix, where scale is
    // mixed in. Normalizing limits rounding drift.
    return m_parent != nullptr ? (m_parent->Rotation() * m_localRotation).Normalized() : m_localRotation;
}

void Node::SetRotation(Quaternion rotation)
{
    // Solves parent * local = world for local, hence the inverse on the left.
    SetLocalRotation(m_parent != nullptr ? (m_parent->Rotation().Inverse() * rotation).Normalized()
                                         : rotation);
}

Vector3 Node::EulerAngles() const
{
    return Orientation::ToEuler(Rotation());
}

// Multiplies scales axis by axis and ignores rotations between the levels, so it is only
// approximate when a rotated child sits under a non-uniform scale.
Vector3 Node::LossyScale() const
{
    if (m_parent == nullptr)
        return m_localScale;
    const Vector3 p = m_parent->LossyScale();
    return {p.x * m_localScale.x, p.y * m_localScale.y, p.z * m_localScale.z};
}

void Node::LookAt(Vector3 target, Vector3 worldUp)
{
    const Vector3 direction = target - Position();
    // Closer than about 1e-6 units there is no usable direction, and the rotation stays as it is.
    if (direction.SqrMagnitude() < 1e-12f)
        return;
    SetRotation(Orientation::LookRotation(direction, worldUp));
}

} // namespace Engine
