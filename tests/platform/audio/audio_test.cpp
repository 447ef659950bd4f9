// The audio layer: device fallbacks, sound sources and their channels, volumes, and the
// game's synthesised sounds and songs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/sound/SoundEffects.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioVoiceGroup.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/Synth.h"
#include "platform/core/BackgroundJobs.h"
#include "platform/core/Log.h"

namespace ct {
namespace {

// A plain sine of amplitude 0.3 that moves on 0.06 radians a sample, so one cycle takes about 105
// samples. The sample count is seconds times the rate, cut to a whole number.
AudioClip ToneClip(const std::string& name, float seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * AudioClip::kSampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(0.06f * static_cast<float>(i));
    return AudioClip::FromMono(name, samples);
}

// The dummy driver plays in real time; waits (bounded) for a condition that needs it to.
bool WaitFor(const std::function<bool()>& condition) {
    // Asks the condition every 10 ms on the caller's own thread and returns as soon as it holds,
    // so the 3 seconds are only spent when a test is about to fail. The steady clock keeps the
    // limit independent of changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look: the condition may have come true during the final sleep, after the loop's
    // last check.
    return condition();
}

// The device is one instance shared by every test in the process, so volume, pause or log entries
// left by one test would show up in the next. The platform's hold is not let go here; a test that
// sets it has to release it itself.
void ResetDevice() {
    AudioDevice& device = AudioDevice::Instance();
    device.Close();
    device.SetMasterVolume(1);
    device.SetPaused(false);
    device.ClearPlayLog();
}

// Leaves the device closed, because each test picks its own way of opening it. The tests may
// change SDL_AUDIODRIVER, which belongs to the whole process, so the fixture saves it before and
// puts it back after.
class AudioFallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDevice();
        // getenv gives null for an unset variable, and a string must not be built from null. The
        // text is copied because the pointer need not stay valid once a test calls setenv.
        if (const char* driver = std::getenv("SDL_AUDIODRIVER")) savedDriver_ = driver;
    }
    void TearDown() override {
        ResetDevice();
        // An empty saved value stands for a variable that was not set, so it is removed rather
        // than set to an empty text. The last argument of setenv makes it overwrite what the test
        // left.
        if (savedDriver_.empty()) unsetenv("SDL_AUDIODRIVER");
        else setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
    }

    std::string savedDriver_;
};

TEST_F(AudioFallbackTest, WithoutAnyDriverEverythingWorksAndNothingPlays) {
    AudioDevice& device = AudioDevice::Instance();
    // The list is taken as it stands: with one unknown name in it there is no fallback to the
    // dummy driver, unlike Open(false) in the next test.
    EXPECT_FALSE(device.OpenWithDrivers({"no_such_driver"}));
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.DriverName(), "");

    AudioClip clip = ToneClip("beep", 0.5f);
    AudioVoiceGroup source;
    source.PlayOneShot(clip, 0.5f);
    source.Play(clip, true);
    source.Pause();
    source.Resume();
    device.SetMasterVolume(0.3f);
    device.SetPaused(true);
    device.SetPaused(false);
    // Both plays were accepted without an error, but with no device no playback is held, not even
    // for the looping clip.
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PlaybackCount(), 0);
    EXPECT_EQ(device.BusyChannelCount(), 0);
    source.Stop();
    // One record for PlayOneShot and one for Play. Pausing, resuming and changing the volume add
    // none.
    device.Close();
    // What the game asked for is still known, so headless game tests can check it.
    EXPECT_EQ(device.PlayLog().size(), 2u);
}

TEST_F(AudioFallbackTest, MissingConfiguredDriverFallsBackToDummy) {
    // A driver name that SDL does not know makes the configured choice fail, so Open(false) has to
    // go on to the dummy driver to succeed.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    AudioDevice& device = AudioDevice::Instance();
    ASSERT_TRUE(device.Open(false));
    EXPECT_EQ(device.DriverName(), "dummy");
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "no_such_driver");  // the caller's setting is left alone
}

