#pragma once
// The game's own synthesiser: every sound effect and song is rendered by it at first use.
// A note (Tone) is an oscillator, or two slightly detuned, with an optional sine phase
// modulator, an ADSR envelope, a pitch sweep, vibrato and a resonant filter whose cutoff
// may sweep. Noise comes from a fixed-seed generator, so every render is the same.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio/SampleBuffer.h"

namespace ct {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };
enum class FilterMode { None, LowPass, BandPass, HighPass };

// Times in seconds; sustain is a level 0..1. The note is held for Tone::duration, then
// released.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;
};

struct Tone {
    Waveform wave = Waveform::Sine;
    float frequency = 440;     // Hz at the start
    float frequencyEnd = 0;    // Hz the pitch sweeps to; 0 keeps it steady
    float sweepSeconds = 0;    // length of the sweep; 0 = the held part of the note
    float duration = 0.2f;     // held time before the release
    Envelope envelope;
    float volume = 0.5f;
    float pan = 0;             // -1 left .. 1 right
    float pulseWidth = 0.5f;   // square wave duty
    float detuneCents = 0;     // a second oscillator this far up; 0 = none
    float fmRatio = 0;         // sine modulator at frequency × ratio; 0 = none
    float fmIndex = 0;         // modulation depth in radians at the start ...
    float fmDecay = 0;         // ... fading with this time constant (s); 0 = steady
    float vibratoHz = 0;
    float vibratoCents = 0;
    FilterMode filter = FilterMode::None;
    float cutoff = 2000;       // Hz (band-pass: centre)
    float cutoffEnd = 0;       // Hz the cutoff sweeps to over the whole note; 0 = steady
    float resonance = 0.707f;  // filter Q
};

class Synth {
public:
    static constexpr int kSampleRate = SampleBuffer::kSampleRate;

    explicit Synth(std::uint32_t seed = 0x5EED1234u) : noise_(seed ? seed : 1) {}

    // Mixes the tone into the buffer, starting `start` seconds in.
    void AddTone(SampleBuffer& out, float start, const Tone& tone);

    // Feedback ping-pong echo mixed back in at `mix`; wraps in a wrapping buffer.
    static void AddEcho(SampleBuffer& buffer, float delaySeconds, float feedback, float mix);
    // Rounds off peaks above `knee` so they never pass `ceiling`.
    static void SoftLimit(SampleBuffer& buffer, float knee, float ceiling);
    // Scales the buffer so its loudest sample is `peak`.
    static void Normalize(SampleBuffer& buffer, float peak);
    // Short linear fades so a clip starts and ends at zero (no click).
    static void FadeEdges(SampleBuffer& buffer, float fadeInSeconds, float fadeOutSeconds);
    static float Peak(const SampleBuffer& buffer);

    // The same over the frames [from, to) only, so that a long buffer can be worked through a
    // stretch at a time (a song finished in small steps); the whole-buffer forms are these.
    static void SoftLimit(SampleBuffer& buffer, float knee, float ceiling, std::size_t from, std::size_t to);
    static float Peak(const SampleBuffer& buffer, std::size_t from, std::size_t to);
    static void Scale(SampleBuffer& buffer, float gain, std::size_t from, std::size_t to);

    static float MidiToHz(float midi);
    // "C4" = 60, "A4" = 69, "F#3", "Bb2"; -1 for anything else.
    static int NoteNumber(std::string_view name);
    static float NoteHz(std::string_view name) { return MidiToHz(static_cast<float>(NoteNumber(name))); }

private:
    float NextNoise();

    std::uint32_t noise_;
};

// AddEcho a stretch at a time: each Advance works through up to that many more frames of its
// passes; once it returns true the echo is in the buffer. AddEcho is one Echo run to the end.
class Echo {
public:
    Echo(SampleBuffer& buffer, float delaySeconds, float feedback, float mix);
    bool Advance(long frames);

private:
    SampleBuffer& buffer_;
    long frames_;
    long delay_;
    float feedback_;
    float mix_;
    int passes_;     // the feedback passes (two in a wrapping buffer), then one to mix it in
    int pass_ = 0;
    long next_ = 0;  // the next frame of the current pass
    std::vector<float> wetLeft_, wetRight_;
};

}  // namespace ct
