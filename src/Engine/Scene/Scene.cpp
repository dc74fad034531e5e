/*
 * Ties a scene to its root node, through which activation and teardown reach the whole tree.
 */
#include "Engine/Scene/Scene.hpp"

namespace Engine
{

Scene::Scene(std::string name) : m_name(std::move(name)), m_root(Node::Create(m_name))
{
    m_root->m_sceneOfRoot = this;
}

Scene::~Scene()
{
    // Lifecycle hooks run while the scene is still whole.
    std::shared_ptr<Node> root = m_root;
    // Counts down, and Child(i) gives null past the end, so the list may shrink as children are
    // destroyed.
    for (std::size_t i = root->ChildCount(); i-- > 0;)
    {
        if (Node* child = root->Child(i))
            child->DestroyNow();
    }
    root->m_sceneOfRoot = nullptr;
}

void Scene::SetActivated(bool activated)
{
    if (m_activated == activated)
        return;
    m_activated = activated;
    m_root->RefreshActiveInHierarchy();
}

} // namespace Engine
