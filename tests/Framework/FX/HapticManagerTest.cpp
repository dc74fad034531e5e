/*
 * Follows haptic calls through the log, since a test cannot feel a vibration. Presets, a repeating
 * custom pattern and the on/off switch are checked by counting the "play" lines they leave, and
 * the capture is cleared between phases so that earlier lines are not counted again.
 */
#include "Framework/FX/HapticManager.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/Haptics.hpp"
#include "Engine/Scene/SceneManager.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using Norva::FX::HapticManager;

TEST(HapticManagerTest, PresetsPlayAndACustomPatternBeatsUntilStopped)
{
    App app{AppSettings{540, 960}};
    auto* haptics = SceneManager::ActiveScene()->CreateNode("Haptics")->AddComponent<HapticManager>();
    haptics->m_verbose = true;
    app.Step(1.0f / 60.0f);
    ASSERT_TRUE(haptics->CanVibrate());
    Log::Capture capture;
    haptics->HapticHeavyImpact();
    EXPECT_EQ(capture.Count("[Haptic Manager] play HeavyImpact"), 1u);
    EXPECT_EQ(capture.Count("[Haptic Manager] HapticHeavyImpact"), 1u); // the verbose trace
    capture.Clear();
    haptics->StartCustomContinuousHaptic(0.25f);
    app.RunSeconds(1.0);
    const std::size_t beats = capture.Count("play LightImpact");
    // A beat every 0.25 s over 1 s makes four; a fifth is allowed for a beat that falls on the
    // edge of the interval.
    EXPECT_GE(beats, 4u);
    EXPECT_LE(beats, 5u);
    haptics->StopContinuousHaptic();
    capture.Clear();
    app.RunSeconds(1.0);
    EXPECT_EQ(capture.Count("play LightImpact"), 0u);
    haptics->SetHapticsActive(false);
    haptics->HapticSuccess();
    EXPECT_EQ(capture.Count("play Success"), 0u);
    haptics->SetHapticsActive(true);
}
