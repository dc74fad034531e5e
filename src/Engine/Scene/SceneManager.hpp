#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Scene.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

enum class SceneLoadMode
{
    Single,   // the new scene replaces every other (except nodes kept by DontDestroyOnLoad)
    Additive, // the new scene joins the loaded ones
};

// A scene being loaded in the background. It is built (inactive) at the end of the frame the load
// began; it becomes active only once AllowSceneActivation is true.
class SceneLoadOperation
{
public:
    bool AllowSceneActivation = true;
    bool IsDone() const { return m_done; }
    // 0.9 while built and waiting for activation, 1 when done.
    float Progress() const { return m_progress; }
    Scene* GetScene() const { return m_scene; }
    Event<> OnCompleted;

private:
    friend class SceneManager;
    std::string m_name;
    SceneLoadMode m_mode = SceneLoadMode::Single;
    Scene* m_scene = nullptr;
    bool m_built = false;
    bool m_done = false;
    float m_progress = 0.0f;
};

// The loaded scenes, scene builders by name, and the per-frame passes over every component.
class SceneManager
{
public:
    using Builder = std::function<void(Scene&)>;

    static void RegisterScene(std::string name, Builder builder);
    static bool HasScene(std::string_view name);

    // Builds the named scene and activates it now; null (with a warning) when no such scene exists.
    static Scene* LoadScene(std::string_view name, SceneLoadMode mode = SceneLoadMode::Single);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                              SceneLoadMode mode = SceneLoadMode::Single);
    // An empty, activated scene, added to the loaded ones.
    static Scene* CreateScene(std::string name);
    static void UnloadScene(Scene* scene);

    // The scene new top-level nodes belong to; a "Default" scene is made on first use.
    static Scene* ActiveScene();
    static void SetActiveScene(Scene* scene);
    static std::size_t SceneCount();
    static Scene* SceneAt(std::size_t index);
    static Scene* GetSceneByName(std::string_view name);
    // Moves the node (with its subtree) to a scene that single loads never unload.
    static void DontDestroyOnLoad(Node* node);

    template <typename T> static T* FindObjectOfType(bool includeInactive = false)
    {
        for (std::size_t i = 0; i < SceneCount(); ++i)
            if (T* t = SceneAt(i)->Root()->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <typename T> static void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false)
    {
        for (std::size_t i = 0; i < SceneCount(); ++i)
            SceneAt(i)->Root()->GetComponentsInChildren<T>(out, includeInactive);
    }
    // Active nodes with the tag, in hierarchy order.
    static Node* FindWithTag(std::string_view tag);
    static void FindNodesWithTag(std::string_view tag, std::vector<Node*>& out);

    // Frame passes, called by the App.
    static void UpdatePass();
    static void LateUpdatePass();
    // Destroys what was destroyed during the frame and advances background loads.
    static void EndOfFramePass();
    static bool InFramePass() { return s_inPass; }

    // Destroys every scene and forgets pending work (tests, shutdown). Registered builders stay.
    static void Reset();

    static void QueueDestroy(std::shared_ptr<Node> node);
    static void QueueDestroy(Component* component);

private:
    static void Collect(std::vector<Component*>& out);
    static void ActivateLoaded(SceneLoadOperation& op);

    static inline bool s_inPass = false;
};

} // namespace Engine