TEST_F(AudioFallbackTest, HeadlessOpensTheDummyDriverAndReopens) {
    AudioDevice& device = AudioDevice::Instance();
    ASSERT_TRUE(device.Open(true));
    EXPECT_EQ(device.DriverName(), "dummy");
    // Checked before anything plays, since the number of channels can grow later.
    EXPECT_EQ(device.AllocatedChannelCount(), AudioDevice::kStartChannels);
    EXPECT_TRUE(device.Open(true));  // already open: no change
    device.Close();
    ASSERT_TRUE(device.Open(true));
    AudioClip clip = ToneClip("beep", 1.0f);
    AudioVoiceGroup source;
    // A play after the close and reopen shows that the second opening gives a working mixer, not
    // just a true result.
    source.PlayOneShot(clip);
    EXPECT_EQ(source.PlaybackCount(), 1);
}

// Opens the dummy device afresh for each test. The clips are members, so they outlive the voice
// groups made in test bodies. The long clip, at 3 seconds, is still sounding when a quick test
// checks it; the short one, at 0.15 seconds, ends well within WaitFor's limit.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDevice();
        // A fatal failure here makes googletest skip the test body, but TearDown still runs and
        // resets the device.
        ASSERT_TRUE(AudioDevice::Instance().Open(true));
    }
    void TearDown() override { ResetDevice(); }

    AudioClip longClip_ = ToneClip("long", 3.0f);
    AudioClip shortClip_ = ToneClip("short", 0.15f);
};

TEST_F(AudioSourceTest, OneShotsOverlapAndTheMainClipReplacesItself) {
    AudioVoiceGroup source;
    source.PlayOneShot(longClip_);
    source.PlayOneShot(longClip_);
    EXPECT_EQ(source.PlaybackCount(), 2);
    EXPECT_EQ(AudioDevice::Instance().BusyChannelCount(), 2);

    source.Play(longClip_, true);
    // The second Play takes the place of the first, so the count below is two one-shots plus one
    // main clip: 3, not 4.
    source.Play(longClip_, true);
    EXPECT_EQ(source.PlaybackCount(), 3);
    // Compares addresses: the source refers to the caller's clip and does not hold a copy, so the
    // clip's lifetime matters.
    EXPECT_EQ(source.Clip(), &longClip_);
    EXPECT_TRUE(source.Loop());
}

TEST_F(AudioSourceTest, ShortOneShotsEndAndFreeTheirChannels) {
    AudioVoiceGroup source;
    source.PlayOneShot(shortClip_);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(WaitFor([&] { return !source.IsPlaying(); }));
    // The channel must be given back to the device as well, not just dropped from the source's own
    // count.
    EXPECT_EQ(AudioDevice::Instance().BusyChannelCount(), 0);
}

TEST_F(AudioSourceTest, ChannelsGrowPastTheFirstAllocation) {
    AudioVoiceGroup source;
    // Six more than the device starts with. The long clips all overlap, so no channel comes free
    // for reuse and the count is only reached if more are allocated.
    const int plays = AudioDevice::kStartChannels + 6;
    for (int i = 0; i < plays; ++i) source.PlayOneShot(longClip_);
    EXPECT_EQ(source.PlaybackCount(), plays);
}

TEST_F(AudioSourceTest, PauseResumeAndStopActOnOneSourceOnly) {
    AudioVoiceGroup a, b;
    a.PlayOneShot(longClip_);
    a.Play(longClip_, true);
    b.PlayOneShot(longClip_);

    a.Pause();
    EXPECT_TRUE(a.IsPaused());
    EXPECT_FALSE(a.IsPlaying());
    // A paused playback keeps its channel and is still counted, though IsPlaying is false.
    // PlaybackCount therefore tells what is held, not what is heard.
    EXPECT_EQ(a.PlaybackCount(), 2);
    EXPECT_TRUE(b.IsPlaying());

    a.UnPause();
    EXPECT_TRUE(a.IsPlaying());

    a.Stop();
    EXPECT_EQ(a.PlaybackCount(), 0);
    EXPECT_EQ(b.PlaybackCount(), 1);
}

