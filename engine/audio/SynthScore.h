#pragma once

#include <string>
#include <vector>

namespace engine {

// What the clip synthesiser plays: instruments, the notes they play, and the room
// they play in. Clip files (clips/NAME.json) and the procedural content describe
// sounds this way; see ScoreReader for the file form.
struct SynthScore {
    enum class Wave { Sine, Triangle, Saw, Square, Noise };

    struct Instrument {
        std::string name;
        Wave wave = Wave::Sine;
        float volume = 1.0f;
        // -1 left .. +1 right; only stereo clips use it.
        float pan = 0.0f;
        // Envelope: seconds to full level, seconds from there down to `sustain`, the
        // level held while the note is down, seconds to silence once it is let go.
        float attack = 0.005f;
        float decay = 0.1f;
        float sustain = 1.0f;
        float release = 0.05f;
        // Oscillators per note and the spread between the outermost, in cents: a thick
        // chorus for pads.
        int unison = 1;
        float detune = 0.0f;
        // Pitch wobble (Hz, cents), faded in after `vibratoDelay` seconds.
        float vibratoRate = 0.0f;
        float vibratoDepth = 0.0f;
        float vibratoDelay = 0.0f;
        // The note starts `bend` semitones away and glides to its pitch in `bendTime`
        // seconds: drums, thuds, zaps.
        float bend = 0.0f;
        float bendTime = 0.0f;
        // Resonant low-pass: cutoff in Hz at the note start, gliding to `lowpassEnd` in
        // `lowpassTime` seconds. 0 leaves the sound open.
        float lowpass = 0.0f;
        float lowpassEnd = 0.0f;
        float lowpassTime = 0.0f;
        float resonance = 0.7f;
        // One-pole high-pass in Hz; 0 for none.
        float highpass = 0.0f;
        // Frequency modulation: modulator at `fmRatio` times the note, with a depth of
        // `fmIndex` that fades over `fmDecay` seconds (0 keeps it): bells, electric piano.
        float fmRatio = 0.0f;
        float fmIndex = 0.0f;
        float fmDecay = 0.0f;
        // How much of the instrument goes to the echo and to the reverb.
        float echoSend = 0.0f;
        float reverbSend = 0.0f;
    };

    struct Note {
        double at = 0.0;
        // Seconds held; the release comes after.
        double length = 0.1;
        // MIDI note number: 69 is A at 440 Hz, 60 is middle C. Fractions detune.
        float pitch = 69.0f;
        float velocity = 1.0f;
        // Index into `instruments`.
        int instrument = 0;
    };

    struct Echo {
        float seconds = 0.0f;
        float feedback = 0.0f;
    };

    struct Reverb {
        // 0..1: how long the room rings; damping darkens the tail.
        float room = 0.0f;
        float damping = 0.5f;
    };

    double seconds = 1.0;
    // A loop's ringing tail wraps round to its start, so it repeats without a seam.
    bool loop = false;
    int channels = 1;
    // The loudest sample after normalising; 0 keeps the level as played.
    float peak = 0.9f;
    Echo echo;
    Reverb reverb;
    std::vector<Instrument> instruments;
    std::vector<Note> notes;
};

}  // namespace engine
