#pragma once

// The testers' switches of the debug popup, stored in the save (all off on a fresh install), and the
// progress reset.
//
//   if (Debugger::ShouldSkipTimeline()) ...   // every feature gate is open
//   Debugger::ResetProgress();                // back to level 1

namespace SW::Appendix
{

class Debugger
{
public:
    // Every feature gate opens (the timeline reads the same key).
    static bool ShouldSkipTimeline();
    static void SetSkipTimeline(bool on);
    // Tutorial levels start as ordinary ones.
    static bool ShouldSkipTutorialLevels();
    static void SetSkipTutorialLevels(bool on);
    // Kept for the frame-rate counter; only the debug popup shows it.
    static bool ShouldDisplayFPS();
    static void SetDisplayFPS(bool on);
    // The content version sent with the levels becomes "-1" (the player reads the same key).
    static bool ShouldUseAdsContent();
    static void SetUseAdsContent(bool on);

    // Forgets the reached level: the next game is level 1.
    static void ResetProgress();
};

} // namespace SW::Appendix
