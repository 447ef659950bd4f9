// Sound effects by name: each of the game's twelve names plays its authored clip at the asked
// volume on the right source; every other name (the sound bank's "not_allowed" included) stays
// silent. Authored controls reach the manager through CallAudioManager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AudioManager.h"
#include "app/CallAudioManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {
namespace {

// Asks an AudioManager for sounds by name and reads the results from the play log of the one
// AudioDevice that the tests share. The log outlives a test's world, so it is cleared before and
// after use, also in the tests that do without the fixture. Requests go straight to the manager or
// through a CallAudioManager, which first needs a frame to find the manager in its scene.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both types must be registered, because the test of authored controls looks up PlayAudio
        // by its text name.
        AudioManager::Register();
        CallAudioManager::Register();
        // Full master volume keeps the effective volumes predictable: they are then just source
        // volume times asked volume.
        AudioDevice::Instance().SetMasterVolume(1);
        AudioDevice::Instance().ClearPlayLog();
        GameObject* holder = world.CreateObject("AudioManager");
        // The source is added before the manager, so the manager finds one already on its object;
        // the opposite case has its own test.
        holder->AddComponent<AudioSource>();
        manager = holder->AddComponent<AudioManager>();
    }
    void TearDown() override { AudioDevice::Instance().ClearPlayLog(); }

    // Returns a copy, so records held by a test stay valid when the log is cleared or grows.
    static std::vector<AudioPlayRecord> Played() { return AudioDevice::Instance().PlayLog(); }

    World world;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, EachGameSoundPlaysItsClipOnceAtTheAskedVolume) {
    const std::vector<std::string> names = {"tap1",        "tap2",        "tap3",  "error", "success",
                                            "wind_opened", "wind_closed", "bonus", "bad1",  "bad2",
                                            "ticking",     "victory"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Clearing between names makes the size check mean one playback for this name, not a
        // running total.
        AudioDevice::Instance().ClearPlayLog();
        manager->PlayAudio(name, 0.65f);
        const auto played = Played();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].clip, name);
        EXPECT_FLOAT_EQ(played[0].volume, 0.65f);
        EXPECT_FALSE(played[0].loop);
    }
}

TEST_F(AudioManagerTest, NamesOutsideTheGameSoundsPlayNothing) {
    // "Tap1" and "tap1 " show that a name must match exactly, in case and in spaces. Both forms of
    // the call are tried, with and without a volume.
    for (const std::string name : {"not_allowed", "", "honk", "Tap1", "tap1 "}) {
        SCOPED_TRACE("'" + name + "'");
        manager->PlayAudio(name);
        manager->PlayAudio(name, 0.7f);
        EXPECT_TRUE(Played().empty());
    }
}

TEST_F(AudioManagerTest, ANamePlaysTheClipAuthoredInItsField) {
    // A scene may give a name another clip; the name must follow the field, not the bank.
    manager->tap2 = "success";
    manager->PlayAudio("tap2");
    const auto played = Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "success");
    // A call without a volume plays at 1.
    EXPECT_FLOAT_EQ(played[0].volume, 1.0f);
}

// The same clip is started twice in a row on two sources. The exit's source at 0.5 turns the asked
// 0.65 into 0.325, while the manager's stays at 0.65; differing groups show two separate
// playbacks.
TEST_F(AudioManagerTest, PlaysOnTheGivenSourceAndPlaybacksOverlap) {
    AudioSource* exitSource = world.CreateObject("exit")->AddComponent<AudioSource>();
    exitSource->SetVolume(0.5f);
    manager->PlayAudio("bonus", 0.65f, *exitSource);
    manager->PlayAudio("bonus", 0.65f);
    const auto played = Played();
    ASSERT_EQ(played.size(), 2u);
    // The exit's own source is mixed at its volume; the manager's at full.
    EXPECT_FLOAT_EQ(played[0].effectiveVolume, 0.5f * 0.65f);
    EXPECT_FLOAT_EQ(played[1].effectiveVolume, 0.65f);
    EXPECT_NE(played[0].group, played[1].group);
}

// This runs without the fixture, whose holder already has a source. The source must be there right
// after the manager is added, before any frame has run.
TEST(AudioManagerSourceTest, BringsItsOwnSourceWhenTheObjectHasNone) {
    AudioManager::Register();
    AudioDevice::Instance().ClearPlayLog();
    World world;
    GameObject* holder = world.CreateObject("AudioManager");
    AudioManager* manager = holder->AddComponent<AudioManager>();
    EXPECT_NE(holder->GetComponent<AudioSource>(), nullptr);
    manager->PlayAudio("tap1");
    EXPECT_EQ(AudioDevice::Instance().PlayLog().size(), 1u);
    AudioDevice::Instance().ClearPlayLog();
}

// The call goes through the registered method with a Json argument, by name, instead of a direct
// C++ call.
TEST_F(AudioManagerTest, AuthoredControlsPlayThroughTheSceneManagerFromTheFirstFrame) {
    CallAudioManager* caller = world.CreateObject("settings_sound")->AddComponent<CallAudioManager>();
    const ComponentRegistry::MethodInfo* method =
        ComponentRegistry::Instance().Find("CallAudioManager")->FindMethod("PlayAudio");
    ASSERT_NE(method, nullptr);

    method->call(*caller, Json("tap3"));  // before its first frame it has no manager yet
    EXPECT_TRUE(Played().empty());

    // One frame lets the caller find the manager; the same request that was silent before now
    // plays.
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(caller->audio.get(), manager);
    method->call(*caller, Json("tap3"));
    method->call(*caller, Json("not_allowed"));
    const auto played = Played();
    // Three calls leave one record: the early one and "not_allowed" were silent.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "tap3");
}

TEST(CallAudioManagerTest, WithoutAManagerInTheSceneItLogsAndStaysQuiet) {
    CallAudioManager::Register();
    // The message is expected here, so it is kept off stderr and captured instead; both settings
    // are put back at the end for the tests that follow.
    Log::SetEchoToStderr(false);
    Log::StartCapture();
    World world;
    CallAudioManager* caller = world.CreateObject("button")->AddComponent<CallAudioManager>();
    world.RunFrame(1.0 / 60);
    caller->PlayAudio("tap1");
    EXPECT_TRUE(Log::CapturedContains("no AudioManager"));
    Log::StopCapture();
    Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace ct
