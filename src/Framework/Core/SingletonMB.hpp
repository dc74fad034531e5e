#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"

namespace Norva::Core
{

// One shared instance per scene component type. The first instance to wake keeps the place; a
// later one destroys its own node. Instance() finds a live one when none is cached, but never
// creates one.
//
//   class UIManager : public SingletonMB<UIManager> { void Awake() override { if (!RegisterInstance())
//   return; ... } };
template <typename T> class SingletonMB : public Engine::Component
{
public:
    static T* Instance()
    {
        if (s_instance != nullptr && !s_instance->IsDestroyed() && !s_instance->GetNode()->IsDestroyed())
            return s_instance;
        s_instance = Engine::SceneManager::FindObjectOfType<T>();
        if (s_instance != nullptr && (s_instance->IsDestroyed() || s_instance->GetNode()->IsDestroyed()))
            s_instance = nullptr;
        return s_instance;
    }
    static bool HasInstance() { return Instance() != nullptr; }

    // Kept alive across scene loads when set before the node wakes.
    bool m_persistAcrossScene = false;

protected:
    ~SingletonMB() override
    {
        if (s_instance == static_cast<Engine::Component*>(this))
            s_instance = nullptr;
    }

    // Call first from Awake; false when another instance already exists (this node is then destroyed).
    bool RegisterInstance()
    {
        T* self = static_cast<T*>(this);
        if (s_instance != nullptr && s_instance != self && !s_instance->IsDestroyed() &&
            !s_instance->GetNode()->IsDestroyed())
        {
            Engine::Node::Destroy(GetNode());
            return false;
        }
        s_instance = self;
        m_persistPending = m_persistAcrossScene;
        return true;
    }

    void Awake() override { RegisterInstance(); }
    // Derived classes that override OnEnable call this first.
    void OnEnable() override
    {
        if (m_persistPending)
            StartRoutine(PersistAtEndOfFrame());
    }

    void OnDestroy() override
    {
        if (s_instance == static_cast<T*>(this))
            s_instance = nullptr;
    }

private:
    // Moving a node while its scene is being activated would make the activation skip a sibling,
    // so the move waits for the end of the frame.
    Engine::Routine PersistAtEndOfFrame()
    {
        co_await Engine::EndOfFrame();
        if (m_persistPending)
        {
            m_persistPending = false;
            Engine::SceneManager::DontDestroyOnLoad(GetNode());
        }
    }

    bool m_persistPending = false;
    static inline T* s_instance = nullptr;
};

} // namespace Norva::Core
