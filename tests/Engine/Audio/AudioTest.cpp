/*
 * Plays tones generated in memory through the audio device and checks source states, volumes
 * passed down the mixer groups, and the refusal of bad input. The fixture opens the device before
 * each of its tests and closes it afterwards, while the fallback test does both itself and the
 * JSON test opens none. Sound advances in real time, so playback tests sleep or poll instead of
 * stepping frames.
 */
#include "Engine/Audio/AudioDevice.hpp"
#include "Engine/Audio/AudioSource.hpp"
#include "Engine/Core/Log.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace Engine;
using namespace Engine::Audio;

namespace
{

// A mono 16-bit WAV of a sine tone, made here so the test needs no sound files.
std::string Tone(float seconds, int rate = 22050)
{
    // The fraction is cut off: 0.15 s at 22050 Hz gives 3307 samples.
    const int samples = static_cast<int>(seconds * rate);
    std::string wav;
    // Copies the bytes in the machine's own order. WAV fields are little-endian, so the result is
    // valid on little-endian machines.
    auto u32 = [&](std::uint32_t v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    wav += "RIFF";
    // This size counts what follows the field: 36 bytes of headers plus two bytes for each sample.
    u32(36 + samples * 2);
    wav += "WAVEfmt ";
    // The format block is 16 bytes long: PCM, one channel, the sample rate, bytes per second,
    // bytes per sample frame, bits per sample. Rate * 2 and the 2 after it follow from mono 16-bit
    // sound and must change along with it.
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    wav += "data";
    u32(static_cast<std::uint32_t>(samples * 2));
    // Going through int16_t first keeps the bit pattern of negative samples. The peak of 8000
    // stays well inside the 16-bit limit of 32767, and 0.05 radians a sample is about 175 Hz at
    // the default rate.
    for (int i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.05))));
    return wav;
}

// Polls every 10 ms and returns as soon as the condition holds. The last check after the deadline
// catches a condition that came true during the final sleep, and the steady clock keeps the limit
// independent of changes to the system time.
bool WaitUntil(const std::function<bool()>& condition, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

// Locals of a test body are destroyed before TearDown runs, so a test's own sources are gone
// before the device closes.
class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(AudioDevice::Open()); }
    void TearDown() override { AudioDevice::Close(); }
};

} // namespace

TEST(AudioDeviceTest, FallsBackToTheDummyDriverWhenTheDeviceCannotOpen)
{
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    // No driver has this name, so opening with it fails and Open has to succeed through SDL's
    // dummy driver, with a message in the log.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log::Capture capture;
    ASSERT_TRUE(AudioDevice::Open());
    EXPECT_EQ(AudioDevice::DriverName(), "dummy");
    EXPECT_TRUE(capture.Contains("dummy"));
    AudioDevice::Close();
    // An unset variable is not the same as an empty one, so the two cases are restored
    // differently.
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioTest, ASoundPlaysForItsLengthOnTheDummyDriverAndEnds)
{
    std::shared_ptr<AudioClip> clip;
    ASSERT_TRUE(AudioClip::TryLoadFromMemory(Tone(0.15f), "tone", clip));
    EXPECT_NEAR(clip->LengthSeconds(), 0.15f, 0.01f);
    AudioSource source;
    source.Clip = clip;
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // The limit is far above the 0.15 s of sound to allow for a slow machine; a normal run returns
    // much sooner.
    EXPECT_TRUE(WaitUntil([&] { return !source.IsPlaying(); }, 3.0))
        << "the dummy driver still consumes sound";
}

TEST_F(AudioTest, PauseResumeStopAndLoop)
{
    std::shared_ptr<AudioClip> clip;
    ASSERT_TRUE(AudioClip::TryLoadFromMemory(Tone(0.1f), "tone", clip));
    AudioSource source;
    source.Clip = clip;
    source.Loop = true;
    source.Play();
    // Two and a half times the length of the 0.1 s tone, so a source still playing must have
    // started over.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_TRUE(source.IsPlaying()) << "a loop outlives its clip";

    source.Pause();
    EXPECT_FALSE(source.IsPlaying()) << "paused is not playing";
    EXPECT_TRUE(source.IsPaused());
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());

    // Stop must also clear the paused state; otherwise the UnPause after it would bring the sound
    // back.
    source.Pause();
    source.Stop();
    source.UnPause();
    EXPECT_FALSE(source.IsPlaying()) << "a stopped source does not come back";
    EXPECT_FALSE(source.IsPaused());
}

TEST_F(AudioTest, SourcesNeverTakeEachOthersChannels)
{
    std::shared_ptr<AudioClip> clip;
    // A full second of sound leaves time to start all forty sources and check them before the
    // first one ends.
    ASSERT_TRUE(AudioClip::TryLoadFromMemory(Tone(1.0f), "tone", clip));
    std::vector<std::unique_ptr<AudioSource>> sources;
    for (int i = 0; i < 40; ++i) // more than the first allocation of channels
    {
        sources.push_back(std::make_unique<AudioSource>());
        sources.back()->Clip = clip;
        sources.back()->Play();
    }
    for (auto& s : sources)
        EXPECT_TRUE(s->IsPlaying());
    // If two sources shared a channel, stopping one would silence the other as well.
    sources[3]->Stop();
    EXPECT_FALSE(sources[3]->IsPlaying());
    EXPECT_TRUE(sources[4]->IsPlaying());
}

