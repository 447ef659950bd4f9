/*
 * Builds the fixed Tone recipes for the songs, returning a fresh copy each time that callers may
 * alter. The melodic ones set neither frequency nor duration because SongSequencer::Note
 * overwrites both. The drums go through Hit, which changes only the volume, so they carry their
 * own length and, where they have a pitch, their own frequency.
 */
#include "platform/audio/Instruments.h"

namespace ct {

Tone Instruments::ElectricPiano() {
    Tone t;
    t.wave = Waveform::Sine;
    t.envelope = {0.004f, 1.2f, 0.25f, 0.35f};
    t.fmRatio = 1.0f;
    t.fmIndex = 1.6f;
    t.fmDecay = 0.35f;
    t.volume = 0.10f;
    return t;
}

Tone Instruments::Pad() {
    Tone t;
    t.wave = Waveform::Saw;
    t.detuneCents = 9;
    t.envelope = {0.35f, 0.6f, 0.8f, 0.6f};
    t.filter = FilterMode::LowPass;
    t.cutoff = 1100;
    t.resonance = 0.6f;
    t.volume = 0.035f;
    return t;
}

Tone Instruments::Bass() {
    Tone t;
    t.wave = Waveform::Saw;
    t.envelope = {0.004f, 0.25f, 0.55f, 0.06f};
    t.filter = FilterMode::LowPass;
    t.cutoff = 700;
    // The cutoff falls from 700 to 300, so a note starts brighter than it ends.
    t.cutoffEnd = 300;
    t.resonance = 0.9f;
    t.volume = 0.26f;
    return t;
}

Tone Instruments::Pluck() {
    Tone t;
    t.wave = Waveform::Saw;
    t.envelope = {0.002f, 0.35f, 0.0f, 0.12f};
    t.filter = FilterMode::LowPass;
    t.cutoff = 3200;
    t.cutoffEnd = 500;
    t.resonance = 0.8f;
    t.volume = 0.10f;
    return t;
}

Tone Instruments::Lead() {
    Tone t;
    t.wave = Waveform::Square;
    t.pulseWidth = 0.3f;
    t.envelope = {0.012f, 0.2f, 0.6f, 0.12f};
    t.filter = FilterMode::LowPass;
    t.cutoff = 2400;
    t.resonance = 0.7f;
    t.vibratoHz = 5.0f;
    t.vibratoCents = 12;
    t.volume = 0.12f;
    return t;
}

Tone Instruments::Bell() {
    Tone t;
    t.wave = Waveform::Sine;
    t.envelope = {0.002f, 0.9f, 0.0f, 0.3f};
    t.fmRatio = 3.5f;
    t.fmIndex = 1.2f;
    t.fmDecay = 0.25f;
    t.volume = 0.10f;
    return t;
}

Tone Instruments::Kick() {
    Tone t;
    t.wave = Waveform::Sine;
    // The pitch drops from 130 to 45 Hz within 0.09 s. With a duration of 0.02 s and a release of
    // 0.12 s the sequencer allows 0.14 s for the hit, so the whole sweep fits.
    t.frequency = 130;
    t.frequencyEnd = 45;
    t.sweepSeconds = 0.09f;
    t.duration = 0.02f;
    t.envelope = {0.002f, 0.25f, 0.0f, 0.12f};
    t.volume = 0.42f;
    return t;
}

Tone Instruments::SnareBody() {
    Tone t;
    t.wave = Waveform::Triangle;
    t.frequency = 210;
    t.frequencyEnd = 160;
    t.sweepSeconds = 0.05f;
    t.duration = 0.01f;
    t.envelope = {0.001f, 0.08f, 0.0f, 0.05f};
    t.volume = 0.12f;
    return t;
}

// The second half of the snare: SongSequencer::Snare starts it together with SnareBody. Noise
// needs no frequency; the band-pass gives it its colour.
Tone Instruments::SnareNoise() {
    Tone t;
    t.wave = Waveform::Noise;
    t.duration = 0.01f;
    t.envelope = {0.001f, 0.16f, 0.0f, 0.08f};
    t.filter = FilterMode::BandPass;
    t.cutoff = 2200;
    t.resonance = 0.8f;
    t.volume = 0.16f;
    return t;
}

Tone Instruments::HiHat(bool open) {
    Tone t;
    t.wave = Waveform::Noise;
    t.duration = 0.005f;
    // Open and closed differ only in these times and the volume. The sequencer reserves 0.105 s
    // for an open hat and 0.025 s for a closed one.
    t.envelope = {0.001f, open ? 0.25f : 0.045f, 0.0f, open ? 0.1f : 0.02f};
    t.filter = FilterMode::HighPass;
    t.cutoff = 7500;
    t.resonance = 0.7f;
    t.volume = open ? 0.05f : 0.06f;
    return t;
}

}  // namespace ct
