#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Node.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

// A factory that builds a node tree: our stand-in for an authored prefab. The builder receives a
// fresh detached root (named after the template) and adds components and children to it; nothing
// wakes up until the tree joins an active hierarchy.
class NodeTemplate
{
public:
    using Builder = std::function<void(Node& root)>;

    NodeTemplate(std::string name, Builder builder) : m_name(std::move(name)), m_builder(std::move(builder))
    {
    }

    const std::string& Name() const { return m_name; }
    // A detached copy; the caller owns it until it is added to a parent.
    std::shared_ptr<Node> Build() const;
    // A copy under `parent` (the active scene's root when null).
    Node* Instantiate(Node* parent = nullptr) const;
    Node* Instantiate(Node* parent, Vector3 localPosition,
                      Quaternion localRotation = Quaternion::Identity()) const;
    // The copy's component of type T (null when the template does not add one).
    template <typename T> T* Instantiate(Node* parent = nullptr) const
    {
        Node* node = Instantiate(parent);
        return node != nullptr ? node->GetComponent<T>() : nullptr;
    }

private:
    std::string m_name;
    Builder m_builder;
};

// Templates by name, for content that refers to them as data.
class Templates
{
public:
    static void Register(std::shared_ptr<NodeTemplate> nodeTemplate);
    [[nodiscard]] static bool TryGet(std::string_view name, std::shared_ptr<NodeTemplate>& out);
    // Null, with a warning, when the name is unknown.
    static Node* Instantiate(std::string_view name, Node* parent = nullptr);
    static void Clear();
};

} // namespace Engine
