/*
 * Describes short game sounds as JSON scores instead of audio samples. Each function starts a
 * SoundScore with a length, sets its overall treatment, defines named instruments, places notes
 * that refer to those names, and returns the finished JSON. Notes give a start, a length and a
 * pitch in semitones, where 60 is middle C, often followed by a level. No state is shared between
 * calls, so one sound can be changed without touching the others.
 */
#include "content/procedural/SoundEffects.h"

#include "content/procedural/SoundScore.h"

namespace content {

nlohmann::json SoundEffects::CollisionThud() {
    // The length must hold the last note and its release: the body ends at 0.25 + 0.04 = 0.29,
    // inside 0.35.
    SoundScore score(0.35);
    score.Peak(0.45f);
    // With no sustain, the decay sets how long the sound is heard, not the note's length. The note
    // only has to be long enough not to cut the decay of 0.22 short.
    score.Instrument("body", {{"wave", "sine"},
                              {"attack", 0.001},
                              {"decay", 0.22},
                              {"sustain", 0.0},
                              {"release", 0.04},
                              {"bend", 14},
                              {"bendTime", 0.06}});
    // Decays about three times faster than the body and plays 19 semitones higher, which marks the
    // moment of contact. The low-pass filter keeps it dull.
    score.Instrument("knock", {{"wave", "triangle"},
                               {"attack", 0.001},
                               {"decay", 0.07},
                               {"sustain", 0.0},
                               {"release", 0.02},
                               {"bend", 7},
                               {"bendTime", 0.03},
                               {"lowpass", 1800},
                               {"volume", 0.8}});
    // The filter falls from 2500 to 400 in 0.06, within the 0.09 decay, so the noise grows duller
    // as it fades.
    score.Instrument("dust", {{"wave", "noise"},
                              {"attack", 0.001},
                              {"decay", 0.09},
                              {"sustain", 0.0},
                              {"release", 0.03},
                              {"lowpass", 2500},
                              {"lowpassEnd", 400},
                              {"lowpassTime", 0.06},
                              {"volume", 1.0}});
    // All three layers start at 0.0, so they are heard as a single hit.
    score.Note("body", 0.0, 0.25, 43.0f);
    score.Note("knock", 0.0, 0.08, 62.0f);
    score.Note("dust", 0.0, 0.1, 60.0f);
    return score.Json();
}

nlohmann::json SoundEffects::CoinChime() {
    SoundScore score(0.75);
    score.Stereo().Peak(0.6f).Reverb(0.5f, 0.5f);
    score.Instrument("coin", {{"wave", "square"},
                              {"attack", 0.002},
                              {"decay", 0.09},
                              {"sustain", 0.5},
                              {"release", 0.25},
                              {"lowpass", 6000},
                              {"volume", 0.35},
                              {"reverb", 0.25}});
    // A modulator at twice the pitch keeps the overtones harmonic. Its 0.1 decay is much shorter
    // than the bell's 0.6, so the strike is bright and the tail is close to a pure sine.
    score.Instrument("bell", {{"wave", "sine"},
                              {"attack", 0.002},
                              {"decay", 0.6},
                              {"sustain", 0.0},
                              {"release", 0.1},
                              {"fmRatio", 2.0},
                              {"fmIndex", 1.5},
                              {"fmDecay", 0.1},
                              {"volume", 0.35},
                              {"pan", 0.2},
                              {"reverb", 0.35}});
    // B5 then E6: the fourth up that every player knows as "coin".
    score.Note("coin", 0.0, 0.07, 83.0f, 0.9f);
    // Starts exactly when the first note's 0.07 ends, while that note's release still rings
    // beneath it. Change both numbers together.
    score.Note("coin", 0.07, 0.35, 88.0f, 1.0f);
    // The bell doubles the second note only, at the same start and pitch, to make the arrival
    // shine.
    score.Note("bell", 0.07, 0.6, 88.0f, 0.8f);
    return score.Json();
}

nlohmann::json SoundEffects::WinFanfare() {
    // Room for the longest tail: the cymbal starts at 0.8, lasts 1.1 and releases for 0.1, ending
    // at 2.0.
    SoundScore score(2.2);
    score.Stereo().Peak(0.75f).Echo(0.18f, 0.25f).Reverb(0.7f, 0.45f);
    // Brass: detuned saws whose filter opens with the breath.
    score.Instrument("brass", {{"wave", "saw"},
                               {"unison", 2},
                               {"detune", 10},
                               {"attack", 0.03},
                               {"decay", 0.25},
                               {"sustain", 0.75},
                               {"release", 0.18},
                               {"lowpass", 700},
                               {"lowpassEnd", 2800},
                               {"lowpassTime", 0.08},
                               {"vibratoRate", 5.5},
                               {"vibratoDepth", 15},
                               {"vibratoDelay", 0.25},
                               {"volume", 0.5},
                               {"reverb", 0.35}});
    score.Instrument("timpani", {{"wave", "sine"},
                                 {"attack", 0.002},
                                 {"decay", 0.5},
                                 {"sustain", 0.0},
                                 {"release", 0.1},
                                 {"bend", 5},
                                 {"bendTime", 0.05},
                                 {"volume", 0.6},
                                 {"reverb", 0.2}});
    // The fractional modulator ratio gives inharmonic, glassy overtones, unlike the coin bell's
    // whole ratio. It is panned left to balance the cymbal on the right.
    score.Instrument("sparkle", {{"wave", "sine"},
                                 {"attack", 0.002},
                                 {"decay", 0.5},
                                 {"sustain", 0.0},
                                 {"release", 0.1},
                                 {"fmRatio", 3.5},
                                 {"fmIndex", 1.2},
                                 {"fmDecay", 0.15},
                                 {"volume", 0.2},
                                 {"pan", -0.3},
                                 {"echo", 0.5},
                                 {"reverb", 0.4}});
    // The high-pass filter leaves only the hiss of the noise, so the crash stays clear of the
    // brass and timpani.
    score.Instrument("cymbal", {{"wave", "noise"},
                                {"attack", 0.002},
                                {"decay", 1.1},
                                {"sustain", 0.0},
                                {"release", 0.1},
                                {"highpass", 5000},
                                {"volume", 0.12},
                                {"pan", 0.3},
                                {"reverb", 0.4}});
    // Da-da-da daaa, da DAAAA: G4 C5 E5 G5, E5, then the chord.
    score.Note("brass", 0.0, 0.1, 67.0f, 0.75f);
    // Notes are 0.11 apart but 0.1 long, so a small gap separates the attacks. The level climbs
    // from 0.75 to 1.0 over the first four notes.
    score.Note("brass", 0.11, 0.1, 72.0f, 0.8f);
    score.Note("brass", 0.22, 0.1, 76.0f, 0.85f);
    score.Note("brass", 0.33, 0.28, 79.0f, 1.0f);
    score.Note("brass", 0.66, 0.1, 76.0f, 0.8f);
    // A C major chord spread over three octaves, from C3 (48) to C6 (84). The timpani, cymbal and
    // first sparkle also start at 0.8, so retiming the chord means moving them too.
    score.Chord("brass", 0.8, 1.0, {48.0f, 60.0f, 72.0f, 76.0f, 79.0f, 84.0f}, 0.9f);
    // G under the pickup, then C under the chord: the bass step from dominant to tonic that makes
    // the ending sound final.
    score.Note("timpani", 0.66, 0.4, 43.0f, 0.6f);
    score.Note("timpani", 0.8, 0.6, 48.0f, 1.0f);
    score.Note("cymbal", 0.8, 1.1, 60.0f, 1.0f);
    const float arpeggio[] = {84.0f, 88.0f, 91.0f, 96.0f};
    // Continues the chord upwards as C6, E6, G6 and C7 at 0.8, 0.86, 0.92 and 0.98. The loop count
    // must match the array's length.
    for (int i = 0; i < 4; ++i) {
        score.Note("sparkle", 0.8 + 0.06 * i, 0.1, arpeggio[i], 0.9f);
    }
    return score.Json();
}

nlohmann::json SoundEffects::FailSting() {
    // The last horn note ends at 0.9 + 0.55 + 0.12 = 1.57, inside 1.7.
    SoundScore score(1.7);
    score.Stereo().Peak(0.6f).Reverb(0.55f, 0.5f);
    // The filter opening on every note gives the muted horn its "wah".
    score.Instrument("horn", {{"wave", "saw"},
                              {"unison", 2},
                              {"detune", 8},
                              {"attack", 0.02},
                              {"decay", 0.2},
                              {"sustain", 0.7},
                              {"release", 0.12},
                              {"lowpass", 500},
                              {"lowpassEnd", 1600},
                              {"lowpassTime", 0.15},
                              {"resonance", 1.6},
                              {"vibratoRate", 6.0},
                              {"vibratoDepth", 35},
                              {"vibratoDelay", 0.25},
                              {"volume", 0.6},
                              {"reverb", 0.3}});
    // A low thud under the last horn note; its pitch of 35 is two octaves below the horn's 59, so
    // the two agree.
    score.Instrument("thump", {{"wave", "sine"},
                               {"attack", 0.002},
                               {"decay", 0.4},
                               {"sustain", 0.0},
                               {"release", 0.08},
                               {"bend", 5},
                               {"bendTime", 0.05},
                               {"volume", 0.4}});
    // The horn sinks by semitones, 62, 61, 60 and 59. The first three are held for 0.22, less than
    // the 0.25 vibrato delay, so the wobble belongs mainly to the long last note.
    score.Note("horn", 0.0, 0.22, 62.0f, 0.9f);
    score.Note("horn", 0.3, 0.22, 61.0f, 0.85f);
    score.Note("horn", 0.6, 0.22, 60.0f, 0.8f);
    score.Note("horn", 0.9, 0.55, 59.0f, 1.0f);
    score.Note("thump", 0.9, 0.3, 35.0f, 1.0f);
    return score.Json();
}

nlohmann::json SoundEffects::ButtonTap() {
    // Very short, so that quick taps stay distinct: the tick is over at 0.05 + 0.01 = 0.06.
    SoundScore score(0.09);
    score.Peak(0.5f);
    score.Instrument("tick", {{"wave", "sine"},
                              {"attack", 0.001},
                              {"decay", 0.045},
                              {"sustain", 0.0},
                              {"release", 0.01},
                              {"bend", 7},
                              {"bendTime", 0.015}});
    // High-passed noise lasting about a quarter as long as the tick, which adds a crisp edge to
    // its start without a pitch of its own.
    score.Instrument("click", {{"wave", "noise"},
                               {"attack", 0.001},
                               {"decay", 0.012},
                               {"sustain", 0.0},
                               {"release", 0.005},
                               {"highpass", 2500},
                               {"volume", 0.35}});
    // Both layers start together, so the click reads as the attack of the tick.
    score.Note("tick", 0.0, 0.05, 84.0f);
    score.Note("click", 0.0, 0.012, 60.0f);
    return score.Json();
}

}  // namespace content
