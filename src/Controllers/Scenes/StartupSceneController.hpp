#pragma once

// The one object of the start-up scene. While the loader turns it loads the main scene in the
// background and brings the app's services up over several frames, asking for privacy consent on
// the way when it is missing. The main scene takes over once both are done and at least
// m_minWaitingTime seconds (real time) have passed since its load began.

#include "Controllers/Scenes/ServiceHooks.hpp"
#include "Engine/Core/Routine.hpp"
#include "Engine/Scene/Component.hpp"

#include <functional>
#include <memory>
#include <string>

namespace Engine
{
class SceneLoadOperation;
}
namespace Norva::Features::Shared
{
class Spinner;
}
namespace SW::Controllers::Views
{
class PrivacyPopup;
}

namespace SW::Controllers::Scenes
{

class StartupSceneController : public Engine::Component
{
public:
    static constexpr const char* CT_MAIN_SCENE = "Main";
    static constexpr int CT_TARGET_FRAME_RATE = 60;
    // The environment the online services layer is told.
    static constexpr const char* CT_ENVIRONMENT = "production";
    static constexpr const char* CT_FIREBASE_ENGINE_ID = "firebase_analytics";

    Norva::Features::Shared::Spinner* m_loader = nullptr;
    Views::PrivacyPopup* m_privacyPopup = nullptr;
    float m_minWaitingTime = 3.0f;
    // The hosted services' calls; stand-ins until the program sets them.
    ServiceHooks m_hooks;

    Engine::Routine SceneLoadingAsync(std::function<void()> _onComplete);
    Engine::Routine StackInitializationAsync(std::function<void()> _onComplete);
    Engine::Routine PostInitializationStack(std::function<void()> _onComplete);
    Engine::Routine InitializeAnalyticsAndRemoteConfig();
    // Lets the main scene in once both sequences have finished; before that it does nothing.
    void LoadingCompleted();
    // Calls `_onComplete` once the consent question is settled: at once when both answers are
    // Agree, else after the popup has been answered and closed.
    void HandlePrivacyFlow(std::function<void()> _onComplete);

    bool InitStackReady() const { return m_initStackReady; }
    bool SceneLoadReady() const { return m_sceneLoadReady; }
    const std::shared_ptr<Engine::SceneLoadOperation>& SceneLoadOperation() const { return m_sceneLoadOP; }

    // What an analytics engine's ready report starts; an engine may report after this scene is gone,
    // so it works from copies.
    static void OnEngineInitializationComplete(const ServiceHooks& hooks, const std::string& userID,
                                               const std::string& engineID);

protected:
    void Start() override;

private:
    void AfterConsent(const std::function<void()>& _onComplete);

    bool m_initStackReady = false;
    bool m_sceneLoadReady = false;
    std::shared_ptr<Engine::SceneLoadOperation> m_sceneLoadOP;
};

} // namespace SW::Controllers::Scenes
