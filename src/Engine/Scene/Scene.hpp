#pragma once

#include "Engine/Scene/Node.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

// One loaded scene: a root node whose children are the scene's top-level nodes. Nothing under a
// scene wakes up before the scene is activated (SceneManager does that).
class Scene
{
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }
    Node* Root() const { return m_root.get(); }
    bool IsActivated() const { return m_activated; }

    Node* CreateNode(std::string name) { return m_root->CreateChild(std::move(name)); }
    Node* Find(std::string_view path) const { return m_root->Find(path); }

private:
    friend class SceneManager;
    void SetActivated(bool activated);

    std::string m_name;
    std::shared_ptr<Node> m_root;
    bool m_activated = false;
};

} // namespace Engine
