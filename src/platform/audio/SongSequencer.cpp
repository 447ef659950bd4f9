/*
 * Collects a song's notes as events timed in seconds, then renders them into a loop that wraps at
 * its end. Note, Chord, Phrase and the drum calls only append to events_; Finishing sorts the
 * events into parts by start time and moves them, with the still silent buffer, into a
 * SongRendering. From there StepOnce advances the work piece by piece. A caller either spends time
 * slices with Step and then calls Take, or calls Run, which may render the notes on several
 * threads and blocks until the loop is finished.
 */
#include "platform/audio/SongSequencer.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <string>
#include <thread>

#include "platform/audio/Instruments.h"
#include "platform/core/Log.h"

namespace ct {
namespace {

// Splits on spaces; calls f for each non-empty token.
template <class F>
void ForEachToken(std::string_view text, F&& f) {
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        // After trailing spaces i is at the end of the text, so end equals i and no empty token is
        // passed on.
        if (end > i) f(text.substr(i, end - i));
        i = end;
    }
}

// The share of its written length that a note is held: a beat of 0.5 s sounds for 0.46 s before
// its release, which keeps repeated notes apart.
constexpr float kGate = 0.92f;
// Songs are rendered in pieces of this many bars, one piece per worker at a time.
constexpr int kSegmentBars = 2;
constexpr int kMaxThreads = 8;
constexpr int kSampleRate = SampleBuffer::kSampleRate;

}  // namespace

// The loop lasts exactly the written bars: 8 bars of 4 beats at 120 bpm give 32 * 60 / 120 = 16 s.
// bpm must be above zero. Wrapping is on so that tails past the end land at the start.
SongSequencer::SongSequencer(float bpm, int bars, int beatsPerBar, std::uint32_t seed)
    : bpm_(bpm),
      bars_(bars),
      beatsPerBar_(beatsPerBar),
      seed_(seed),
      buffer_(static_cast<float>(bars * beatsPerBar) * 60.0f / bpm, true) {}

float SongSequencer::Seconds(float beat) const {
    float whole = std::floor(beat);
    // Only beats halfway between two whole beats are delayed: with a swing of 0.1, beat 2.5
    // becomes 2.6 while 2.25 stays. The tolerance still catches positions that Phrase has summed
    // up with small rounding errors.
    if (swing_ > 0 && std::fabs(beat - whole - 0.5f) < 1e-3f) beat += swing_;
    return beat * BeatSeconds();
}

void SongSequencer::Note(float beat, float beats, int midi, const Tone& instrument, float velocity) {
    // Negative numbers stand for unknown notes, which Chord passes on; a transposition below zero
    // is dropped here as well.
    if (midi < 0) return;
    Tone tone = instrument;
    tone.frequency = Synth::MidiToHz(static_cast<float>(midi));
    tone.duration = beats * BeatSeconds() * kGate;
    tone.volume *= velocity;
    events_.push_back({Seconds(beat), tone});
}

void SongSequencer::Chord(float beat, float beats, std::string_view notes, const Tone& instrument,
                          float velocity, float strumBeats) {
    int index = 0;
    ForEachToken(notes, [&](std::string_view name) {
        int midi = Synth::NoteNumber(name);
        if (midi < 0) LogLine("Song: unknown note ", std::string(name));
        // Each further note starts strumBeats later and is written shorter by the same amount, so
        // the written ends coincide. With 4 beats and a strum of 0.1, the third note starts at 0.2
        // and lasts 3.8. An unknown name still uses up its place in the strum.
        Note(beat + strumBeats * index, beats - strumBeats * index, midi, instrument, velocity);
        ++index;
    });
}

float SongSequencer::Phrase(float beat, std::string_view line, const Tone& instrument, float velocity,
                            int transpose) {
    // Each token is a name with an optional length in beats, and "r" is a rest. From beat 4,
    // "C4:0.5 r E4:2" puts C4 at 4, a rest at 4.5 and E4 at 5.5, and returns 7.5, where the next
    // phrase can start.
    ForEachToken(line, [&](std::string_view token) {
        std::size_t colon = token.find(':');
        std::string_view name = token.substr(0, colon);
        float beats = 1;
        if (colon != std::string_view::npos) {
            std::string_view length = token.substr(colon + 1);
            // A length that does not parse leaves beats at 1.
            std::from_chars(length.data(), length.data() + length.size(), beats);
        }
        if (name != "r") {
            int midi = Synth::NoteNumber(name);
            if (midi < 0) LogLine("Song: unknown note ", std::string(name));
            else Note(beat, beats, midi + transpose, instrument, velocity);
        }
        // The position moves on for rests and unknown notes too, so the rest of the line stays in
        // time.
        beat += beats;
    });
    return beat;
}

void SongSequencer::Hit(float beat, Tone tone, float velocity) {
    // Pitch and length stay those of the drum's recipe; the beat still goes through Seconds, so
    // swing applies.
    tone.volume *= velocity;
    events_.push_back({Seconds(beat), tone});
}

void SongSequencer::Kick(float beat, float velocity) { Hit(beat, Instruments::Kick(), velocity); }