TEST_F(AudioSourceTest, GlobalPauseHoldsEverythingAndKeepsASourcesOwnPause) {
    AudioDevice& device = AudioDevice::Instance();
    // One source has a pause of its own and the other only meets the device's pause, so lifting
    // the latter must free just one of them.
    AudioVoiceGroup held, free;
    held.PlayOneShot(shortClip_);
    held.Pause();
    device.SetPaused(true);
    free.PlayOneShot(shortClip_);  // starts paused
    // Twice the length of the short clip: a playback that was not really held would have ended by
    // now and the count would be 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(free.PlaybackCount(), 1);

    device.SetPaused(false);
    EXPECT_TRUE(WaitFor([&] { return free.PlaybackCount() == 0; }));
    EXPECT_EQ(held.PlaybackCount(), 1);  // still paused by its source
    held.Resume();
    EXPECT_TRUE(WaitFor([&] { return held.PlaybackCount() == 0; }));
}

// The platform's hold (a window in the background, an ad) and the game's own pause are two
// holds: the sound comes back only when both are let go, whichever goes first.
TEST_F(AudioSourceTest, ThePlatformsHoldAndTheGamesPauseBothHoldTheSound) {
    AudioDevice& device = AudioDevice::Instance();
    AudioVoiceGroup voice;
    device.SetSuspended(true);
    voice.PlayOneShot(shortClip_);
    device.SetPaused(true);
    // Lifting the game's pause must not lift the platform's hold, which was set first and is still
    // on.
    device.SetPaused(false);  // the game resumes while the window is still away
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(voice.PlaybackCount(), 1) << "still held by the platform";
    device.SetSuspended(false);
    EXPECT_TRUE(WaitFor([&] { return voice.PlaybackCount() == 0; }));
}

// SDL_mixer stamps a paused channel with SDL's tick count, and a stamp of 0 reads as "not
// paused": pauses made in the first millisecond of SDL's clock used to be lost, so a fresh
// process that opened the device and paused at once kept playing. Restarting SDL (nothing
// else of it runs here) puts its clock back to 0 whatever ran before in this process.
TEST(AudioPauseClockTest, PausesRightAfterSdlsClockStartsHold) {
    ResetDevice();
    // SDL is shut down only when none of its subsystems is in use. ResetDevice has to come first,
    // as it closes the audio device.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    AudioDevice& device = AudioDevice::Instance();
    ASSERT_TRUE(device.Open(true));
    AudioClip clip = ToneClip("short", 0.15f);
    // Three ways to be silent: paused by its source, caught by the device's pause while running,
    // and started while that pause is on. Each must stamp its channel in a way that holds.
    AudioVoiceGroup own, global, startedPaused;
    own.PlayOneShot(clip);
    own.Pause();
    global.PlayOneShot(clip);
    device.SetPaused(true);
    startedPaused.PlayOneShot(clip);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // twice the clip's length
    EXPECT_EQ(own.PlaybackCount(), 1);
    EXPECT_EQ(global.PlaybackCount(), 1);
    EXPECT_EQ(startedPaused.PlaybackCount(), 1);

    device.SetPaused(false);
    EXPECT_TRUE(WaitFor([&] { return global.PlaybackCount() == 0 && startedPaused.PlaybackCount() == 0; }));
    // Lifting the device's pause leaves the source's own pause in force, so this playback is still
    // there until Resume.
    EXPECT_EQ(own.PlaybackCount(), 1);
    own.Resume();
    EXPECT_TRUE(WaitFor([&] { return own.PlaybackCount() == 0; }));
    // This test has no fixture, so it resets the shared device itself at both ends.
    ResetDevice();
}

TEST_F(AudioSourceTest, DestroyingASourceOrAPlayingClipStopsTheirChannels) {
    {
        AudioVoiceGroup source;
        source.PlayOneShot(longClip_);
        source.Play(longClip_, true);
    }
    // Leaving the block destroyed the source, which must stop its one-shot and also its looping
    // clip; the loop would never end by itself.
    EXPECT_EQ(AudioDevice::Instance().BusyChannelCount(), 0);

    // This source outlives one of the clips it plays. When the clip is destroyed its playback
    // goes, and the count falls from 2 to 1 while the long clip plays on.
    AudioVoiceGroup source;
    {
        AudioClip doomed = ToneClip("doomed", 3.0f);
        source.PlayOneShot(doomed);
        source.PlayOneShot(longClip_);
    }
    // The mixer must not read the freed samples.
    EXPECT_EQ(source.PlaybackCount(), 1);
}

