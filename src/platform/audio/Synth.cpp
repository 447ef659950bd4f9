/*
 * Renders notes into a stereo float buffer and applies the finishing steps: echo, limiting, level
 * and fades. AddTone works in short blocks: it computes pitch, cutoff and envelope once per block,
 * then runs oscillator, filter, envelope and pan for each frame and adds the result to what the
 * buffer holds. Phases are counted in cycles from 0 to 1, not in radians. The noise state lives in
 * the Synth and carries on from tone to tone, so a seeded render depends on the order of its noise
 * tones.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace ct {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Pitch, cutoff and envelope are updated once per block of this many frames (0.7 ms).
constexpr long kBlockFrames = 32;

// sin(2π·phase) for phase in [0, 1) from a table with linear interpolation: far faster than
// sinf and its error (about 1e-7) is well below 16-bit resolution.
class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable() {
        // One entry more than kSize, so that the interpolation can read values_[i + 1] in the last
        // cell.
        for (int i = 0; i <= kSize; ++i) values_[i] = std::sin(kTwoPi * static_cast<float>(i) / kSize);
    }
    float operator()(float phase) const {
        float x = phase * kSize;
        int i = static_cast<int>(x);
        // Wrap01 can round a tiny negative phase up to exactly 1. That gives i = 4096, which is
        // pulled back to 4095 with frac = 1 and so reads the last entry.
        if (i >= kSize) i = kSize - 1;
        float frac = x - static_cast<float>(i);
        return values_[i] + (values_[i + 1] - values_[i]) * frac;
    }

private:
    float values_[kSize + 1];
};

const SineTable kSineTable;

float Sine(float phase) { return kSineTable(phase); }

// Band-limiting correction at a waveform's jump (polynomial BLEP), so saw and square
// stay clean instead of buzzing with aliases.
float PolyBlep(float phase, float step) {
    // Just after the jump the correction runs from -1 to 0, just before it from 0 to 1. For the
    // saw, which drops from 1 to -1, both sides thus meet at 0. With step = 0.01 and phase =
    // 0.005, t is 0.5, the correction -0.25 and the saw -0.99 + 0.25 = -0.74. A step of 0 matches
    // neither branch, so nothing is divided by it.
    if (phase < step) {
        float t = phase / step;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - step) {
        float t = (phase - 1.0f) / step;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Oscillator(Waveform wave, float phase, float step, float pulseWidth) {
    switch (wave) {
        case Waveform::Sine:
            return Sine(phase);
        case Waveform::Triangle:
            // Starts at its peak: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1. It has no jump,
            // so it needs no correction.
            return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Waveform::Saw:
            return 2.0f * phase - 1.0f - PolyBlep(phase, step);
        case Waveform::Square: {
            float v = phase < pulseWidth ? 1.0f : -1.0f;
            // The square jumps twice: up at phase 0 and down at pulseWidth. Shifting the phase
            // puts the falling edge at 0 for PolyBlep; with a width of 0.5, phase 0.25 becomes
            // -0.25 and wraps to 0.75.
            float falling = phase - pulseWidth;
            if (falling < 0) falling += 1.0f;
            return v + PolyBlep(phase, step) - PolyBlep(falling, step);
        }
        case Waveform::Noise:
            return 0.0f;  // drawn by the caller
    }
    return 0.0f;
}

float Wrap01(float phase) { return phase - std::floor(phase); }

// Phases advance by at most half a cycle per frame, so one subtraction keeps them in 0..1.
float Advance(float phase, float step) {
    phase += step;
    return phase >= 1.0f ? phase - 1.0f : phase;
}

// Envelope level at time t of a note held for `held` seconds.
float EnvelopeLevel(const Envelope& e, float held, float t) {
    auto attackDecay = [&e](float time) {
        // An attack of 0 skips this branch for time >= 0, which also avoids the division by zero.
        if (time < e.attack) return time / e.attack;
        float x = e.decay > 0 ? std::min((time - e.attack) / e.decay, 1.0f) : 1.0f;
        // The decay is a squared curve, fast at first. With attack 0.005, decay 0.1 and sustain
        // 0.7, time 0.055 gives x = 0.5, fall = 0.25 and a level of 0.775.
        float fall = (1.0f - x) * (1.0f - x);
        return e.sustain + (1.0f - e.sustain) * fall;
    };
    if (t < held) return attackDecay(t);
    if (e.release <= 0) return 0.0f;
    float x = std::min((t - held) / e.release, 1.0f);
    // The release starts from the level reached at `held`, not from sustain, so a note let go
    // during its attack or decay does not jump.
    return attackDecay(held) * (1.0f - x) * (1.0f - x);
}

// State-variable filter in the trapezoidal form: stable at any cutoff, sweeps cleanly.
class StateVariableFilter {
public:
    void Set(float cutoff, float q) {
        // The upper limit keeps the tangent below away from its pole at half the sample rate. Set
        // leaves ic1_ and ic2_ alone, so the cutoff can change between blocks without restarting
        // the filter.
        cutoff = std::clamp(cutoff, 20.0f, 0.45f * Synth::kSampleRate);
        g_ = std::tan(std::numbers::pi_v<float> * cutoff / Synth::kSampleRate);
        k_ = 1.0f / std::max(q, 0.1f);
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    // Has to run once per frame in order, since ic1_ and ic2_ carry the state to the next one.
    // Every mode updates them alike; the mode just picks the output.
    float Process(float in, FilterMode mode) {
        float v3 = in - ic2_;
        float v1 = a1_ * ic1_ + a2_ * v3;
        float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        switch (mode) {
            case FilterMode::LowPass:
                return v2;
            case FilterMode::BandPass:
                return v1;
            case FilterMode::HighPass:
                return in - k_ * v1 - v2;
            case FilterMode::None:
                break;
        }
        return in;
    }

private:
    float g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

}  // namespace

// The state must not be 0, because xorshift would stay there; the constructor replaces a zero seed
// by 1. The result lies in -1..1.
float Synth::NextNoise() {
    // xorshift32: fast, and the same sequence on every run
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<float>(noise_) / 2147483648.0f - 1.0f;
}

void Synth::AddTone(SampleBuffer& out, float start, const Tone& tone) {
    const float held = std::max(tone.duration, 0.0f);
    const float length = held + std::max(tone.envelope.release, 0.0f);
    const long frames = std::lround(length * kSampleRate);
    const long first = std::lround(std::max(start, 0.0f) * kSampleRate);
    if (frames <= 0 || tone.volume <= 0 || out.Frames() == 0) return;

    const float sweepTime = tone.sweepSeconds > 0 ? tone.sweepSeconds : std::max(held, 1e-3f);
    const bool sweeps = tone.frequencyEnd > 0 && tone.frequency > 0;
    // Sweeps are exponential, covering equal musical intervals in equal times: from 440 to 880 Hz
    // the halfway point is 440 * sqrt(2), about 622 Hz.
    const float sweepRatio = sweeps ? std::log(tone.frequencyEnd / tone.frequency) : 0.0f;
    const float detune = tone.detuneCents != 0 ? std::exp2(tone.detuneCents / 1200.0f) : 0.0f;
    const bool filtered = tone.filter != FilterMode::None;
    const bool cutoffSweeps = filtered && tone.cutoffEnd > 0;
    const float cutoffRatio = cutoffSweeps ? std::log(tone.cutoffEnd / tone.cutoff) : 0.0f;
    const bool modulated = tone.fmRatio > 0 && tone.wave != Waveform::Noise;
    // The index fades by a fixed factor per frame.
    const float fmFade = modulated && tone.fmDecay > 0 ? std::exp(-1.0f / (tone.fmDecay * kSampleRate)) : 1.0f;
    // From radians to cycles, the unit of the phases it is added to.
    float fmIndex = tone.fmIndex / kTwoPi;

    // Constant-power pan.
    const float angle = (std::clamp(tone.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * std::numbers::pi_v<float>;
    // The sqrt(2) makes the centre neutral: pan 0 gives an angle of pi/4 and a gain of 1 on both
    // sides, times volume. Hard left gives about 1.414 and 0.
    const float gainLeft = std::cos(angle) * std::numbers::sqrt2_v<float> * tone.volume;
    const float gainRight = std::sin(angle) * std::numbers::sqrt2_v<float> * tone.volume;

    StateVariableFilter filter;
    if (filtered) filter.Set(tone.cutoff, tone.resonance);

    float* left = out.left.data();
    float* right = out.right.data();
    const long size = static_cast<long>(out.Frames());

    // Pitch, filter and envelope move slowly next to the waveform: they are worked out once
    // per block, the envelope interpolated across it.
    float phase = 0, phase2 = 0.25f, modPhase = 0;
    float level = EnvelopeLevel(tone.envelope, held, 0.0f);
    for (long block = 0; block < frames; block += kBlockFrames) {
        const long blockEnd = std::min(frames, block + kBlockFrames);
        const float t = static_cast<float>(block) / kSampleRate;
        float freq = tone.frequency;
        if (sweeps) freq *= std::exp(sweepRatio * std::min(t / sweepTime, 1.0f));
        if (tone.vibratoHz > 0) {
            freq *= std::exp2(tone.vibratoCents / 1200.0f * Sine(Wrap01(tone.vibratoHz * t)));
        }
        // Capped at half a cycle, which Advance relies on and which keeps the two PolyBlep zones
        // from overlapping.
        const float step = std::min(freq / kSampleRate, 0.5f);
        const float step2 = std::min(step * detune, 0.5f);
        // Dropping whole cycles leaves the sampled sine unchanged and keeps the step below 1, so
        // Advance still needs just one subtraction for high ratios.
        const float modStep = Wrap01(step * tone.fmRatio);
        if (cutoffSweeps) filter.Set(tone.cutoff * std::exp(cutoffRatio * (t / length)), tone.resonance);

        const float nextLevel = EnvelopeLevel(tone.envelope, held, static_cast<float>(blockEnd) / kSampleRate);
        const float levelStep = (nextLevel - level) / static_cast<float>(blockEnd - block);

        long frame = first + block;
        if (frame >= size) {
            if (!out.wrap) return;
            // The remainder also handles a start or a tail several loop lengths past the end:
            // frame 2500 in a buffer of 1000 lands on 500.
            frame %= size;
        }
        for (long i = block; i < blockEnd; ++i) {
            float sample;
            if (tone.wave == Waveform::Noise) {
                sample = NextNoise();
            } else {
                float at = phase, at2 = phase2;
                if (modulated) {
                    const float offset = fmIndex * Sine(modPhase);
                    at = Wrap01(at + offset);
                    at2 = Wrap01(at2 + offset);
                    fmIndex *= fmFade;
                    modPhase = Advance(modPhase, modStep);
                }
                sample = Oscillator(tone.wave, at, step, tone.pulseWidth);
                if (detune > 0) {
                    // Averaging the two oscillators keeps the level in the range of a single one.
                    sample = 0.5f * (sample + Oscillator(tone.wave, at2, step2, tone.pulseWidth));
                    phase2 = Advance(phase2, step2);
                }
                phase = Advance(phase, step);
            }
            if (filtered) sample = filter.Process(sample, tone.filter);

            sample *= level;
            level += levelStep;
            left[frame] += sample * gainLeft;
            right[frame] += sample * gainRight;
            if (++frame == size) {
                if (!out.wrap) return;
                frame = 0;
            }
        }
        // Takes the exact value, so rounding from the repeated levelStep does not build up over
        // the blocks.
        level = nextLevel;
    }
}

void Synth::AddEcho(SampleBuffer& buffer, float delaySeconds, float feedback, float mix) {
    Echo echo(buffer, delaySeconds, feedback, mix);
    while (!echo.Advance(static_cast<long>(buffer.Frames()))) {
    }
}

// Keeps a reference: the buffer must outlive the Echo and keep its length. A delay below one frame
// or not shorter than the buffer counts as finished at once, which also covers an empty buffer.
Echo::Echo(SampleBuffer& buffer, float delaySeconds, float feedback, float mix)
    : buffer_(buffer),
      frames_(static_cast<long>(buffer.Frames())),
      delay_(std::lround(delaySeconds * Synth::kSampleRate)),
      feedback_(feedback),
      mix_(mix),
      // In a wrapping buffer the echo of the end falls on the start: a second pass lets the
      // start hear the tail the first pass computed.
      passes_(buffer.wrap ? 2 : 1) {
    if (delay_ <= 0 || delay_ >= frames_) {
        pass_ = passes_ + 1;  // nothing to do
        return;
    }
    wetLeft_.assign(static_cast<std::size_t>(frames_), 0.0f);
    wetRight_.assign(static_cast<std::size_t>(frames_), 0.0f);
}

// Passes 0 to passes_ - 1 fill the wet buffers and pass passes_ mixes them in. The source stays
// dry until that last pass; mixing earlier would echo the echo. A call may cross from one pass
// into the next, and `frames` must be positive for any progress.
bool Echo::Advance(long frames) {
    while (frames > 0 && pass_ <= passes_) {
        const long end = std::min(frames_, next_ + frames);
        frames -= end - next_;
        if (pass_ < passes_) {
            for (long i = next_; i < end; ++i) {
                // With 1000 frames and a delay of 300, frame 100 reads from -200, which wraps to
                // 800. The first pass finds wet values of 0 there, the second finds the tail.
                long j = i - delay_;
                if (j < 0) {
                    if (!buffer_.wrap) continue;
                    j += frames_;
                }
                const float dry = 0.5f * (buffer_.left[j] + buffer_.right[j]);
                // Dry sound enters on the left and feedback crosses sides, so repeats alternate:
                // left at full level, right at feedback, left at feedback squared.
                wetLeft_[i] = dry + feedback_ * wetRight_[j];
                wetRight_[i] = feedback_ * wetLeft_[j];
            }
        } else {
            for (long i = next_; i < end; ++i) {
                buffer_.left[i] += mix_ * wetLeft_[i];
                buffer_.right[i] += mix_ * wetRight_[i];
            }
        }
        next_ = end;
        if (next_ == frames_) {
            ++pass_;
            next_ = 0;
        }
    }
    return pass_ > passes_;
}

void Synth::SoftLimit(SampleBuffer& buffer, float knee, float ceiling) { SoftLimit(buffer, knee, ceiling, 0, buffer.Frames()); }

void Synth::SoftLimit(SampleBuffer& buffer, float knee, float ceiling, std::size_t from, std::size_t to) {
    const float room = ceiling - knee;
    auto limit = [&](float& v) {
        float a = std::fabs(v);
        if (a <= knee) return;
        // The curve leaves the knee with slope 1, so there is no kink. With knee 0.8 and ceiling
        // 1, a sample of 1.0 becomes 0.8 + 0.2 * tanh(1), about 0.95. The knee must lie below the
        // ceiling, as their difference is a divisor.
        v = std::copysign(knee + room * std::tanh((a - knee) / room), v);
    };
    for (std::size_t i = from; i < to; ++i) {
        limit(buffer.left[i]);
        limit(buffer.right[i]);
    }
}

float Synth::Peak(const SampleBuffer& buffer) { return Peak(buffer, 0, buffer.Frames()); }

float Synth::Peak(const SampleBuffer& buffer, std::size_t from, std::size_t to) {
    float peak = 0;
    for (std::size_t i = from; i < to; ++i)
        peak = std::max({peak, std::fabs(buffer.left[i]), std::fabs(buffer.right[i])});
    return peak;
}

void Synth::Normalize(SampleBuffer& buffer, float peak) {
    const float current = Peak(buffer);
    // A silent or empty buffer has no peak to divide by and stays as it is.
    if (current <= 0) return;
    Scale(buffer, peak / current, 0, buffer.Frames());
}

void Synth::Scale(SampleBuffer& buffer, float gain, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        buffer.left[i] *= gain;
        buffer.right[i] *= gain;
    }
}

void Synth::FadeEdges(SampleBuffer& buffer, float fadeInSeconds, float fadeOutSeconds) {
    const std::size_t n = buffer.Frames();
    const std::size_t in = std::min(n, static_cast<std::size_t>(fadeInSeconds * kSampleRate));
    const std::size_t out = std::min(n, static_cast<std::size_t>(fadeOutSeconds * kSampleRate));
    for (std::size_t i = 0; i < in; ++i) {
        float g = static_cast<float>(i) / in;
        buffer.left[i] *= g;
        buffer.right[i] *= g;
    }
    for (std::size_t i = 0; i < out; ++i) {
        float g = static_cast<float>(i) / out;
        // Counts back from the end, so the very last frame gets gain 0. In a clip shorter than
        // both fades together, the overlapping frames are scaled by both.
        buffer.left[n - 1 - i] *= g;
        buffer.right[n - 1 - i] *= g;
    }
}

float Synth::MidiToHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

int Synth::NoteNumber(std::string_view name) {
    static constexpr int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return -1;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    // Octaves start at C, so A and B are the high semitones 9 and 11. "Bb2" gives 11 - 1 = 10 and
    // (2 + 1) * 12 + 10 = 46.
    int semitone = kSemitones[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= name.size()) return -1;
    bool negative = name[i] == '-';
    if (negative) ++i;
    // Exactly one digit must remain, so "C10" and "C4x" are refused.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    int octave = name[i] - '0';
    if (negative) octave = -octave;
    int midi = (octave + 1) * 12 + semitone;
    // "C-1" is 0 and "G9" is 127; "A9" would be 129 and gives -1.
    return midi >= 0 && midi <= 127 ? midi : -1;
}

}  // namespace ct
