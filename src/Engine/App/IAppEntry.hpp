#pragma once

namespace Engine
{

class App;

// A program run by App::Run: the game, a demo. The App, its platform and renderer exist before Init
// and after Shutdown.
class IAppEntry
{
public:
    virtual ~IAppEntry() = default;
    // Builds the scene and what the entry needs; false: nothing to run.
    virtual bool Init(App& app) = 0;
    // After every frame (App::Quit ends the run).
    virtual void Update(App& app) = 0;
    // After the last frame, with the scene still there; the program's exit status.
    virtual int Shutdown(App& app) = 0;
};

} // namespace Engine
