#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace Norva::Core
{

// One shared instance per type, created on first use: Instance() finds a live component or makes
// a node named after the type with a T on it. The instance survives scene loads.
template <typename T> class Singleton : public Engine::Component
{
public:
    static T* Instance()
    {
        if (Alive(s_instance))
            return s_instance;
        s_instance = Engine::SceneManager::FindObjectOfType<T>();
        if (Alive(s_instance))
            return s_instance;
        s_instance = nullptr;
        Engine::Node* node = Engine::SceneManager::ActiveScene()->CreateNode(TypeName());
        T* created = node->AddComponent<T>();
        // Awake has cached it when the scene is running; a detached scene still gets its instance.
        if (s_instance == nullptr)
            s_instance = created;
        return s_instance;
    }
    static bool HasInstance() { return Alive(s_instance); }

    // "SW::Appendix::API" -> "API"
    static std::string TypeName()
    {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled != nullptr ? demangled : typeid(T).name();
        std::free(demangled);
        const auto colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }

protected:
    ~Singleton() override
    {
        if (s_instance == static_cast<Engine::Component*>(this))
            s_instance = nullptr;
    }

    // Call first from Awake; false when another instance already exists (this node is then destroyed).
    bool RegisterInstance()
    {
        T* self = static_cast<T*>(this);
        if (Alive(s_instance) && s_instance != self)
        {
            Engine::Node::Destroy(GetNode());
            return false;
        }
        s_instance = self;
        GetNode()->SetName(TypeName());
        m_persistPending = true;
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
    // Moving a node while its scene is being activated would make the activation skip a sibling.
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
    static bool Alive(const T* instance)
    {
        return instance != nullptr && !instance->IsDestroyed() && !instance->GetNode()->IsDestroyed();
    }
    static inline T* s_instance = nullptr;
};

} // namespace Norva::Core
