#pragma once
// Writes a song into one loop-length buffer: notes by beat, by name or MIDI number,
// chords, phrases, and a small drum kit. The buffer wraps, so what rings past the last
// bar sounds over the first and the song loops seamlessly.
// Notes are collected first and rendered by Finish, a few bars per worker thread; each
// note has its own noise seed and the parts are summed in a fixed order, so the result
// does not depend on the number of threads. Where a frame must not wait for a whole song (no
// worker threads: the browser), Finishing hands the same work over in small steps.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio/SampleBuffer.h"
#include "platform/audio/Synth.h"

namespace ct {

// A song being finished a little at a time: each Step works for about the time it is given,
// and the loop is ready once a Step returns true. The samples are those of Finish.
class SongRendering {
public:
    SongRendering(SongRendering&&) noexcept;
    SongRendering& operator=(SongRendering&&) noexcept;
    ~SongRendering();

    bool Step(std::chrono::steady_clock::duration budget);
    bool done() const;
    // Everything left, here (with worker threads for the notes where there are any).
    SampleBuffer Run();
    // The finished loop; once done.
    SampleBuffer Take();

private:
    friend class SongSequencer;
    struct Work;
    explicit SongRendering(std::unique_ptr<Work> work);
    std::unique_ptr<Work> work_;
};

class SongSequencer {
public:
    SongSequencer(float bpm, int bars, int beatsPerBar = 4, std::uint32_t seed = 0x50A6u);

    float BeatSeconds() const { return 60.0f / bpm_; }
    float TotalBeats() const { return static_cast<float>(bars_ * beatsPerBar_); }
    int BeatsPerBar() const { return beatsPerBar_; }
    // Off-beat eighths come this fraction of a beat late (0 = straight).
    void SetSwing(float fraction) { swing_ = fraction; }

    // One note `beats` long; it is held slightly shorter so repeated notes stay apart.
    void Note(float beat, float beats, int midi, const Tone& instrument, float velocity = 1);
    // Note names sounding together, separated by spaces: "F3 A3 C4 E4".
    void Chord(float beat, float beats, std::string_view notes, const Tone& instrument, float velocity = 1,
               float strumBeats = 0);
    // "name:beats" tokens in a row, "r:beats" for a rest. Returns the beat after the line.
    float Phrase(float beat, std::string_view line, const Tone& instrument, float velocity = 1,
                 int transpose = 0);

    void Kick(float beat, float velocity = 1);
    void Snare(float beat, float velocity = 1);
    void HiHat(float beat, float velocity = 1, bool open = false);

    // Echo, gentle limiting and level: the finished loop.
    SampleBuffer Finish(float echoBeats, float echoFeedback, float echoMix, float peak);
    // The same work, to be done in steps. The sequencer is used up either way.
    SongRendering Finishing(float echoBeats, float echoFeedback, float echoMix, float peak);

    struct Event {
        float start;  // seconds
        Tone tone;
    };

private:
    float Seconds(float beat) const;
    void Hit(float beat, Tone tone, float velocity);

    float bpm_;
    int bars_;
    int beatsPerBar_;
    float swing_ = 0;
    std::uint32_t seed_;
    std::vector<Event> events_;
    SampleBuffer buffer_;
};

}  // namespace ct