// A tone that takes a while to make, as a song does.
SampleBuffer SlowTone() {
    // The delay lets the test look at the state before the samples exist; with an instant sound
    // those checks would depend on timing.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    SampleBuffer buffer(2.0f);
    for (std::size_t i = 0; i < buffer.Frames(); ++i) buffer.Add(i, 0.2f, 0.2f);
    return buffer;
}

TEST_F(AudioSourceTest, AClipNotMadeYetIsMadeOnTheSoundLaneAndPlaysWhenReady) {
    // Only hands over the function that makes each sound. Nothing is rendered until a play by name
    // asks for it.
    for (const char* name : {"slow_a", "slow_b", "slow_c"}) SoundBank::AddSound(name, SlowTone);
    AudioVoiceGroup playing, paused, stopped;
    playing.Play(std::string("slow_a"), true);
    paused.PlayOneShot(std::string("slow_b"));
    paused.Pause();
    stopped.PlayOneShot(std::string("slow_c"));
    stopped.Stop();
    // Asked for and recorded at once, sounding as soon as the samples exist.
    EXPECT_EQ(AudioDevice::Instance().PlayLog().size(), 3u);
    EXPECT_EQ(SoundBank::GetIfMade("slow_a"), nullptr);
    // A play still waiting for its samples already counts as playing, so callers need not know
    // whether the clip has been made.
    EXPECT_TRUE(playing.IsPlaying());
    // Waits for the queued sound jobs to finish. After this, slow_a and slow_b hold a channel
    // each, which gives the 2 below.
    BackgroundJobs::Sound().Drain();
    EXPECT_NE(SoundBank::GetIfMade("slow_a"), nullptr);
    EXPECT_EQ(AudioDevice::Instance().BusyChannelCount(), 2);  // the stopped one never starts
    EXPECT_TRUE(playing.IsPlaying());
    EXPECT_FALSE(paused.IsPlaying());
    EXPECT_EQ(paused.PlaybackCount(), 1);  // started, and held by its source's pause
    paused.Resume();
    EXPECT_TRUE(paused.IsPlaying());
    playing.Stop();
    EXPECT_EQ(playing.PlaybackCount(), 0);
}

TEST(AudioWithoutDeviceTest, PlaysByNameAreRecordedAndNothingIsSynthesised) {
    ResetDevice();
    SoundBank::AddSound("never_made", SlowTone);
    AudioVoiceGroup source;
    source.PlayOneShot(std::string("never_made"), 0.5f);
    source.Play(std::string("never_made"), true);
    // An unknown name is not recorded, so three plays leave two entries in the log.
    source.PlayOneShot(std::string("no_such_sound"));
    // Without this wait, a sound job wrongly queued could finish after the null check below and go
    // unnoticed.
    BackgroundJobs::Sound().Drain();
    ASSERT_EQ(AudioDevice::Instance().PlayLog().size(), 2u);
    EXPECT_EQ(AudioDevice::Instance().PlayLog()[0].clip, "never_made");
    EXPECT_EQ(SoundBank::GetIfMade("never_made"), nullptr);
}

TEST_F(AudioSourceTest, MovedSourceKeepsItsPlaybacks) {
    AudioVoiceGroup first;
    first.PlayOneShot(longClip_);
    // The playbacks go over to the new source, so stopping the old one afterwards must not reach
    // them.
    AudioVoiceGroup second(std::move(first));
    EXPECT_EQ(second.PlaybackCount(), 1);
    first.Stop();  // the moved-from source owns nothing
    EXPECT_EQ(second.PlaybackCount(), 1);
}

TEST_F(AudioSourceTest, EffectiveVolumeIsClipScaleTimesSourceTimesMaster) {
    struct Case {
        float master, source, scale, expected;
    };
    // The third case gives 0.8 × 0.5 × 0.5 = 0.2. The last gives 1.5 × 1 × 2 = 3, which is held to
    // 1.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.65f, 0.65f}, {0.5f, 0.5f, 0.8f, 0.2f},
        {0.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f, 0.0f},   {2.0f, 1.0f, 1.5f, 1.0f},  // clamped
    };
    AudioDevice& device = AudioDevice::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "master " << c.master << " source " << c.source << " scale " << c.scale);
        device.SetMasterVolume(c.master);
        AudioVoiceGroup source;
        source.SetVolume(c.source);
        source.PlayOneShot(longClip_, c.scale);
        ASSERT_EQ(source.EffectiveVolumes().size(), 1u);
        // SDL_mixer keeps volume in whole steps from 0 to 128, so a playback can be off by a part
        // of a step: 0.65 × 128 = 83.2 becomes 83, or about 0.648. The play log keeps the
        // unrounded product, hence its tighter tolerance.
        EXPECT_NEAR(source.EffectiveVolumes()[0], c.expected, 1.0f / 128);
        EXPECT_NEAR(device.PlayLog().back().effectiveVolume, c.expected, 1e-4f);
    }
}

