#pragma once

namespace Engine::Platform
{

// Whether the system may dim and lock the screen. Kept awake while a level is played.
class ScreenSaver
{
public:
    static void SetKeepAwake(bool keepAwake);
    static bool IsKeptAwake();
};

} // namespace Engine::Platform
