#pragma once

// The game as a program until the app's start-up scene exists: the services on the preference
// store, the play field, the canvas with the game view and its popups, the first screen, and the
// frame loop; with --autoplay a bot plays the levels through the screen.
//
//   the tumble program calls GameShell::Main when no --demo is given.
//
// Options (besides the settings file's --settings FILE):
//   --headless               no window; a virtual clock that runs as fast as it can
//   --size WxH               screen size in pixels (default 540x1170)
//   --safe-area T[,B[,L,R]]  unsafe borders in pixels (a notch, a home bar)
//   --data-dir DIR           where the game keeps its save
//   --autoplay [greedy|random]  let the bot play (greedy unless told)
//   --levels N               stop after N finished levels
//   --seconds S              stop after S seconds
//   --shot WHEN:PATH         a PNG of the screen at: startup (the loader), privacy (the consent
//                            popup), start, bar, win, lose, or a time in seconds
//   --seed N                 the shared random sequence's seed
//   --rank N                 raise the save's reached level to N first (to look at a later level)
//   --open VIEWID            open this view first (popups over the main view), on the current save
//   --panel Lifes|Home|Leaderboards|Teams   the main view's panel with --open main
//   --locale xx-YY           play in this locale, as if chosen in the language list
//   --tap X,Y[@SECONDS]      tap the screen there (pixels from the top-left) at that time, for
//                            screenshots of what a tap opens
//   --type TEXT[@SECONDS]    type the text (into the field a tap focused) at that time
//   --bench                  print the median CPU cost of a frame at the end, with the line
//                            "frame <ms> physics <ms> update <ms> draw <ms>" (medians over the frames
//                            while a level is played)
//
// SIGINT and SIGTERM end the run as a quit does (the save is written, --bench prints) with status 0.

#include "Controllers/Scenes/GameScene.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class App;
}
namespace SW::Controllers::Views
{

class GameShell
{
public:
    // The storage-backed services of a run, for as long as it lives: the preference store, the
    // wallet's first balances, the special-item generation, timers, lives and boosters.
    class Session
    {
    public:
        explicit Session(const std::filesystem::path& preferenceFile);
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;
        // The wall-clock timers' pass, fed with real seconds.
        void Update(double realDeltaSeconds);
        // Runs inside the App's frames from now on: the backend's completions and the timers' pass
        // in every frame's pumps, and the timers stop and save while the app is in the background.
        void Attach(Engine::App& app);

    private:
        struct Services;
        std::unique_ptr<Services> m_services;
    };

    // What the scene holds once built.
    using SceneRefs = Controllers::Scenes::GameScene::Refs;
    // The game's scene (Controllers::Scenes::GameScene) built straight into the active scene of a
    // running app, without the start-up scene (tests, benchmarks): with the game locale, the first
    // balances and the settings that start-up and the main scene's controller would bring.
    static SceneRefs BuildScene(Engine::Resources::ResourceCache* resources);

    struct Shot
    {
        std::string When; // "start", "bar", "win", "lose", "home" or seconds
        std::string Path;
        bool Taken = false;
    };
    struct Options
    {
        bool Headless = false;
        int Width = 540;
        int Height = 1170;
        float SafeTop = 0, SafeBottom = 0, SafeLeft = 0, SafeRight = 0;
        bool Gles = false; // OpenGL ES 3.0 first, as on a phone
        std::string DataDir;
        bool Autoplay = false;
        bool RandomBot = false;
        int Levels = 0;
        std::optional<double> Seconds;
        std::optional<long> Frames;
        std::vector<Shot> Shots;
        std::optional<int> Seed;
        bool Bench = false;
        bool Stats = false;
        std::optional<int> Rank;
        std::string Open;  // a view id to open first (--open)
        std::string Panel; // the main view's panel (--panel)
        struct Tap
        {
            float X = 0, Y = 0; // pixels from the top-left
            double At = 0;      // seconds from the start
            std::string Text;   // typed instead of a tap when not empty
        };
        std::vector<Tap> Taps; // --tap and --type, in time order once parsed
    };

    // False with `error` for an option it does not know or a bad value.
    static bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error);
    // The program: 0 when it ran to its end (and, with --levels, played them all).
    static int Main(int argc, char** argv);
};

} // namespace SW::Controllers::Views