TEST_F(AudioSourceTest, VolumeChangesReachPlaybacksAlreadyRunning) {
    AudioDevice& device = AudioDevice::Instance();
    AudioVoiceGroup music;
    music.Play(longClip_, true);
    music.PlayOneShot(longClip_, 0.5f);

    device.SetMasterVolume(0);
    for (float v : music.EffectiveVolumes()) EXPECT_EQ(v, 0.0f);

    device.SetMasterVolume(1);
    music.SetVolume(0.35f);
    std::vector<float> volumes = music.EffectiveVolumes();
    ASSERT_EQ(volumes.size(), 2u);
    // Adds the two volumes so that the test does not depend on their order: 0.35 for the main clip
    // and 0.35 × 0.5 = 0.175 for the one-shot. The tolerance is one mixer step for each.
    EXPECT_NEAR(volumes[0] + volumes[1], 0.35f + 0.175f, 2.0f / 128);
}

TEST_F(AudioSourceTest, DisabledSourceIsMutedAndIgnoresPlays) {
    AudioDevice& device = AudioDevice::Instance();
    AudioVoiceGroup source;
    source.PlayOneShot(longClip_, 0.8f);
    source.SetEnabled(false);
    EXPECT_EQ(source.EffectiveVolumes(), std::vector<float>{0.0f});

    // Removes the record of the first play, so an empty log below shows that plays on a disabled
    // source are not even recorded.
    device.ClearPlayLog();
    source.PlayOneShot(longClip_);
    source.Play(longClip_, false);
    EXPECT_EQ(source.PlaybackCount(), 1);
    EXPECT_TRUE(device.PlayLog().empty());

    source.SetEnabled(true);
    // The muted playback was kept, not stopped, and comes back with its own scale of 0.8.
    EXPECT_NEAR(source.EffectiveVolumes()[0], 0.8f, 1.0f / 128);
}

TEST(AudioPlayLogTest, RecordsNameVolumeAndSourceWithoutADevice) {
    ResetDevice();
    AudioVoiceGroup source;
    source.PlayOneShot(*SoundBank::Get("wind_opened"), 0.65f);
    source.Play(*SoundBank::Song(0), true);
    // Held by value, so the checks below do not depend on what the device does with its log
    // afterwards.
    const std::vector<AudioPlayRecord> log = AudioDevice::Instance().PlayLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].clip, "wind_opened");
    EXPECT_FLOAT_EQ(log[0].volume, 0.65f);
    // The id in a record ties a play to the source that asked for it.
    EXPECT_EQ(log[0].group, source.Id());
    EXPECT_FALSE(log[0].loop);
    EXPECT_EQ(log[1].clip, SoundBank::SongNames()[0]);
    EXPECT_TRUE(log[1].loop);
    AudioDevice::Instance().ClearPlayLog();
    EXPECT_TRUE(AudioDevice::Instance().PlayLog().empty());
}

TEST(SoundBankTest, UnknownNamesAndIndexesGiveNothing) {
    // Near misses of real names: other case, a trailing space, a number too high, a bare prefix.
    // Lookup has to be exact.
    for (const char* name : {"", "unknown", "Tap1", "tap1 ", "tap4", "song_"}) {
        EXPECT_EQ(SoundBank::Get(name), nullptr) << '"' << name << '"';
    }
    EXPECT_EQ(SoundBank::Song(-1), nullptr);
    // Indexes run from 0 to SongCount() - 1, so the count itself is the first one out of range.
    EXPECT_EQ(SoundBank::Song(SoundBank::SongCount()), nullptr);
}

// Full scale less 1 dB: room for the mixer to add sounds up.
constexpr int kPeakCeiling = 29204;
// -40 dBFS: anything quieter would be lost under the music.
constexpr float kRmsFloor = 0.01f;

