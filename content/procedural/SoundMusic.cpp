/*
 * Writes two looping pieces as JSON scores, without rendering any audio. Each builder makes a
 * Timeline from its tempo, opens a SoundScore of that length, defines its instruments, then walks
 * the bars and turns a chord table and a melody table into notes. Musical positions are written in
 * bars and beats and become seconds through Timeline, so a tempo change moves the notes and the
 * loop length together. Notes find their instrument by name alone, so the strings given to Note
 * must match those given to Instrument.
 */
#include "content/procedural/SoundMusic.h"

#include <array>

#include "content/procedural/SoundScore.h"

namespace content {

namespace {
// Bars also sizes the chord and melody tables of both pieces. Raising it without adding rows still
// compiles: the extra rows are zero-filled, and the loops would write notes of pitch 0 for them.
constexpr int BeatsPerBar = 4;
constexpr int Bars = 4;

// MIDI note numbers.
enum Pitch : int {
    // One step is a semitone and twelve make an octave, so plain arithmetic transposes: C3 + 12 =
    // 60 = C4, and D3 - 12 = 38 gives the kick a note that has no name here.
    F2 = 41,
    G2 = 43,
    A2 = 45,
    C3 = 48,
    D3 = 50,
    E3 = 52,
    F3 = 53,
    G3 = 55,
    A3 = 57,
    B3 = 59,
    C4 = 60,
    D4 = 62,
    E4 = 64,
    F4 = 65,
    G4 = 67,
    A4 = 69,
    B4 = 71,
    C5 = 72,
    D5 = 74,
    E5 = 76,
    F5 = 77,
    G5 = 79,
    A5 = 81,
    B5 = 83,
    C6 = 84,
    D6 = 86,
    E6 = 88,
    G6 = 91,
};

// One melody note: beat within the bar, beats held, pitch, how hard.
struct Step {
    double beat;
    double beats;
    int pitch;
    float velocity;
};

// The harmony of one bar: root drives the bass line, pad is held as the chord, and sparkle is the
// set of three notes the menu's bells cycle through. RunMusic has no bells, so it leaves sparkle
// empty and doesn't read it.
struct Bar {
    int root;
    std::array<int, 4> pad;
    std::array<int, 3> sparkle;
};

// Converts musical time to seconds at a fixed tempo. At 100 beats a minute a beat lasts 0.6 s, so
// bar 2, beat 1.5 falls at (2 * 4 + 1.5) * 0.6 = 5.7 s. Bars and beats both count from 0. Use
// Seconds for a position and Beats for a duration.
class Timeline {
public:
    explicit Timeline(double beatsPerMinute) : _beat(60.0 / beatsPerMinute) {}
    double Seconds(int bar, double beat) const { return (bar * BeatsPerBar + beat) * _beat; }
    double Beats(double beats) const { return beats * _beat; }
    double Length() const { return Bars * BeatsPerBar * _beat; }

private:
    double _beat;
};

// The kick shared by both pieces, which differ just in bend and volume. With sustain at 0 the drum
// dies away by its own decay. The braces become a JSON object because each entry is a pair that
// starts with a string; one entry of another shape would turn the whole value into an array.
nlohmann::json Kick(float bend, float volume) {
    return {{"wave", "sine"},  {"attack", 0.001}, {"decay", 0.3},      {"sustain", 0.0},
            {"release", 0.03}, {"bend", bend},    {"bendTime", 0.045}, {"volume", volume}};
}

// Closed and open hats are the same noise with a different decay: RunMusic uses 0.045 for the
// closed one and 0.18 for the open one. The high-pass strips the lower part of the noise, leaving
// the hiss.
nlohmann::json Hat(float decay, float volume) {
    return {{"wave", "noise"}, {"attack", 0.001},  {"decay", decay},   {"sustain", 0.0},
            {"release", 0.02}, {"highpass", 7500}, {"volume", volume}, {"pan", 0.3}};
}
}  // namespace

nlohmann::json SoundMusic::MenuMusic() {
    const Timeline time(100.0);
    SoundScore score(time.Length());
    // The echo time is three quarters of a beat, 0.45 s here. Taking it from the Timeline keeps
    // the repeats on the sixteenth-note grid if the tempo changes.
    score.Loop()
        .Stereo()
        .Peak(0.5f)
        .Echo(static_cast<float>(time.Beats(0.75)), 0.3f)
        .Reverb(0.75f, 0.5f);

    // A chorus of soft saws, filtered dark: the warm bed under everything.
    score.Instrument("pad", {{"wave", "saw"},
                             {"unison", 3},
                             {"detune", 14},
                             {"attack", 0.35},
                             {"decay", 0.8},
                             {"sustain", 0.75},
                             {"release", 0.7},
                             {"lowpass", 950},
                             {"resonance", 0.8},
                             {"volume", 0.2},
                             {"reverb", 0.5}});
    // Electric piano: FM at a 1:1 ratio whose brightness fades after the strike.
    score.Instrument("keys", {{"wave", "sine"},
                              {"attack", 0.004},
                              {"decay", 1.2},
                              {"sustain", 0.25},
                              {"release", 0.35},
                              {"fmRatio", 1.0},
                              {"fmIndex", 1.8},
                              {"fmDecay", 0.35},
                              {"volume", 0.6},
                              {"pan", 0.15},
                              {"echo", 0.22},
                              {"reverb", 0.35}});
    // A round plucked bass with enough overtones to carry on a phone speaker.
    score.Instrument("bass", {{"wave", "saw"},
                              {"attack", 0.005},
                              {"decay", 0.5},
                              {"sustain", 0.5},
                              {"release", 0.12},
                              {"lowpass", 900},
                              {"lowpassEnd", 380},
                              {"lowpassTime", 0.35},
                              {"resonance", 1.1},
                              {"volume", 0.36}});
    // Glassy bells on the off-beats, far back in the room.
    score.Instrument("bell", {{"wave", "sine"},
                              {"attack", 0.002},
                              {"decay", 0.6},
                              {"sustain", 0.0},
                              {"release", 0.2},
                              {"fmRatio", 3.5},
                              {"fmIndex", 1.2},
                              {"fmDecay", 0.15},
                              {"volume", 0.13},
                              {"pan", -0.35},
                              {"echo", 0.4},
                              {"reverb", 0.5}});
    score.Instrument("kick", Kick(20.0f, 0.45f));
    score.Instrument("hat", Hat(0.05f, 0.11f));
    score.Instrument("snap", {{"wave", "noise"},
                              {"attack", 0.001},
                              {"decay", 0.12},
                              {"sustain", 0.0},
                              {"release", 0.04},
                              {"lowpass", 2800},
                              {"resonance", 1.5},
                              {"highpass", 900},
                              {"volume", 0.16},
                              {"reverb", 0.4}});

    // Cmaj7 - Am7 - Fmaj7 - G6, voiced so that E4 stays on top throughout.
    const std::array<Bar, Bars> bars = {{
        {C3, {G3, B3, C4, E4}, {E5, G5, B5}},
        {A2, {G3, A3, C4, E4}, {C5, E5, G5}},
        {F2, {A3, C4, E4, F4}, {A4, C5, E5}},
        {G2, {G3, B3, D4, E4}, {B4, D5, G5}},
    }};
    // One row per bar, in step with the chords above. Each row needs all six steps: a shorter one
    // would compile, but its missing steps would be zeros and still be written as notes of pitch 0
    // and velocity 0.
    const std::array<std::array<Step, 6>, Bars> melody = {{
        {{{0.0, 0.5, G4, 0.7f},
          {0.5, 0.5, C5, 0.8f},
          {1.0, 1.5, E5, 1.0f},
          {2.5, 0.5, D5, 0.7f},
          {3.0, 0.5, C5, 0.75f},
          {3.5, 0.5, B4, 0.7f}}},
        {{{0.0, 1.0, C5, 0.9f},
          {1.0, 0.5, E5, 0.8f},
          {1.5, 1.5, G5, 1.0f},
          {3.0, 0.5, E5, 0.7f},
          {3.5, 0.5, D5, 0.6f},
          {3.75, 0.25, C5, 0.5f}}},
        {{{0.0, 0.5, F5, 0.9f},
          {0.5, 0.5, E5, 0.8f},
          {1.0, 1.5, C5, 0.9f},
          {2.5, 0.5, A4, 0.7f},
          {3.0, 0.5, C5, 0.75f},
          {3.5, 0.5, E5, 0.7f}}},
        {{{0.0, 1.5, D5, 1.0f},
          {1.5, 0.5, E5, 0.8f},
          {2.0, 0.5, D5, 0.75f},
          {2.5, 0.5, B4, 0.7f},
          {3.0, 0.5, A4, 0.6f},
          {3.5, 0.5, B4, 0.65f}}},
    }};

    for (int bar = 0; bar < Bars; ++bar) {
        const Bar& chord = bars[static_cast<std::size_t>(bar)];
        const double barSeconds = time.Beats(BeatsPerBar);
        // The chord lets go a quarter of a beat before the bar ends, after 2.4 - 0.15 = 2.25 s,
        // which leaves its slow release room to fade as the next chord swells in.
        for (int pitch : chord.pad) {
            score.Note("pad", time.Seconds(bar, 0.0), barSeconds - time.Beats(0.25),
                       static_cast<float>(pitch), 0.8f);
        }
        // The bass plays root, fifth, root, octave at beats 0, 1.5, 2 and 3.5. Over C3 (48) that
        // is 48, 55, 48, 60. Each length stops just short of the next start (0 + 1.4 < 1.5, 1.5 +
        // 0.45 < 2), so the bass notes are struck separately instead of overlapping.
        score.Note("bass", time.Seconds(bar, 0.0), time.Beats(1.4), static_cast<float>(chord.root),
                   1.0f);
        score.Note("bass", time.Seconds(bar, 1.5), time.Beats(0.45),
                   static_cast<float>(chord.root + 7), 0.7f);
        score.Note("bass", time.Seconds(bar, 2.0), time.Beats(1.4), static_cast<float>(chord.root),
                   0.9f);
        score.Note("bass", time.Seconds(bar, 3.5), time.Beats(0.45),
                   static_cast<float>(chord.root + 12), 0.7f);
        for (const Step& step : melody[static_cast<std::size_t>(bar)]) {
            score.Note("keys", time.Seconds(bar, step.beat), time.Beats(step.beats),
                       static_cast<float>(step.pitch), step.velocity);
        }
        // Adding the bar number shifts the starting note, so the bell pattern differs from bar to
        // bar: bar 0 takes sparkle notes 0, 1, 2, 0 and bar 1 takes 1, 2, 0, 1. The remainder by 3
        // must match the size of sparkle.
        for (int beat = 0; beat < BeatsPerBar; ++beat) {
            const int sparkle = chord.sparkle[static_cast<std::size_t>((bar + beat) % 3)];
            score.Note("bell", time.Seconds(bar, beat + 0.5), time.Beats(0.25),
                       static_cast<float>(sparkle), 0.6f + 0.1f * static_cast<float>(beat % 2));
            // Hats fall on every eighth, with the off-beat one louder to give the beat a light
            // swing of weight.
            score.Note("hat", time.Seconds(bar, beat), 0.03, C6, 0.6f);
            score.Note("hat", time.Seconds(bar, beat + 0.5), 0.03, C6, 1.0f);
        }
        // Drum lengths are in seconds, not beats, so a hit keeps its length at any tempo. The
        // third, softer kick at 2.75 leads into the snap on beat 3.
        score.Note("kick", time.Seconds(bar, 0.0), 0.25, D3 - 12, 1.0f);
        score.Note("kick", time.Seconds(bar, 2.0), 0.25, D3 - 12, 0.85f);
        score.Note("kick", time.Seconds(bar, 2.75), 0.25, D3 - 12, 0.5f);
        score.Note("snap", time.Seconds(bar, 1.0), 0.1, C4, 0.9f);
        score.Note("snap", time.Seconds(bar, 3.0), 0.1, C4, 1.0f);
    }
    // Json gives a reference into the local score; returning by value copies it out before the
    // score is destroyed.
    return score.Json();
}

nlohmann::json SoundMusic::RunMusic() {
    const Timeline time(128.0);
    SoundScore score(time.Length());
    // Same echo rule as in the menu piece: three quarters of a beat, about 0.35 s at this tempo.
    score.Loop()
        .Stereo()
        .Peak(0.55f)
        .Echo(static_cast<float>(time.Beats(0.75)), 0.28f)
        .Reverb(0.6f, 0.45f);

    // A square lead, a little filtered, singing with a late vibrato.
    score.Instrument("lead", {{"wave", "square"},
                              {"attack", 0.005},
                              {"decay", 0.25},
                              {"sustain", 0.55},
                              {"release", 0.08},
                              {"lowpass", 4500},
                              {"lowpassEnd", 2400},
                              {"lowpassTime", 0.3},
                              {"vibratoRate", 5.5},
                              {"vibratoDepth", 12},
                              {"vibratoDelay", 0.18},
                              {"volume", 0.42},
                              {"pan", 0.1},
                              {"echo", 0.28},
                              {"reverb", 0.25}});
    // Short chord stabs on the off-beats: the lift of the groove.
    score.Instrument("stab", {{"wave", "saw"},
                              {"unison", 2},
                              {"detune", 12},
                              {"attack", 0.003},
                              {"decay", 0.18},
                              {"sustain", 0.0},
                              {"release", 0.08},
                              {"lowpass", 2600},
                              {"lowpassEnd", 700},
                              {"lowpassTime", 0.15},
                              {"volume", 0.17},
                              {"pan", -0.2},
                              {"reverb", 0.35}});
    score.Instrument("pad", {{"wave", "triangle"},
                             {"unison", 3},
                             {"detune", 10},
                             {"attack", 0.2},
                             {"decay", 0.5},
                             {"sustain", 0.8},
                             {"release", 0.4},
                             {"volume", 0.11},
                             {"reverb", 0.5}});
    score.Instrument("bass", {{"wave", "saw"},
                              {"attack", 0.003},
                              {"decay", 0.16},
                              {"sustain", 0.35},
                              {"release", 0.05},
                              {"lowpass", 1400},
                              {"lowpassEnd", 320},
                              {"lowpassTime", 0.12},
                              {"resonance", 1.3},
                              {"volume", 0.32}});
    score.Instrument("kick", Kick(24.0f, 0.6f));
    score.Instrument("clap", {{"wave", "noise"},
                              {"attack", 0.002},
                              {"decay", 0.16},
                              {"sustain", 0.0},
                              {"release", 0.05},
                              {"lowpass", 3200},
                              {"resonance", 1.2},
                              {"highpass", 1000},
                              {"volume", 0.28},
                              {"reverb", 0.45}});
    score.Instrument("hat", Hat(0.045f, 0.16f));
    score.Instrument("openHat", Hat(0.18f, 0.08f));

    // Am - F - C - G.
    const std::array<Bar, Bars> bars = {{
        {A2, {A3, C4, E4, A4}, {}},
        {F2, {A3, C4, F4, A4}, {}},
        {C3, {G3, C4, E4, G4}, {}},
        {G2, {G3, B3, D4, G4}, {}},
    }};
    // Seven steps in every bar here, with the same rule as the menu melody: a missing step becomes
    // a zeroed note, not a rest. To leave a rest, leave a gap between one step's end and the next
    // step's beat.
    const std::array<std::array<Step, 7>, Bars> melody = {{
        {{{0.0, 0.5, A4, 0.8f},
          {0.5, 0.5, C5, 0.8f},
          {1.0, 0.75, E5, 1.0f},
          {1.75, 0.25, D5, 0.6f},
          {2.0, 0.5, C5, 0.8f},
          {2.5, 0.5, E5, 0.9f},
          {3.0, 1.0, G5, 1.0f}}},
        {{{0.0, 1.0, F5, 1.0f},
          {1.0, 0.5, E5, 0.8f},
          {1.5, 0.5, C5, 0.8f},
          {2.0, 1.0, A4, 0.9f},
          {3.0, 0.5, C5, 0.7f},
          {3.5, 0.25, D5, 0.7f},
          {3.75, 0.25, E5, 0.7f}}},
        {{{0.0, 0.5, E5, 0.9f},
          {0.5, 0.5, G5, 0.9f},
          {1.0, 0.5, E5, 0.8f},
          {1.5, 0.5, C5, 0.8f},
          {2.0, 1.0, G5, 1.0f},
          {3.0, 0.5, E5, 0.8f},
          {3.5, 0.5, C5, 0.7f}}},
        {{{0.0, 1.0, D5, 1.0f},
          {1.0, 0.5, B4, 0.8f},
          {1.5, 0.5, D5, 0.8f},
          {2.0, 1.0, G5, 1.0f},
          {3.0, 0.5, D5, 0.8f},
          {3.5, 0.25, B4, 0.7f},
          {3.75, 0.25, G4, 0.6f}}},
    }};

    for (int bar = 0; bar < Bars; ++bar) {
        const Bar& chord = bars[static_cast<std::size_t>(bar)];
        // Held for 3.5 of the 4 beats, which leaves about 0.23 s for the release before the chord
        // changes.
        for (int pitch : chord.pad) {
            score.Note("pad", time.Seconds(bar, 0.0), time.Beats(3.5), static_cast<float>(pitch),
                       0.7f);
        }
        for (const Step& step : melody[static_cast<std::size_t>(bar)]) {
            // Each note sounds for nine tenths of its written length, so a half-beat step lasts
            // 0.45 beats and a small gap separates it from the next.
            score.Note("lead", time.Seconds(bar, step.beat), time.Beats(step.beats) * 0.9,
                       static_cast<float>(step.pitch), step.velocity);
        }
        for (int eighth = 0; eighth < BeatsPerBar * 2; ++eighth) {
            const double beat = eighth * 0.5;
            // The remainder is 2 for eighths 2 and 6, which are beats 1 and 3, so the bass jumps
            // an octave exactly where the clap lands. Over A2 the bar runs 45, 45, 57, 45, 45, 45,
            // 57, 45.
            const int pitch = chord.root + (eighth % 4 == 2 ? 12 : 0);
            // Off-beats a little louder: the bass pumps against the kick.
            score.Note("bass", time.Seconds(bar, beat), time.Beats(0.4), static_cast<float>(pitch),
                       eighth % 2 == 0 ? 0.8f : 1.0f);
            // Odd eighths are the off-beats: 0.5, 1.5, 2.5 and 3.5.
            if (eighth % 2 == 1) {
                // Starting at 1 skips the lowest pad note, and the other three go up an octave to
                // stay clear of the held pad. In the first bar C4, E4, A4 become C5, E5, A5.
                for (int i = 1; i < 4; ++i) {
                    score.Note("stab", time.Seconds(bar, beat), time.Beats(0.3),
                               static_cast<float>(chord.pad[static_cast<std::size_t>(i)] + 12),
                               0.8f);
                }
                score.Note("openHat", time.Seconds(bar, beat), 0.1, C6, 1.0f);
            }
        }
        for (int sixteenth = 0; sixteenth < BeatsPerBar * 4; ++sixteenth) {
            // Sixteenths 2, 6, 10 and 14 are the off-beats where the open hat already plays, so
            // the closed hat rests there. Of the twelve left, the even ones sit on the beat and
            // are struck harder.
            if (sixteenth % 4 != 2) {
                score.Note("hat", time.Seconds(bar, sixteenth * 0.25), 0.03, C6,
                           sixteenth % 2 == 0 ? 0.9f : 0.55f);
            }
        }
        // A kick on all four beats, with the clap doubling the second and fourth.
        for (int beat = 0; beat < BeatsPerBar; ++beat) {
            score.Note("kick", time.Seconds(bar, beat), 0.25, D3 - 12, 1.0f);
        }
        score.Note("clap", time.Seconds(bar, 1.0), 0.12, C4, 1.0f);
        score.Note("clap", time.Seconds(bar, 3.0), 0.12, C4, 1.0f);
    }
    return score.Json();
}

}  // namespace content
