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
        if (end > i) f(text.substr(i, end - i));
        i = end;
    }
}

constexpr float kGate = 0.92f;
// Songs are rendered in pieces of this many bars, one piece per worker at a time.
constexpr int kSegmentBars = 2;
constexpr int kMaxThreads = 8;
constexpr int kSampleRate = SampleBuffer::kSampleRate;

}  // namespace

SongSequencer::SongSequencer(float bpm, int bars, int beatsPerBar, std::uint32_t seed)
    : bpm_(bpm),
      bars_(bars),
      beatsPerBar_(beatsPerBar),
      seed_(seed),
      buffer_(static_cast<float>(bars * beatsPerBar) * 60.0f / bpm, true) {}

float SongSequencer::Seconds(float beat) const {
    float whole = std::floor(beat);
    if (swing_ > 0 && std::fabs(beat - whole - 0.5f) < 1e-3f) beat += swing_;
    return beat * BeatSeconds();
}

void SongSequencer::Note(float beat, float beats, int midi, const Tone& instrument, float velocity) {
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
        Note(beat + strumBeats * index, beats - strumBeats * index, midi, instrument, velocity);
        ++index;
    });
}

float SongSequencer::Phrase(float beat, std::string_view line, const Tone& instrument, float velocity,
                            int transpose) {
    ForEachToken(line, [&](std::string_view token) {
        std::size_t colon = token.find(':');
        std::string_view name = token.substr(0, colon);
        float beats = 1;
        if (colon != std::string_view::npos) {
            std::string_view length = token.substr(colon + 1);
            std::from_chars(length.data(), length.data() + length.size(), beats);
        }
        if (name != "r") {
            int midi = Synth::NoteNumber(name);
            if (midi < 0) LogLine("Song: unknown note ", std::string(name));
            else Note(beat, beats, midi + transpose, instrument, velocity);
        }
        beat += beats;
    });
    return beat;
}

void SongSequencer::Hit(float beat, Tone tone, float velocity) {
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

void SongSequencer::Render() {
    const float segmentSeconds = kSegmentBars * beatsPerBar_ * BeatSeconds();
    const int segments = std::max(1, static_cast<int>(std::ceil(buffer_.Seconds() / segmentSeconds)));
    std::vector<std::vector<std::size_t>> notesOf(segments);
    std::vector<float> tailOf(segments, 0.0f);
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const Event& e = events_[i];
        int s = std::clamp(static_cast<int>(e.start / segmentSeconds), 0, segments - 1);
        notesOf[s].push_back(i);
        float end = e.start - s * segmentSeconds + e.tone.duration + e.tone.envelope.release;
        tailOf[s] = std::max(tailOf[s], end);
    }

    std::vector<SampleBuffer> parts(segments);
    std::atomic<int> next{0};
    auto work = [&] {
        for (int s = next++; s < segments; s = next++) {
            SampleBuffer part(std::max(tailOf[s], segmentSeconds) + 0.01f);
            for (std::size_t i : notesOf[s]) {
                Synth synth(seed_ ^ static_cast<std::uint32_t>((i + 1) * 0x9E3779B9u));
                synth.AddTone(part, events_[i].start - s * segmentSeconds, events_[i].tone);
            }
            parts[s] = std::move(part);
        }
    };
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                   std::min(segments, kMaxThreads));
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    for (std::thread& w : workers) w.join();

    for (int s = 0; s < segments; ++s) {
        const std::size_t offset = static_cast<std::size_t>(std::lround(s * segmentSeconds * kSampleRate));
        const SampleBuffer& part = parts[s];
        for (std::size_t f = 0; f < part.Frames(); ++f) buffer_.Add(offset + f, part.left[f], part.right[f]);
    }
    events_.clear();
}

SampleBuffer SongSequencer::Finish(float echoBeats, float echoFeedback, float echoMix, float peak) {
    Render();
    if (echoMix > 0) Synth::AddEcho(buffer_, echoBeats * BeatSeconds(), echoFeedback, echoMix);
    // Peaks are rounded off first so the level is set by the body of the music, not by
    // the odd drum hit landing on a chord.
    float current = Synth::Peak(buffer_);
    if (current > 0) {
        Synth::SoftLimit(buffer_, 0.7f * current, 0.85f * current);
        Synth::Normalize(buffer_, peak);
    }
    return std::move(buffer_);
}

}  // namespace ct
