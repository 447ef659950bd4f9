#pragma once
// The sounds the songs are played with. Each is a Tone whose pitch and length the
// sequencer fills in per note; volumes are set for a mix of four or five parts.
#include "platform/audio/Synth.h"

namespace ct {

class Instruments {
public:
    // Soft bell-like keys for chords (two-operator phase modulation that fades).
    static Tone ElectricPiano();
    // Slow, warm, detuned saw pad under the chords, kept dark by a low-pass.
    static Tone Pad();
    // Round bass: triangle with a touch of saw-like edge from the filter.
    static Tone Bass();
    // Plucked, guitar-like notes for arpeggios.
    static Tone Pluck();
    // The melody voice: a mellow pulse with a little vibrato.
    static Tone Lead();
    // A clear bell for counter-melodies and sparkles.
    static Tone Bell();

    static Tone Kick();
    static Tone SnareBody();
    static Tone SnareNoise();
    static Tone HiHat(bool open);
};

}  // namespace ct
