#include "app/sound/SoundEffects.h"

#include <algorithm>

#include "platform/audio/Instruments.h"
#include "platform/audio/Synth.h"

namespace ct {
namespace {

Tone Percussive(Waveform wave, float frequency, float decay, float volume) {
    Tone t;
    t.wave = wave;
    t.frequency = frequency;
    t.duration = 0.001f + decay;
    t.envelope = {0.001f, decay, 0.0f, decay * 0.5f};
    t.volume = volume;
    return t;
}

Tone NoiseBurst(FilterMode filter, float cutoff, float decay, float volume) {
    Tone t = Percussive(Waveform::Noise, 0, decay, volume);
    t.filter = filter;
    t.cutoff = cutoff;
    return t;
}

// A soft tick: a short falling sine with a breath of noise on its front.
SampleBuffer Tap1(Synth& synth) {
    SampleBuffer out(0.07f);
    Tone tick = Percussive(Waveform::Sine, 1500, 0.035f, 0.6f);
    tick.frequencyEnd = 1100;
    tick.sweepSeconds = 0.03f;
    synth.AddTone(out, 0, tick);
    synth.AddTone(out, 0, NoiseBurst(FilterMode::BandPass, 4000, 0.008f, 0.2f));
    return out;
}

// A click, brighter than the tick: triangle with an upper partial and a crisper front.
SampleBuffer Tap2(Synth& synth) {
    SampleBuffer out(0.08f);
    synth.AddTone(out, 0, Percussive(Waveform::Triangle, 2100, 0.04f, 0.5f));
    synth.AddTone(out, 0, Percussive(Waveform::Sine, 3300, 0.025f, 0.25f));
    synth.AddTone(out, 0, NoiseBurst(FilterMode::HighPass, 5000, 0.01f, 0.25f));
    return out;
}

// Confirm: two quick rising bell blips.
SampleBuffer Tap3(Synth& synth) {
    SampleBuffer out(0.2f);
    Tone blip = Percussive(Waveform::Sine, Synth::NoteHz("E6"), 0.06f, 0.5f);
    blip.fmRatio = 2;
    blip.fmIndex = 0.6f;
    blip.fmDecay = 0.05f;
    synth.AddTone(out, 0, blip);
    blip.frequency = Synth::NoteHz("B6");
    blip.duration = 0.09f;
    blip.envelope.decay = 0.09f;
    synth.AddTone(out, 0.06f, blip);
    return out;
}

// Two low buzzes: detuned pulse waves, filtered so they grumble rather than rasp.
SampleBuffer Error(Synth& synth) {
    SampleBuffer out(0.36f);
    Tone buzz;
    buzz.wave = Waveform::Square;
    buzz.frequency = 116;
    buzz.detuneCents = 25;
    buzz.duration = 0.12f;
    buzz.envelope = {0.006f, 0.05f, 0.8f, 0.04f};
    buzz.filter = FilterMode::LowPass;
    buzz.cutoff = 900;
    buzz.volume = 0.5f;
    synth.AddTone(out, 0, buzz);
    buzz.frequency = 104;
    synth.AddTone(out, 0.18f, buzz);
    return out;
}

// A bright chime in two rising steps, each ringing into the next.
SampleBuffer Success(Synth& synth) {
    SampleBuffer out(0.85f);
    Tone chime = Instruments::Bell();
    chime.fmRatio = 2;
    chime.fmIndex = 0.9f;
    chime.volume = 0.5f;
    chime.duration = 0.5f;
    chime.envelope = {0.003f, 0.5f, 0.0f, 0.2f};
    chime.frequency = Synth::NoteHz("C6");
    chime.pan = -0.15f;
    synth.AddTone(out, 0, chime);
    chime.frequency = Synth::NoteHz("G6");
    chime.pan = 0.15f;
    synth.AddTone(out, 0.12f, chime);
    Tone shimmer = Percussive(Waveform::Sine, Synth::NoteHz("G7"), 0.3f, 0.08f);
    synth.AddTone(out, 0.12f, shimmer);
    return out;
}

// A dull thud: a falling low sine and a muffled knock.
SampleBuffer NotAllowed(Synth& synth) {
    SampleBuffer out(0.26f);
    Tone thud = Percussive(Waveform::Sine, 110, 0.16f, 0.7f);
    thud.frequencyEnd = 55;
    thud.sweepSeconds = 0.1f;
    synth.AddTone(out, 0, thud);
    synth.AddTone(out, 0, NoiseBurst(FilterMode::LowPass, 400, 0.05f, 0.4f));
    return out;
}

// Band-passed noise whose centre sweeps: the air of a moving car.
Tone Whoosh(float from, float to, Envelope envelope, float duration) {
    Tone air;
    air.wave = Waveform::Noise;
    air.filter = FilterMode::BandPass;
    air.cutoff = from;
    air.cutoffEnd = to;
    air.resonance = 1.3f;
    air.duration = duration;
    air.envelope = envelope;
    air.volume = 0.7f;
    return air;
}

// A soft low hum under the whoosh, gliding like an engine picking up or slowing down.
Tone EngineGlide(float from, float to, float duration) {
    Tone hum;
    hum.wave = Waveform::Triangle;
    hum.frequency = from;
    hum.frequencyEnd = to;
    hum.duration = duration;
    hum.envelope = {0.12f, 0.2f, 0.7f, 0.2f};
    hum.filter = FilterMode::LowPass;
    hum.cutoff = 400;
    hum.volume = 0.25f;
    return hum;
}

// A car released: air swelling and rising, a hum gliding up with it.
SampleBuffer WindOpened(Synth& synth) {
    SampleBuffer out(0.62f);
    synth.AddTone(out, 0, Whoosh(350, 2200, {0.25f, 0.15f, 0.7f, 0.2f}, 0.4f));
    synth.AddTone(out, 0.02f, EngineGlide(70, 130, 0.38f));
    return out;
}

// A car stopped: air falling away and a short brake hiss at the front.
SampleBuffer WindClosed(Synth& synth) {
    SampleBuffer out(0.58f);
    synth.AddTone(out, 0, Whoosh(2000, 400, {0.03f, 0.3f, 0.35f, 0.2f}, 0.36f));
    Tone hiss = NoiseBurst(FilterMode::HighPass, 5000, 0.22f, 0.12f);
    hiss.envelope.attack = 0.02f;
    synth.AddTone(out, 0, hiss);
    synth.AddTone(out, 0, EngineGlide(130, 65, 0.34f));
    return out;
}

// A coin: two quick bright notes, then a few tiny sparkles drifting around.
SampleBuffer Bonus(Synth& synth) {
    SampleBuffer out(0.55f);
    Tone coin = Percussive(Waveform::Sine, Synth::NoteHz("B5"), 0.07f, 0.45f);
    coin.fmRatio = 2;
    coin.fmIndex = 1.0f;
    coin.fmDecay = 0.1f;
    synth.AddTone(out, 0, coin);
    coin.frequency = Synth::NoteHz("E6");
    coin.duration = 0.3f;
    coin.envelope = {0.002f, 0.3f, 0.0f, 0.1f};
    synth.AddTone(out, 0.07f, coin);
    struct Sparkle {
        float time, frequency, pan;
    };
    static constexpr Sparkle kSparkles[] = {
        {0.10f, 3136, -0.6f}, {0.16f, 3951, 0.5f}, {0.22f, 2637, -0.2f}, {0.28f, 4699, 0.7f}, {0.34f, 3520, -0.5f}};
    for (const Sparkle& s : kSparkles) {
        Tone spark = Percussive(Waveform::Sine, s.frequency, 0.08f, 0.12f);
        spark.pan = s.pan;
        synth.AddTone(out, s.time, spark);
    }
    return out;
}

// A horn: two reedy notes a third apart, the way car horns are tuned.
Tone Horn(float frequency, float held, float cutoff, Waveform wave) {
    Tone horn;
    horn.wave = wave;
    horn.frequency = frequency;
    horn.detuneCents = 6;
    horn.duration = held;
    horn.envelope = {0.012f, 0.05f, 0.85f, 0.05f};
    horn.filter = FilterMode::LowPass;
    horn.cutoff = cutoff;
    horn.resonance = 1.4f;
    horn.volume = 0.45f;
    return horn;
}

// One short honk: a warning.
SampleBuffer Bad1(Synth& synth) {
    SampleBuffer out(0.36f);
    synth.AddTone(out, 0, Horn(Synth::NoteHz("F#4"), 0.28f, 1800, Waveform::Saw));
    synth.AddTone(out, 0, Horn(Synth::NoteHz("A#4"), 0.28f, 1800, Waveform::Saw));
    return out;
}

// Two harsher honks, higher and brighter.
SampleBuffer Bad2(Synth& synth) {
    SampleBuffer out(0.44f);
    for (float start : {0.0f, 0.22f}) {
        synth.AddTone(out, start, Horn(Synth::NoteHz("G#4"), 0.15f, 3200, Waveform::Square));
        synth.AddTone(out, start, Horn(Synth::NoteHz("C5"), 0.15f, 3200, Waveform::Square));
    }
    return out;
}

// A clock: tick, tock, tick, tock — a woody knock with a short bright click on top.
SampleBuffer Ticking(Synth& synth) {
    SampleBuffer out(0.84f);
    for (int i = 0; i < 4; ++i) {
        const bool tick = i % 2 == 0;
        const float start = 0.25f * i;
        synth.AddTone(out, start, Percussive(Waveform::Sine, tick ? 2600.0f : 1750.0f, 0.04f, 0.45f));
        synth.AddTone(out, start, Percussive(Waveform::Triangle, tick ? 900.0f : 650.0f, 0.06f, 0.35f));
        synth.AddTone(out, start, NoiseBurst(FilterMode::BandPass, tick ? 3500.0f : 2300.0f, 0.012f, 0.35f));
    }
    return out;
}

// The level is won: a major arpeggio climbing to a held chord with a soft cymbal.
SampleBuffer Victory(Synth& synth) {
    SampleBuffer out(2.0f);
    Tone pluck = Instruments::Pluck();
    pluck.volume = 0.35f;
    pluck.duration = 0.2f;
    Tone bell = Instruments::Bell();
    bell.volume = 0.25f;
    bell.duration = 0.3f;
    const char* arpeggio[] = {"C5", "E5", "G5", "C6"};
    for (int i = 0; i < 4; ++i) {
        pluck.frequency = bell.frequency = Synth::NoteHz(arpeggio[i]);
        pluck.pan = bell.pan = -0.3f + 0.2f * i;
        synth.AddTone(out, 0.12f * i, pluck);
        synth.AddTone(out, 0.12f * i, bell);
    }
    const float chordAt = 0.5f;
    Tone keys = Instruments::ElectricPiano();
    keys.volume = 0.22f;
    keys.duration = 0.9f;
    keys.envelope.release = 0.5f;
    Tone shine = Instruments::Bell();
    shine.volume = 0.12f;
    shine.duration = 1.0f;
    shine.envelope = {0.002f, 1.2f, 0.0f, 0.3f};
    for (const char* note : {"C5", "E5", "G5", "C6"}) {
        keys.frequency = shine.frequency = Synth::NoteHz(note);
        synth.AddTone(out, chordAt, keys);
        synth.AddTone(out, chordAt + 0.01f, shine);
    }
    Tone bass = Instruments::Bass();
    bass.frequency = Synth::NoteHz("C3");
    bass.duration = 0.9f;
    bass.envelope.release = 0.4f;
    bass.volume = 0.35f;
    synth.AddTone(out, chordAt, bass);
    Tone kick = Instruments::Kick();
    kick.volume = 0.4f;
    synth.AddTone(out, chordAt, kick);
    Tone cymbal = NoiseBurst(FilterMode::HighPass, 6500, 0.9f, 0.04f);
    synth.AddTone(out, chordAt, cymbal);
    return out;
}

struct Recipe {
    const char* name;
    SampleBuffer (*render)(Synth&);
    float peak;  // sets how loud the sound is next to the others
};

// UI sounds stay soft; warnings stand out; the jingle is the loudest.
constexpr Recipe kRecipes[] = {
    {"tap1", Tap1, 0.35f},
    {"tap2", Tap2, 0.40f},
    {"tap3", Tap3, 0.45f},
    {"error", Error, 0.55f},
    {"success", Success, 0.55f},
    {"not_allowed", NotAllowed, 0.50f},
    {"wind_opened", WindOpened, 0.45f},
    {"wind_closed", WindClosed, 0.45f},
    {"bonus", Bonus, 0.50f},
    {"bad1", Bad1, 0.60f},
    {"bad2", Bad2, 0.65f},
    {"ticking", Ticking, 0.50f},
    {"victory", Victory, 0.70f},
};

}  // namespace

const std::vector<std::string>& SoundEffects::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Recipe& r : kRecipes) list.emplace_back(r.name);
        return list;
    }();
    return names;
}

SampleBuffer SoundEffects::Render(std::string_view name) {
    auto it = std::find_if(std::begin(kRecipes), std::end(kRecipes),
                           [name](const Recipe& r) { return name == r.name; });
    if (it == std::end(kRecipes)) return {};
    // Each sound has its own noise seed, so one sound never changes when another does.
    std::uint32_t seed = 2166136261u;
    for (char c : name) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
    Synth synth(seed);
    SampleBuffer out = it->render(synth);
    Synth::FadeEdges(out, 0.0f, 0.005f);
    Synth::Normalize(out, it->peak);
    return out;
}

}  // namespace ct