void SongSequencer::Snare(float beat, float velocity) {
    Hit(beat, Instruments::SnareBody(), velocity);
    Hit(beat, Instruments::SnareNoise(), velocity);
}

void SongSequencer::HiHat(float beat, float velocity, bool open) {
    Tone hat = Instruments::HiHat(open);
    hat.pan = 0.25f;
    Hit(beat, hat, velocity);
}

// What finishing a song takes, in the order it is done: every note into the part of the song it
// starts in (a few bars each, so that worker threads can share them), the parts summed into
// the loop, the echo, the limiter and the level.
struct SongRendering::Work {
    enum class Phase { Notes, Sum, Echo, Measure, Limit, Level, Scale, Done };

    std::vector<SongSequencer::Event> events;
    std::uint32_t seed = 0;
    SampleBuffer buffer;
    float segmentSeconds = 0;
    float echoSeconds = 0, echoFeedback = 0, echoMix = 0, peak = 0;

    // Holds indices into events rather than copies, because RenderNote also derives the note's
    // seed from its index.
    std::vector<std::vector<std::size_t>> notesOf;  // per part, the notes that start in it
    std::vector<float> tailOf;                      // per part, how long its last note rings
    std::vector<std::optional<SampleBuffer>> parts;

    Phase phase = Phase::Notes;
    std::size_t part = 0, note = 0;  // where the notes and the sum are
    std::size_t frame = 0;           // where a pass over the loop is
    std::optional<Echo> echo;
    float loudest = 0;               // the loop's peak before limiting, then after

    int Parts() const { return static_cast<int>(parts.size()); }

    SampleBuffer& PartBuffer(std::size_t s) {
        // Made on first use, at least one part long and longer if a note rings past the part's
        // end. It does not wrap, so it must hold the whole tail. No lock is needed, as only one
        // worker at a time handles a given part. A part without notes gets a silent buffer when it
        // is summed.
        if (!parts[s]) parts[s].emplace(std::max(tailOf[s], segmentSeconds) + 0.01f);
        return *parts[s];
    }

    void RenderNote(std::size_t s, std::size_t i) {
        // The seed depends on the song's seed and the note's index alone, so a note gets the same
        // one whichever thread or step renders it.
        Synth synth(seed ^ static_cast<std::uint32_t>((i + 1) * 0x9E3779B9u));
        // The start is made relative to the part: with 4 s parts, a note at 9 s falls in part 2
        // and starts at 1 s.
        synth.AddTone(PartBuffer(s), events[i].start - static_cast<float>(s) * segmentSeconds, events[i].tone);
    }

    // Every note that is left, the parts shared out among worker threads.
    void RenderNotesOnThreads(int threads) {
        // Workers draw part numbers from this counter, so no two get the same part. They read part
        // and note without a lock, which is why both stay unchanged until all workers have joined.
        std::atomic<std::size_t> next{part};
        auto work = [&] {
            for (std::size_t s = next++; s < parts.size(); s = next++) {
                // Earlier steps may have rendered some notes of the current part; starting there
                // again at 0 would mix them in twice.
                const std::size_t first = s == part ? note : 0;
                for (std::size_t k = first; k < notesOf[s].size(); ++k) RenderNote(s, notesOf[s][k]);
            }
        };
        std::vector<std::thread> workers;
        // The calling thread works as well, so one thread fewer is started.
        for (int t = 1; t < threads; ++t) workers.emplace_back(work);
        work();
        for (std::thread& w : workers) w.join();
        part = 0;
        phase = Phase::Sum;
    }

    // Frames of a pass over the loop worked through in one go.
    static constexpr std::size_t kPassFrames = 16384;

    // One piece of the work; false once there is none left.
    bool StepOnce() {
        const std::size_t frames = buffer.Frames();
        const std::size_t end = std::min(frames, frame + kPassFrames);
        switch (phase) {
            case Phase::Notes:
                // A step either renders one note or moves on to the next part, which keeps it
                // short enough for Step to check its time budget in between.
                if (part == parts.size()) {
                    part = 0;
                    phase = Phase::Sum;
                } else if (note == notesOf[part].size()) {
                    ++part;
                    note = 0;
                } else {
                    RenderNote(part, notesOf[part][note++]);
                }
                return true;
            case Phase::Sum:
                if (part == parts.size()) {
                    phase = echoMix > 0 ? Phase::Echo : Phase::Measure;
                    if (echoMix > 0) echo.emplace(buffer, echoSeconds, echoFeedback, echoMix);
                } else {
                    // Part 1 of 4 s parts begins at frame 176400. Add wraps frames beyond the
                    // loop's end, which is how the last part's tail gets into the first bar.
                    const std::size_t offset = static_cast<std::size_t>(
                        std::lround(static_cast<float>(part) * segmentSeconds * kSampleRate));
                    const SampleBuffer& p = PartBuffer(part);
                    for (std::size_t f = 0; f < p.Frames(); ++f) buffer.Add(offset + f, p.left[f], p.right[f]);
                    // Each part is freed as soon as it is summed, so memory shrinks as the loop
                    // fills.
                    parts[part++].reset();
                }
                return true;
            case Phase::Echo:
                if (echo->Advance(static_cast<long>(kPassFrames))) {
                    echo.reset();
                    phase = Phase::Measure;
                }
                return true;
            case Phase::Measure:
            case Phase::Level:
                // Both passes gather the peak over many steps, so loudest must be 0 when either
                // begins.
                loudest = std::max(loudest, Synth::Peak(buffer, frame, end));
                frame = end;
                if (frame == frames) NextPass();
                return true;
            case Phase::Limit:
                // Peaks are rounded off first so the level is set by the body of the music, not
                // by the odd drum hit landing on a chord.
                Synth::SoftLimit(buffer, 0.7f * loudest, 0.85f * loudest, frame, end);
                frame = end;
                if (frame == frames) NextPass();
                return true;
            case Phase::Scale:
                // A loudest of 1.6 and a peak of 0.8 scale by 0.5. The division is sound because
                // NextPass enters this phase only when loudest is above 0.
                Synth::Scale(buffer, peak / loudest, frame, end);
                frame = end;
                if (frame == frames) NextPass();
                return true;
            case Phase::Done:
                return false;
        }
        return false;
    }

