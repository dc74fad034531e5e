// Density as a real X server reports it. In a program of its own: the test points SDL at an X server
// that is gone once it ends, which no other test of the same process could live with.
#include "Engine/App/App.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/Platform/SdlWindow.hpp"
#include "Engine/UI/EventSystem.hpp"

#include <SDL.h>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Engine;
using namespace Engine::Platform;

namespace
{

// An X server of its own (Xvfb) whose screen has the given density; it goes with the test.
class XServer
{
public:
    explicit XServer(int dpi)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]), density = std::to_string(dpi);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1080x2340x24", "-dpi",
                     density.c_str(), "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The server writes its display number once it accepts connections.
        char c = 0;
        while (m_pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            m_display += c;
        ::close(fds[0]);
    }
    ~XServer()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", empty when the server did not start.
    std::string Display() const { return m_display.empty() ? "" : ":" + m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

} // namespace

// A real X server whose screen says 440 dots per inch, a phone's density: the window hands it to the
// screen, and a press may slide as far in inches as on a 160-dpi screen before it is a drag.
TEST(SdlWindowDensityTest, TheDisplaysDensityReachesTheScreenAndTheDragThreshold)
{
    const XServer server(440);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // Xvfb's RandR output has no physical size; the core protocol's screen size is what -dpi sets.
    SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
    const float own = UI::EventSystem().DragThreshold;
    {
        WindowOptions options;
        options.Width = 200;
        options.Height = 400;
        options.Hidden = true;
        std::unique_ptr<SdlWindow> window;
        {
#if defined(__SANITIZE_ADDRESS__)
            // SDL's X driver starts its input-method support on the desktop bus, and the bus library
            // keeps what it allocated for a bus that is not there until the process ends.
            __lsan::ScopedDisabler busAllocations;
#endif
            ASSERT_TRUE(SdlWindow::TryCreate(options, window));
        }
        EXPECT_EQ(window->VideoDriver(), "x11");
        EXPECT_NEAR(Screen::Dpi(), 440.0f, 2.0f);
        App app(AppSettings{200, 400});
        app.SetPlatform(window.get());
        app.Step(1.0f / 60.0f);
        EXPECT_NEAR(app.GetEventSystem().DragThreshold, own * 440.0f / Screen::CT_BASELINE_DPI, 0.2f);
        app.SetPlatform(nullptr);
    }
    Screen::SetDpi(0);
}
