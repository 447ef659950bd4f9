// Background music: one song drawn from the authored list (or from every song of the bank),
// looping on the object's own source, silent but still playing when music is switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/GameMusic.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/storage/Preferences.h"
#include "support/TempAssets.h"

namespace ct {
namespace {

// Checks the music player through the audio device's play log: a test adds a source and a
// GameMusic to an object, runs one frame, then reads which clips were started, whether they loop
// and how loud they are. Preferences, the device and the random seed are shared by the whole
// process, so SetUp brings them to a known state and TearDown clears the log and the preferences
// again.
class GameMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameMusic::Register();
        // The directory is switched before DeleteAll, so the clearing hits the scratch folder and
        // not the preferences used before.
        Preferences::Instance().SetDirectory(data.str());
        Preferences::Instance().DeleteAll();
        AudioDevice::Instance().SetMasterVolume(1);
        AudioDevice::Instance().ClearPlayLog();
        Random::Seed(7);
    }
    void TearDown() override {
        AudioDevice::Instance().ClearPlayLog();
        Preferences::Instance().DeleteAll();
        Preferences::Instance().SetDirectory({});
    }

    // A music player as the main camera carries it: its source at the level's music volume.
    GameMusic* MakePlayer(std::vector<std::string> songs = {}, float volume = 1) {
        GameObject* camera = world.CreateObject("Main Camera");
        camera->AddComponent<AudioSource>()->volume = volume;
        GameMusic* music = camera->AddComponent<GameMusic>();
        // Setting the songs after the component is added is early enough, because the song is
        // chosen in the first frame.
        music->songs = std::move(songs);
        return music;
    }

    // Declared before the World, so the folder outlives it.
    test::TempDir data;
    World world;
};

TEST_F(GameMusicTest, TheSongLoopsAndMusicOffOnlySilencesIt) {
    struct Case {
        int music;
        float expectedVolume;
    };
    for (const Case c : {Case{0, 0.0f}, Case{1, 0.35f}}) {
        SCOPED_TRACE(c.music);
        AudioDevice::Instance().ClearPlayLog();
        Preferences::Instance().SetInt("music", c.music);
        // A separate World per case, so that the log holds the start of a single player.
        World scene;
        GameObject* camera = scene.CreateObject("Main Camera");
        AudioSource* source = camera->AddComponent<AudioSource>();
        source->volume = 0.35f;
        camera->AddComponent<GameMusic>();
        EXPECT_TRUE(AudioDevice::Instance().PlayLog().empty());  // it waits for its first frame

        scene.RunFrame(1.0 / 60);
        const auto played = AudioDevice::Instance().PlayLog();
        // One start is expected with music off as well: the song plays at volume 0 and is not
        // skipped.
        ASSERT_EQ(played.size(), 1u);
        const auto& songs = SoundBank::SongNames();
        EXPECT_NE(std::find(songs.begin(), songs.end(), played[0].clip), songs.end()) << played[0].clip;
        EXPECT_EQ(source->clip, played[0].clip);
        EXPECT_TRUE(played[0].loop);
        EXPECT_FLOAT_EQ(played[0].effectiveVolume, c.expectedVolume);
    }
}

TEST_F(GameMusicTest, DrawsEverySongOfTheAuthoredListAndNothingElse) {
    const auto& bank = SoundBank::SongNames();
    ASSERT_GE(bank.size(), 2u);
    const std::vector<std::string> authored = {bank[0], bank[1]};
    Preferences::Instance().SetInt("music", 1);
    // Each player draws once in the same frame. With even draws, the chance that 40 of them miss
    // one of two songs is about 1 in 550 billion, and the fixed seed makes the result repeatable.
    for (int i = 0; i < 40; ++i) MakePlayer(authored);
    world.RunFrame(1.0 / 60);

    std::set<std::string> heard;
    for (const auto& record : AudioDevice::Instance().PlayLog()) heard.insert(record.clip);
    // Equal sets catch both a listed song that was not drawn and a song from outside the list.
    EXPECT_EQ(heard, std::set<std::string>(authored.begin(), authored.end()));
}

}  // namespace
}  // namespace ct