TEST(SoundBankTest, EverySoundExistsFitsItsLengthAndIsNotClipped) {
    struct Expected {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Expected expected[] = {
        {"tap1", 0.05f, 0.15f},        {"tap2", 0.05f, 0.15f},     {"tap3", 0.08f, 0.3f},
        {"error", 0.2f, 0.6f},         {"success", 0.4f, 1.2f},    {"not_allowed", 0.1f, 0.5f},
        {"wind_opened", 0.3f, 1.0f},   {"wind_closed", 0.3f, 1.0f}, {"bonus", 0.2f, 1.0f},
        {"bad1", 0.15f, 0.6f},         {"bad2", 0.25f, 0.8f},      {"ticking", 0.6f, 1.5f},
        {"victory", 1.5f, 2.5f},
    };
    // Ties the table to the bank: a sound added to or removed from the bank fails here until the
    // table is changed too.
    EXPECT_EQ(SoundBank::ClipNames().size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const AudioClip* clip = SoundBank::Get(e.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), e.name);
        // The same address twice means the clip is kept after the first request, so callers can
        // hold on to the pointer and no sound is rendered again.
        EXPECT_EQ(SoundBank::Get(e.name), clip);  // made once
        EXPECT_GE(clip->DurationSeconds(), e.minSeconds);
        EXPECT_LE(clip->DurationSeconds(), e.maxSeconds);
        EXPECT_EQ(clip->ClippedSampleCount(), 0u);
        // The peak is on the 16-bit scale, where full scale is 32767: 32767 × 10^(-1/20) is about
        // 29204.
        EXPECT_LT(clip->PeakSample(), kPeakCeiling);
        EXPECT_GT(clip->Rms(), kRmsFloor);
        // Starts and ends quietly: no click when it begins or stops.
        EXPECT_LT(std::abs(clip->Pcm().front()), 200);
        EXPECT_LT(std::abs(clip->Pcm().back()), 200);
    }
}

TEST(SoundBankTest, SoundsAreDistinctAndRenderTheSameEveryTime) {
    const auto& names = SoundBank::ClipNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a sound with itself.
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            EXPECT_NE(SoundBank::Get(names[i])->Pcm(), SoundBank::Get(names[j])->Pcm()) << names[i] << " " << names[j];
        }
    }
    // Renders past the bank's stored clip. Noise is the hard case: the result can only match
    // sample for sample if the generator starts from the same state each time.
    SampleBuffer again = SoundEffects::Render("wind_closed");  // made of noise
    AudioClip rerendered = AudioClip::FromStereo("wind_closed", again.left, again.right);
    EXPECT_EQ(rerendered.Pcm(), SoundBank::Get("wind_closed")->Pcm());
}

TEST(SoundBankTest, SongsAreDistinctLoopsOfHalfAMinuteToAMinute) {
    ASSERT_GE(SoundBank::SongCount(), 2);
    // Names and indexes must line up, as the loop below uses one index for both.
    ASSERT_EQ(SoundBank::SongNames().size(), static_cast<std::size_t>(SoundBank::SongCount()));
    for (int i = 0; i < SoundBank::SongCount(); ++i) {
        const std::string& name = SoundBank::SongNames()[i];
        SCOPED_TRACE(name);
        const AudioClip* song = SoundBank::Song(i);
        ASSERT_NE(song, nullptr);
        EXPECT_EQ(SoundBank::Get(name), song);
        EXPECT_EQ(song->Name(), name);
        EXPECT_GE(song->DurationSeconds(), 30.0f);
        EXPECT_LE(song->DurationSeconds(), 60.0f);
        EXPECT_EQ(song->ClippedSampleCount(), 0u);
        EXPECT_LT(song->PeakSample(), kPeakCeiling);
        EXPECT_GT(song->Rms(), 0.05f);
        // The end runs into the start: no jump where the loop closes.
        const auto& pcm = song->Pcm();
        // Left and right samples alternate, so the last left sample is at size - 2 and the last
        // right one at size - 1. Each is compared with the first sample of its own side; comparing
        // across sides would say nothing about the loop.
        EXPECT_LT(std::abs(pcm[0] - pcm[pcm.size() - 2]), 1500);
        EXPECT_LT(std::abs(pcm[1] - pcm[pcm.size() - 1]), 1500);
        // Compares with the earlier songs only, which still covers each pair once.
        for (int j = 0; j < i; ++j) EXPECT_NE(SoundBank::Song(j)->Pcm(), pcm);
    }
}

