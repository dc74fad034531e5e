#pragma once

#include <functional>

namespace Engine
{

// What the system tells the app at once, outside the frame loop.
enum class AppNotice
{
    LowMemory,   // free what can be rebuilt
    Terminating, // the app is about to be ended: keep what must survive, now
};

// The window and its event pump, implemented on SDL by the platform layer. The App calls PollEvents
// once at the start of every frame; the platform feeds Input (Input::Enqueue), keeps Screen's size
// and safe area current, and reports a quit request.
class IPlatform
{
public:
    virtual ~IPlatform() = default;

    virtual void PollEvents() = 0;
    virtual bool QuitRequested() const = 0;
    // Shows the frame just rendered (buffer swap); nothing for offscreen targets.
    virtual void Present() = 0;
    // Seconds from a steady clock, for real-time frame pacing.
    virtual double NowSeconds() const = 0;
    // True when the swap already waits for the display, so the App need not sleep.
    virtual bool PacesFrames() const { return false; }
    // True while the app is in the background (window minimised or without focus, or the system
    // sent the app there); the App reports each change after PollEvents.
    virtual bool InBackground() const { return false; }
    // Where the platform delivers AppNotice: synchronously, when the system sends it, which on a
    // phone may be another thread than the frame loop's (null: nobody listens).
    virtual void SetNoticeHandler(std::function<void(AppNotice)> handler) { (void)handler; }
};

} // namespace Engine
