#pragma once

#include "Engine/Scene/Component.hpp"

namespace Engine::Resources
{
class ResourceCache;
}

namespace Norva::Demo
{

// The framework's gallery: counters, progress bars, a spinner and a loading button, buttons with
// looks, a bubble and a notice panel; it flies coins and stars to their counters and opens the
// message popup. `tumble --demo widgets` shows it.
class WidgetsDemo : public Engine::Component
{
public:
    // Builds the scene into the active scene; false when a piece it needs is missing.
    static bool Build(Engine::Resources::ResourceCache& resources);

protected:
    void Start() override;

private:
    Engine::Routine Script();
};

} // namespace Norva::Demo
