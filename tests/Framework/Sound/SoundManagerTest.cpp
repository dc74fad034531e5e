/*
 * Plays authored sounds through a manager and checks group volumes, the limit on overlapping
 * copies, pausing and the global switch. A play that cannot happen returns null; the log tells an
 * id missing from the SoundIds file from a listed id without a registered asset. Volumes are set
 * from 0 to 1 but kept in the mixer as decibels.
 */
#include "Framework/Sound/SoundManager.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Audio/AudioDevice.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using Norva::Sound::SoundManager;

namespace
{
// The authored sounds of the assets, on the audio device (the dummy driver without a sound card).
class SoundManagerTest : public ::testing::Test
{
protected:
    App app{AppSettings{540, 960}};
    SoundManager* sounds = Make();

    static SoundManager* Make()
    {
        auto* manager = SceneManager::ActiveScene()->CreateNode("Sounds")->AddComponent<SoundManager>();
        // Build is called by hand, as no frame is stepped before the tests start playing sounds.
        manager->Build();
        return manager;
    }
};
} // namespace

TEST_F(SoundManagerTest, GroupVolumesMapToDecibelsAndBack)
{
    sounds->SetGroupVolume("Music", 0.5f);
    float db = 0.0f;
    ASSERT_TRUE(sounds->m_mixer->GetFloat("VolumeMusic", db));
    // The scale is linear in decibels from -80 to 0: volume 0.5 gives -80 + 0.5 * 80 = -40. Zero
    // volume maps to -80 and full volume to 0.
    EXPECT_FLOAT_EQ(db, -40.0f);
    EXPECT_FLOAT_EQ(sounds->GetGroupVolume("Music"), 0.5f);
    sounds->SetGroupVolume("Effects", 0.0f);
    EXPECT_FLOAT_EQ(sounds->GetGroupVolume("Effects"), 0.0f);
    // Back to the mixer's own (authored) level.
    sounds->ResetGroupVolume("Music");
    EXPECT_FLOAT_EQ(
        sounds->GetGroupVolume("Music"),
        SoundManager::ConvertAttenuationToVolume(sounds->m_mixer->FindGroup("Music")->DefaultVolumeDb));
    EXPECT_FLOAT_EQ(SoundManager::ConvertVolumeToAttenuation(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(SoundManager::ConvertAttenuationToVolume(-80.0f), 0.0f);
}

TEST_F(SoundManagerTest, AnUnknownGroupIsReportedAndAnswersFullVolume)
{
    Log::Capture capture;
    sounds->SetGroupVolume("Ambience", 0.2f);
    EXPECT_FLOAT_EQ(sounds->GetGroupVolume("Ambience"), 1.0f);
    // One error from the set and one from the get. The 0.2 is not kept; an unknown group answers
    // 1.
    EXPECT_EQ(capture.Count(LogLevel::Error, "AudioMixerGroup Ambience is not registered"), 2u);
}

TEST_F(SoundManagerTest, ASingleSourceSoundPlayedTwiceIsHeardOnce)
{
    ASSERT_TRUE(Audio::AudioDevice::IsOpen());
    EXPECT_NE(sounds->PlaySound("sfx_click_generic"), nullptr);
    // Null here means that no source is free: this sound has one, and the first play still holds
    // it. The new play is dropped rather than restarting the old one.
    EXPECT_EQ(sounds->PlaySound("sfx_click_generic"), nullptr);
    EXPECT_TRUE(sounds->IsPlaying("sfx_click_generic"));
    // Two sources: two copies overlap, the third is dropped.
    EXPECT_NE(sounds->PlaySound("sfx_item_pick"), nullptr);
    EXPECT_NE(sounds->PlaySound("sfx_item_pick"), nullptr);
    EXPECT_EQ(sounds->PlaySound("sfx_item_pick"), nullptr);
}

TEST_F(SoundManagerTest, PauseThenStopThenResumePlaysNothing)
{
    ASSERT_NE(sounds->PlaySound("sfx_music"), nullptr);
    sounds->PauseSound("sfx_music");
    // A paused sound counts as not playing, so IsPlaying alone cannot tell paused from stopped.
    EXPECT_FALSE(sounds->IsPlaying("sfx_music"));
    sounds->StopSound("sfx_music");
    sounds->ResumeSound("sfx_music");
    // Stopping also ends the pause, so the later resume has nothing to bring back.
    EXPECT_FALSE(sounds->IsPlaying("sfx_music"));
}

TEST_F(SoundManagerTest, PausedGroupsResume)
{
    ASSERT_NE(sounds->PlaySound("sfx_music"), nullptr);
    sounds->PauseGroup("Music");
    // Pausing by group name reaches a sound that was started by its id, and the group resume below
    // brings it back without a new play.
    EXPECT_FALSE(sounds->IsPlaying("sfx_music"));
    sounds->ResumeGroup("Music");
    EXPECT_TRUE(sounds->IsPlaying("sfx_music"));
    sounds->StopSound("sfx_music");
}

TEST_F(SoundManagerTest, UnknownIdsAndTheSwitchTurnPlaysIntoNothing)
{
    Log::Capture capture;
    EXPECT_EQ(sounds->PlaySound("sfx_nope"), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "sound id sfx_nope not found in SoundIds file"), 1u);
    sounds->SetSoundActive(false);
    EXPECT_EQ(sounds->PlaySound("sfx_click_light"), nullptr);
    // Plays made while the switch is off are dropped, not kept for later. Switching it on again
    // just lets new plays through.
    EXPECT_FALSE(sounds->IsPlaying("sfx_click_light"));
    sounds->SetSoundActive(true);
    EXPECT_NE(sounds->PlaySound("sfx_click_light"), nullptr);
}

TEST_F(SoundManagerTest, AListedSoundWithoutAnAssetIsReported)
{
    sounds->GetNode()->SetName("old");
    // Leaves the bare manager below as the only one in the scene. The fixture's pointer is dead
    // from here on and must not be used again.
    Node::DestroyImmediate(sounds->GetNode());
    auto* bare = SceneManager::ActiveScene()->CreateNode("Bare")->AddComponent<SoundManager>();
    bare->m_soundList.push_back({"sfx_click_generic", nullptr, "Effects", 1.0f, false, 1});
    bare->Build();
    Log::Capture capture;
    // This id is in the SoundIds file but not in the bare manager's list, so it passes the id
    // check and fails at the asset lookup, with a different warning from an unknown id.
    EXPECT_EQ(bare->PlaySound("sfx_click_light"), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "SoundAsset sfx_click_light not registered"), 1u);
}