TEST(SynthTest, NoteNames) {
    struct Case {
        const char* name;
        int midi;
    };
    // MIDI numbering: 12 × (octave + 1) plus the step above C, so F#3 is 48 + 6 = 54 and Bb2 is 36
    // + 10 = 46. G9 is 127, the highest number allowed, so G#9 gives -1, as do names without an
    // octave or with an unknown letter.
    const Case cases[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb2", 46}, {"c5", 72}, {"C-1", 0},
                          {"G9", 127}, {"G#9", -1}, {"H4", -1},  {"", -1},    {"C", -1}, {"C10", -1}, {"C#", -1}};
    for (const Case& c : cases) EXPECT_EQ(Synth::NoteNumber(c.name), c.midi) << c.name;
    EXPECT_NEAR(Synth::NoteHz("A4"), 440.0f, 1e-3f);
    // One octave up doubles the frequency. The wider tolerance allows for float rounding at the
    // larger value.
    EXPECT_NEAR(Synth::NoteHz("A5"), 880.0f, 1e-2f);
}

int ZeroCrossings(const std::vector<float>& samples) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    return crossings;
}

TEST(SynthTest, TonesHaveTheirPitchAndSweep) {
    Synth synth;
    struct Case {
        Waveform wave;
        float from, to;
        int crossings;  // over one second: twice the cycles
    };
    // An end frequency of 0 stands for a steady tone, which crosses zero twice a cycle: 440 Hz for
    // one second gives 880. The sweep runs through 600 / ln 4, about 432.8 cycles, so 865
    // crossings are expected.
    const Case cases[] = {{Waveform::Sine, 440, 0, 880},
                          {Waveform::Square, 220, 0, 440},
                          {Waveform::Saw, 330, 0, 660},
                          {Waveform::Triangle, 110, 0, 220},
                          // an exponential sweep 200 → 800 Hz averages 3/ln 4 × 200 Hz
                          {Waveform::Sine, 200, 800, static_cast<int>(2 * 600 / std::log(4.0f))}};
    for (const Case& c : cases) {
        SampleBuffer out(1.0f);
        Tone tone;
        tone.wave = c.wave;
        tone.frequency = c.from;
        tone.frequencyEnd = c.to;
        tone.duration = 1.0f;
        tone.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
        synth.AddTone(out, 0, tone);
        // A few crossings either way are allowed, since the first and last samples and the
        // rounding of the sweep can each shift the count.
        EXPECT_NEAR(ZeroCrossings(out.left), c.crossings, 4) << static_cast<int>(c.wave) << " " << c.from;
    }
}

TEST(SynthTest, SoundPastTheEndWrapsOnlyInALoop) {
    Synth synth;
    Tone tone;
    tone.duration = 0.2f;
    tone.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    // The same tone goes into both buffers, which differ only in the loop flag. Starting at 0.9 s
    // and lasting 0.2 s, it runs 0.1 s past the end of either.
    SampleBuffer loop(1.0f, true), clip(1.0f, false);
    synth.AddTone(loop, 0.9f, tone);
    synth.AddTone(clip, 0.9f, tone);
    // Sum of squares over the left samples from `from` up to but not including `to`. Squaring
    // keeps the positive and negative halves of the wave from cancelling out.
    auto energy = [](const SampleBuffer& b, std::size_t from, std::size_t to) {
        float sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += b.left[i] * b.left[i];
        return sum;
    };
    const std::size_t tenth = SampleBuffer::kSampleRate / 10;
    EXPECT_GT(energy(loop, 0, tenth), 100.0f);
    // Exactly zero, not merely small: the overrun must be dropped without touching the start of
    // the buffer.
    EXPECT_EQ(energy(clip, 0, tenth), 0.0f);
    // The half of the tone that fits must still be there; dropping the whole tone would also have
    // passed the check above.
    EXPECT_GT(energy(clip, 9 * tenth, 10 * tenth), 100.0f);
}

}  // namespace
}  // namespace ct