    // Starts the next pass at frame 0. A silent or empty loop goes straight to Done, since there
    // is no peak to limit or scale by.
    void NextPass() {
        frame = 0;
        switch (phase) {
            case Phase::Measure: phase = loudest > 0 ? Phase::Limit : Phase::Done; break;
            case Phase::Limit: phase = Phase::Level; loudest = 0; break;
            case Phase::Level: phase = loudest > 0 ? Phase::Scale : Phase::Done; break;
            default: phase = Phase::Done; break;
        }
    }
};

SongRendering::SongRendering(std::unique_ptr<Work> work) : work_(std::move(work)) {}
// Defaulted here, where Work is a complete type, as the owning pointer needs that to delete it. A
// moved-from rendering holds no Work, and its other methods must not be called.
SongRendering::SongRendering(SongRendering&&) noexcept = default;
SongRendering& SongRendering::operator=(SongRendering&&) noexcept = default;
SongRendering::~SongRendering() = default;

bool SongRendering::done() const { return work_->phase == Work::Phase::Done; }

bool SongRendering::Step(std::chrono::steady_clock::duration budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    // The clock is read after each piece, so even a zero budget makes progress, and a call may
    // overrun by one piece.
    while (work_->StepOnce())
        if (std::chrono::steady_clock::now() >= deadline) break;
    return done();
}

SampleBuffer SongRendering::Run() {
    if (work_->phase == Work::Phase::Notes) {
        // hardware_concurrency may return 0, which becomes 1. More threads than parts would find
        // nothing to do: 16 cores and 5 parts give 5 threads. With a single thread the loop below
        // renders the notes instead.
        const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                       std::min(std::max(work_->Parts(), 1), kMaxThreads));
        if (threads > 1) work_->RenderNotesOnThreads(threads);
    }
    while (work_->StepOnce()) {
    }
    return Take();
}

// Moves the loop out, so it is meant to be called once, after done() is true; earlier it would
// hand over an unfinished mix.
SampleBuffer SongRendering::Take() { return std::move(work_->buffer); }

SongRendering SongSequencer::Finishing(float echoBeats, float echoFeedback, float echoMix, float peak) {
    auto work = std::make_unique<SongRendering::Work>();
    work->segmentSeconds = kSegmentBars * beatsPerBar_ * BeatSeconds();
    // Rounded up so that a shorter last part counts: 5 bars in parts of 2 give 3.
    const int segments = std::max(1, static_cast<int>(std::ceil(buffer_.Seconds() / work->segmentSeconds)));
    work->notesOf.resize(segments);
    work->tailOf.assign(segments, 0.0f);
    work->parts.resize(segments);
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const Event& e = events_[i];
        // A note goes wholly to the part it starts in. The clamp puts one that starts at or beyond
        // the loop's end into the last part, from where its sound wraps round to the start.
        int s = std::clamp(static_cast<int>(e.start / work->segmentSeconds), 0, segments - 1);
        work->notesOf[s].push_back(i);
        // Measured from the start of the part, release included, because PartBuffer sizes its
        // buffer by it.
        float end = e.start - s * work->segmentSeconds + e.tone.duration + e.tone.envelope.release;
        work->tailOf[s] = std::max(work->tailOf[s], end);
    }
    // Notes and buffer are given away, so a sequencer can be finished only once; buffer_ had to be
    // measured above before this.
    work->events = std::move(events_);
    events_.clear();
    work->seed = seed_;
    work->buffer = std::move(buffer_);
    work->echoSeconds = echoBeats * BeatSeconds();
    work->echoFeedback = echoFeedback;
    work->echoMix = echoMix;
    work->peak = peak;
    return SongRendering(std::move(work));
}

SampleBuffer SongSequencer::Finish(float echoBeats, float echoFeedback, float echoMix, float peak) {
    return Finishing(echoBeats, echoFeedback, echoMix, peak).Run();
}

}  // namespace ct
