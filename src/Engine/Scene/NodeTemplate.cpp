/*
 * Builds node trees from a builder function and keeps such templates in a registry under their
 * names. Build makes the tree detached, and both Instantiate overloads hand it to AddChild, so its
 * components can only wake once the whole tree is in place.
 */
#include "Engine/Scene/NodeTemplate.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Scene/SceneManager.hpp"

#include <map>

namespace Engine
{

std::shared_ptr<Node> NodeTemplate::Build() const
{
    auto root = Node::Create(m_name);
    if (m_builder)
        m_builder(*root);
    return root;
}

Node* NodeTemplate::Instantiate(Node* parent) const
{
    if (parent == nullptr)
        parent = SceneManager::ActiveScene()->Root();
    return parent->AddChild(Build());
}

Node* NodeTemplate::Instantiate(Node* parent, Vector3 localPosition, Quaternion localRotation) const
{
    if (parent == nullptr)
        parent = SceneManager::ActiveScene()->Root();
    // The pose goes on while the tree is still detached. AddChild keeps local values by default,
    // so it ends up relative to the parent and is already set when components wake.
    auto root = Build();
    root->SetLocalPosition(localPosition);
    root->SetLocalRotation(localRotation);
    return parent->AddChild(std::move(root));
}

namespace
{
std::map<std::string, std::shared_ptr<NodeTemplate>, std::less<>>& Registry()
{
    // Built on first call, so templates can be registered during static initialisation.
    static std::map<std::string, std::shared_ptr<NodeTemplate>, std::less<>> registry;
    return registry;
}
} // namespace

void Templates::Register(std::shared_ptr<NodeTemplate> nodeTemplate)
{
    // A second template with the same name replaces the first; null is ignored.
    if (nodeTemplate)
        Registry()[nodeTemplate->Name()] = std::move(nodeTemplate);
}

bool Templates::TryGet(std::string_view name, std::shared_ptr<NodeTemplate>& out)
{
    auto it = Registry().find(name);
    if (it == Registry().end())
    {
        out.reset();
        return false;
    }
    out = it->second;
    return true;
}

Node* Templates::Instantiate(std::string_view name, Node* parent)
{
    std::shared_ptr<NodeTemplate> found;
    if (!TryGet(name, found))
    {
        Log::Warning("Template '" + std::string(name) + "' is not registered");
        return nullptr;
    }
    return found->Instantiate(parent);
}

void Templates::Clear()
{
    Registry().clear();
}

} // namespace Engine