TEST_F(AudioTest, BadSoundDataIsRefused)
{
    std::shared_ptr<AudioClip> clip;
    Log::Capture capture;
    // Failure shows in three ways: a false result, a pointer that stays empty, and a log message
    // carrying the name passed with the data.
    EXPECT_FALSE(AudioClip::TryLoadFromMemory("not a sound", "junk", clip));
    EXPECT_FALSE(clip);
    EXPECT_TRUE(capture.Contains("junk"));
    AudioSource silent;
    silent.Play(); // no clip: nothing happens
    EXPECT_FALSE(silent.IsPlaying());
}

TEST_F(AudioTest, GroupVolumesMultiplyDownTheChain)
{
    auto mixer = AudioMixer::CreateDefault();
    AudioMixerGroup* music = mixer->FindGroup("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Path, "Master/Music");
    ASSERT_TRUE(mixer->SetFloat("VolumeMusic", -40.0f));
    float db = 0;
    ASSERT_TRUE(mixer->GetFloat("VolumeMusic", db));
    EXPECT_FLOAT_EQ(db, -40.0f);
    // Gain is 10^(dB / 20), so -40 dB gives 0.01. The -6.0206 dB set on the master next halves
    // that to 0.005.
    EXPECT_NEAR(music->Gain(), 0.01f, 1e-4f);
    ASSERT_TRUE(mixer->SetFloat("VolumeMaster", -6.0206f));
    EXPECT_NEAR(music->Gain(), 0.005f, 1e-4f);
    mixer->SetFloat("VolumeMusic", AudioMixer::CT_MIN_DB);
    // The formula would give 0.0001 here, but the lowest level counts as exact silence, hence the
    // exact comparison.
    EXPECT_EQ(music->Gain(), 0.0f) << "-80 dB is silence";
    ASSERT_TRUE(mixer->ClearFloat("VolumeMusic"));
    ASSERT_TRUE(mixer->GetFloat("VolumeMusic", db));
    // Clearing the value brings the group back to 0 dB, its level before the first SetFloat.
    EXPECT_FLOAT_EQ(db, 0.0f);
    EXPECT_FALSE(mixer->SetFloat("VolumeNope", 0));
    EXPECT_FALSE(mixer->GetFloat("VolumeNope", db));
    EXPECT_EQ(mixer->FindMatchingGroups("Music").size(), 1u);
    // One group bears this name, yet four match, because the paths of its children, such as
    // "Master/Music", contain it too.
    EXPECT_EQ(mixer->FindMatchingGroups("Master").size(), 4u);

    std::shared_ptr<AudioClip> clip;
    ASSERT_TRUE(AudioClip::TryLoadFromMemory(Tone(0.5f), "tone", clip));
    AudioSource source;
    source.Clip = clip;
    source.Volume = 0.5f;
    source.OutputGroup = mixer->FindGroup("Effects");
    // Undoes the -6.0206 dB set above, so that only the source's own volume of 0.5 counts. Halving
    // the Effects group then gives 0.25.
    mixer->SetFloat("VolumeMaster", 0);
    EXPECT_FLOAT_EQ(source.EffectiveVolume(), 0.5f);
    mixer->SetFloat("VolumeEffects", -6.0206f);
    EXPECT_NEAR(source.EffectiveVolume(), 0.25f, 1e-3f);
}

TEST(AudioMixerTest, ReadsGroupsFromJson)
{
    std::shared_ptr<AudioMixer> mixer;
    ASSERT_TRUE(AudioMixer::TryFromJson(Json::parse(R"({"groups": [
        {"name": "Master"}, {"name": "Music", "parent": "Master", "volume": -10, "exposed": "VolumeMusic"}]})"),
                                        mixer));
    float db = 0;
    // The value is looked up by the "exposed" name from the JSON, not by the group's own name.
    ASSERT_TRUE(mixer->GetFloat("VolumeMusic", db));
    EXPECT_FLOAT_EQ(db, -10.0f);
    Log::Capture capture;
    // Three different faults are refused: a parent that is not defined, an array where an object
    // is needed, and a group without a name.
    EXPECT_FALSE(
        AudioMixer::TryFromJson(Json::parse(R"({"groups": [{"name": "Music", "parent": "Nope"}]})"), mixer));
    EXPECT_FALSE(AudioMixer::TryFromJson(Json::parse(R"([1, 2])"), mixer));
    EXPECT_FALSE(AudioMixer::TryFromJson(Json::parse(R"({"groups": [{"volume": 1}]})"), mixer));
}
