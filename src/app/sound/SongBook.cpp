/*
 * Composes two songs bar by bar in code and returns each as a rendered buffer. Render picks the
 * song by index. Each song function sets up a sequencer, then loops over its bars to lay down
 * chords, bass and drums from a small harmony table. The melodies are added after that loop as
 * text phrases placed by beat, and Finish turns the whole into samples. Times are in beats from
 * the song's start, four to a bar, so section limits in bars and phrase starts in beats must be
 * changed together.
 */
#include "app/sound/SongBook.h"

#include <string_view>

#include "platform/audio/Instruments.h"
#include "platform/audio/SongSequencer.h"

namespace ct {
namespace {

// One bar's harmony: the chord voicing for the keys and the bass root.
struct Harmony {
    // Note names separated by single spaces, lowest first; SunnyDrive splits the text and relies
    // on that order.
    std::string_view keys;
    std::string_view root;
};

// Root, octave, root, fifth, then a step that leads into the next bar's root.
void WalkingBass(SongSequencer& song, float beat, int root, int nextRoot, const Tone& bass, float velocity) {
    // The last note lies a semitone from the next root, on the side the line comes from: F2 to D2
    // goes through D#2, D2 to G2 through F#2. If the root stays the same, the fifth is used
    // instead.
    const int approach = nextRoot == root ? root + 7 : (nextRoot > root ? nextRoot - 1 : nextRoot + 1);
    song.Note(beat, 1.0f, root, bass, velocity);
    song.Note(beat + 1.5f, 0.5f, root + 12, bass, 0.7f * velocity);
    song.Note(beat + 2.0f, 0.75f, root, bass, 0.9f * velocity);
    song.Note(beat + 3.0f, 0.5f, root + 7, bass, 0.8f * velocity);
    song.Note(beat + 3.5f, 0.5f, approach, bass, 0.75f * velocity);
}

}  // namespace

const std::vector<std::string>& SongBook::Names() {
    // The order must match the cases in Render, because callers pass a position in this list.
    static const std::vector<std::string> names = {"song_city_groove", "song_sunny_drive"};
    return names;
}

SampleBuffer SongBook::Render(int index) {
    switch (index) {
        case 0:
            return CityGroove();
        case 1:
            return SunnyDrive();
        default:
            return {};
    }
}

SampleBuffer SongBook::CityGroove() {
    constexpr int kBars = 20;  // intro 4, theme 8, bridge 4, theme 4: about 48 s at 100 bpm
    SongSequencer song(100, kBars, 4, 0xC17Bu);
    song.SetSwing(0.08f);

    static constexpr Harmony kTheme[4] = {
        {"F3 A3 C4 E4", "F2"}, {"F3 A3 C4 D4", "D2"}, {"F3 Bb3 D4 G4", "G2"}, {"G3 Bb3 C4 E4", "C2"}};
    static constexpr Harmony kBridge[4] = {
        {"F3 A3 Bb3 D4", "Bb1"}, {"G3 A3 C4 E4", "A1"}, {"F3 Bb3 D4 G4", "G2"}, {"G3 Bb3 C4 E4", "C2"}};
    auto harmony = [](int bar) -> const Harmony& {
        // The bass asks for bar + 1, which is 20 in the last bar; wrapping it to 0 makes the bass
        // lead back into the opening chord when the song loops.
        bar %= kBars;
        // The bridge starts at bar 12, a multiple of four, so bar % 4 begins at its first chord.
        return bar >= 12 && bar < 16 ? kBridge[bar % 4] : kTheme[bar % 4];
    };

    const Tone keys = Instruments::ElectricPiano();
    Tone pad = Instruments::Pad();
    pad.pan = -0.2f;
    const Tone bass = Instruments::Bass();

    for (int bar = 0; bar < kBars; ++bar) {
        const float b = bar * 4.0f;
        const Harmony& h = harmony(bar);
        const bool intro = bar < 4;
        const bool bridge = bar >= 12 && bar < 16;

        song.Chord(b, 1.5f, h.keys, keys, intro ? 0.8f : 1.0f, 0.01f);
        song.Chord(b + 2.5f, 1.0f, h.keys, keys, 0.8f, 0.01f);
        // This soft chord fills the gap between the two main ones, which cover beats 0 to 1.5 and
        // 2.5 to 3.5.
        if (!intro) song.Chord(b + 1.5f, 0.5f, h.keys, keys, 0.45f);
        song.Chord(b, 4.0f, h.keys, pad, bridge ? 1.2f : 0.8f);

        // The bass enters halfway through the intro, at bar 2.
        if (bar >= 2) {
            WalkingBass(song, b, Synth::NoteNumber(h.root), Synth::NoteNumber(harmony(bar + 1).root), bass,
                        intro ? 0.8f : 1.0f);
        }

        for (int eighth = 0; eighth < 8; ++eighth) {
            const bool onBeat = eighth % 2 == 0;
            // The intro keeps only the off-beat hats, at 0.5, 1.5, 2.5 and 3.5.
            if (intro && onBeat) continue;
            // The open hat falls on the last eighth of every second bar.
            const bool open = eighth == 7 && bar % 2 == 1 && !intro;
            song.HiHat(b + eighth * 0.5f, onBeat ? 0.9f : 0.55f, open);
        }
        song.Kick(b, intro ? 0.7f : 1.0f);
        // Everything below is left out of the intro, which has just the kick on the first beat.
        if (intro) continue;
        song.Kick(b + 2.5f, 0.8f);
        if (bar % 2 == 1) song.Kick(b + 3.5f, 0.5f);
        song.Snare(b + 1.0f, bridge ? 0.6f : 0.8f);
        song.Snare(b + 3.0f, 0.8f);
    }

    const Tone lead = Instruments::Lead();
    Tone bell = Instruments::Bell();
    bell.pan = 0.35f;
    // Each item is a note and its length in beats, with r for a rest. Each row adds up to one bar
    // of 4 beats, so a phrase of four rows fills 16 beats, exactly the distance to the next
    // phrase.
    constexpr std::string_view kThemeA =
        "r:0.5 C5:0.5 F5:0.5 A5:1 G5:0.5 F5:1 "
        "r:0.5 D5:0.5 F5:0.5 A5:0.5 C6:1 A5:1 "
        "r:0.5 Bb4:0.5 D5:0.5 F5:0.5 G5:1 F5:0.5 D5:0.5 "
        "E5:1 G5:0.5 Bb5:0.5 A5:1 G5:1";
    constexpr std::string_view kThemeB =
        "r:0.5 A5:0.5 C6:0.5 A5:0.5 G5:0.5 F5:0.5 E5:0.5 F5:0.5 "
        "D5:1.5 F5:0.5 A5:1 G5:1 "
        "Bb5:1 A5:0.5 G5:0.5 F5:1 D5:1 "
        "E5:0.5 F5:0.5 G5:0.5 E5:0.5 C5:2";
    constexpr std::string_view kBridgeLine =
        "D6:1.5 C6:0.5 A5:1 F5:1 "
        "E5:1.5 G5:0.5 C6:1 A5:1 "
        "Bb5:1 A5:0.5 G5:0.5 F5:0.5 G5:0.5 A5:1 "
        "G5:2 E5:1 C5:1";
    // Start beats are bar * 4: theme at bars 4 and 8, bridge at bar 12 (beat 48), last theme at
    // bar 16 (beat 64), ending on beat 80 with the song.
    song.Phrase(16, kThemeA, lead);
    song.Phrase(32, kThemeB, lead);
    song.Phrase(48, kBridgeLine, bell, 0.9f);
    song.Phrase(48, kBridgeLine, lead, 0.5f, -12);
    song.Phrase(64, kThemeB, lead);
    song.Phrase(64, kThemeB, bell, 0.45f, 12);

    return song.Finish(0.75f, 0.3f, 0.18f, 0.8f);
}

SampleBuffer SongBook::SunnyDrive() {
    constexpr int kBars = 24;  // intro 4, verse 8, chorus 8, outro 4: 48 s at 120 bpm
    SongSequencer song(120, kBars, 4, 0x5077u);

    static constexpr Harmony kVerse[4] = {
        {"G3 B3 D4", "G2"}, {"F#3 A3 D4", "D2"}, {"G3 B3 E4", "E2"}, {"G3 C4 E4", "C2"}};
    static constexpr Harmony kChorus[8] = {{"G3 C4 E4", "C2"},  {"F#3 A3 D4", "D2"}, {"F#3 B3 D4", "B1"},
                                           {"G3 B3 E4", "E2"},  {"G3 C4 E4", "C2"},  {"F#3 A3 D4", "D2"},
                                           {"G3 B3 D4", "G2"},  {"G3 B3 D4", "G2"}};
    auto harmony = [](int bar) -> const Harmony& {
        bar %= kBars;
        // The chorus table has eight chords for bars 12 to 19, so it is indexed from the section's
        // start; the other sections repeat four.
        return bar >= 12 && bar < 20 ? kChorus[bar - 12] : kVerse[bar % 4];
    };

    Tone pluck = Instruments::Pluck();
    pluck.pan = -0.3f;
    const Tone keys = Instruments::ElectricPiano();
    Tone pad = Instruments::Pad();
    pad.pan = 0.2f;
    Tone bass = Instruments::Bass();
    bass.envelope.sustain = 0.4f;

    for (int bar = 0; bar < kBars; ++bar) {
        const float b = bar * 4.0f;
        const Harmony& h = harmony(bar);
        const bool intro = bar < 4;
        const bool chorus = bar >= 12 && bar < 20;

        // Arpeggio over the three chord notes and the octave of the lowest: up and back.
        int notes[4] = {};
        int count = 0;
        std::string_view voicing = h.keys;
        // Takes at most three notes, leaving the last slot free for the octave.
        while (!voicing.empty() && count < 3) {
            std::size_t space = voicing.find(' ');
            notes[count++] = Synth::NoteNumber(voicing.substr(0, space));
            // The npos test is needed: npos + 1 wraps to 0, and the same last note would be read
            // again.
            voicing = space == std::string_view::npos ? std::string_view{} : voicing.substr(space + 1);
        }
        notes[3] = notes[0] + 12;
        // Indexes into notes: "G3 B3 D4" gives G B D G D B D G, and the loop below plays it an
        // octave higher.
        static constexpr int kPattern[8] = {0, 1, 2, 3, 2, 1, 2, 3};
        // The arpeggio sits in the melody's register: it steps back while the melody plays.
        const float arpeggioLevel = bar >= 4 && bar < 20 ? 0.7f : 1.0f;
        for (int eighth = 0; eighth < 8; ++eighth) {
            song.Note(b + eighth * 0.5f, 0.5f, notes[kPattern[eighth]] + 12, pluck,
                      (eighth % 2 == 0 ? 1.0f : 0.7f) * arpeggioLevel);
        }
        if (chorus) {
            song.Chord(b, 4.0f, h.keys, pad, 1.1f);
            // The chorus holds a pad for the whole bar and puts the keys off the beat; verse and
            // outro have one short keys chord on the first beat.
            song.Chord(b + 1.5f, 1.0f, h.keys, keys, 0.6f);
        } else if (!intro) {
            song.Chord(b, 1.0f, h.keys, keys, 0.7f);
        }

        if (bar >= 2) {
            const int root = Synth::NoteNumber(h.root);
            // Semitones above the root, one per eighth: a G2 root plays G four times, D twice, G,
            // then G an octave up.
            static constexpr int kBassSteps[8] = {0, 0, 0, 0, 7, 7, 0, 12};
            for (int eighth = 0; eighth < 8; ++eighth) {
                song.Note(b + eighth * 0.5f, 0.5f, root + kBassSteps[eighth], bass,
                          (eighth % 2 == 0 ? 1.0f : 0.7f) * (intro ? 0.8f : 1.0f));
            }
        }

        for (int eighth = 0; eighth < 8; ++eighth) {
            song.HiHat(b + eighth * 0.5f, eighth % 2 == 1 ? 0.85f : 0.4f, eighth == 7 && chorus);
        }
        song.Kick(b, 1.0f);
        if (intro) {
            if (bar >= 2) song.Kick(b + 2.0f, 0.8f);
            // The intro has no snare; its second kick joins at bar 2, together with the bass.
            continue;
        }
        // With these two, the chorus has a kick on all four beats. The outro keeps the verse
        // pattern.
        if (chorus) {
            song.Kick(b + 1.0f, 0.8f);
            song.Kick(b + 3.0f, 0.8f);
        }
        song.Kick(b + 2.0f, 0.9f);
        song.Kick(b + 2.5f, 0.6f);
        song.Snare(b + 1.0f, 0.8f);
        song.Snare(b + 3.0f, 0.85f);
    }

    Tone lead = Instruments::Lead();
    lead.pan = 0.1f;
    Tone bell = Instruments::Bell();
    bell.pan = 0.35f;
    constexpr std::string_view kVerseA =
        "B4:1 D5:0.5 G5:0.5 F#5:0.5 G5:0.5 D5:1 "
        "A4:1 D5:0.5 F#5:0.5 A5:1 F#5:1 "
        "G5:1 E5:0.5 B4:0.5 E5:1 G5:1 "
        "E5:1.5 D5:0.5 C5:1 B4:1";
    constexpr std::string_view kVerseB =
        "D5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 D5:1 "
        "F#5:1 E5:0.5 D5:0.5 A4:1 D5:1 "
        "E5:1 G5:0.5 B5:0.5 A5:1 G5:1 "
        "E5:1 D5:1 C5:0.5 B4:0.5 A4:1";
    constexpr std::string_view kChorusLine =
        "G5:1.5 E5:0.5 G5:1 C6:1 "
        "A5:1.5 F#5:0.5 D5:1 A5:1 "
        "F#5:1.5 D5:0.5 B4:1 F#5:1 "
        "G5:2 B5:1 G5:1 "
        "E5:1 G5:0.5 C6:0.5 B5:1 A5:1 "
        "F#5:1 A5:0.5 D6:0.5 C6:1 A5:1 "
        "B5:2 A5:1 G5:1 "
        "G5:3 r:1";
    // The verses start at bars 4 and 8. The chorus line is eight bars long, beats 48 to 80, and
    // the bell then repeats the first verse over the outro, ending on beat 96, the song's length.
    song.Phrase(16, kVerseA, lead);
    song.Phrase(32, kVerseB, lead);
    song.Phrase(48, kChorusLine, lead);
    song.Phrase(48, kChorusLine, bell, 0.5f, 12);
    song.Phrase(80, kVerseA, bell, 0.7f);

    return song.Finish(0.75f, 0.25f, 0.15f, 0.8f);
}

}  // namespace ct
