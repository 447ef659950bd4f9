#include "platform/audio/SongSequencer.h"

#include <gtest/gtest.h>

#include "platform/audio/Instruments.h"

namespace ct {
namespace {

// Eight bars over several of the sequencer's parts, with notes that ring into the next part and
// past the loop's end.
SongSequencer SmallSong() {
    SongSequencer song(120, 8, 4, 0x1234u);
    for (int bar = 0; bar < 8; ++bar) {
        const float beat = static_cast<float>(bar * 4);
        song.Chord(beat, 4, bar % 2 ? "F3 A3 C4" : "C3 E3 G3", Instruments::Pad());
        song.Kick(beat);
        song.Snare(beat + 1);
        song.HiHat(beat + 0.5f);
    }
    song.Phrase(28, "C5:2 E5:4", Instruments::Lead());
    return song;
}

TEST(SongSequencerTest, FinishedInStepsASongHasTheSamplesOfFinish) {
    struct Case {
        float echoMix;
    } cases[] = {{0.2f}, {0.0f}};
    for (const Case& c : cases) {
        SampleBuffer whole = SmallSong().Finish(0.75f, 0.3f, c.echoMix, 0.8f);
        SongRendering rendering = SmallSong().Finishing(0.75f, 0.3f, c.echoMix, 0.8f);
        int steps = 0;
        // A budget of nothing: one piece of the work a step.
        while (!rendering.Step(std::chrono::steady_clock::duration::zero())) ++steps;
        EXPECT_GT(steps, 8 * 5) << "fewer steps than notes";
        SampleBuffer stepped = rendering.Take();
        ASSERT_EQ(stepped.Frames(), whole.Frames());
        EXPECT_EQ(stepped.left, whole.left) << "echo " << c.echoMix;
        EXPECT_EQ(stepped.right, whole.right) << "echo " << c.echoMix;
        EXPECT_NEAR(Synth::Peak(stepped), 0.8f, 1e-4f);
    }
}

}  // namespace
}  // namespace ct
