/*
 * Renders a score of notes and instruments into the samples of a clip. Make only fixes the length
 * and channels and stores a copy of the score; Synthesise runs when the samples are first wanted.
 * It mixes the notes into dry, echo and reverb buses with RenderNote, folds the tails back for a
 * loop, hands the buses to SynthRoom, scales to the wanted peak and fades the end of a one-shot.
 * Noise is seeded by a note's index, so reordering notes can change the result.
 */
#include "engine/audio/ClipSynthesiser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRoom.h"

namespace engine {

namespace {
constexpr double Pi = 3.14159265358979323846;
constexpr double SampleRate = AudioClip::SampleRate;
// Shortest attack and release: anything quicker is heard as a click.
constexpr double MinAttack = 0.001;
constexpr double MinRelease = 0.005;
// A one-shot clip fades over its last few milliseconds, whatever still rings.
constexpr double EndFadeSeconds = 0.005;

using Wave = SynthScore::Wave;
using Instrument = SynthScore::Instrument;
using Note = SynthScore::Note;

// White noise from a fixed seed, so a score always renders the same clip.
class Noise {
public:
    // This generator cannot leave a state of zero; the added 1 keeps seed 0, used by the first
    // note, away from it.
    explicit Noise(std::uint32_t seed) : _state(seed * 2654435761u + 1u) {}

    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // The top 24 bits fit a float exactly and are scaled from 0..16777215 to -1 up to just
        // under 1.
        return static_cast<float>(_state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
    // 0..1, for random starting phases.
    double Phase() { return (Next() + 1.0f) * 0.5f; }

private:
    std::uint32_t _state;
};

// Smooths the step of a saw or square across one sample, which keeps the harmonics above
// the Nyquist frequency from folding back as harsh aliases.
double PolyBlep(double phase, double step) {
    // Just after the wrap the correction climbs from -1 to 0, and just before it from 0 to 1. A
    // saw at phase 0 thus gives -1 - (-1) = 0, halfway down its jump.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillate(Wave wave, double phase, double step, Noise& noise) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2.0 * Pi * phase);
        case Wave::Triangle:
            return 4.0 * std::abs(phase - 0.5) - 1.0;
        case Wave::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, step);
        case Wave::Square: {
            // The square falls at phase 0.5. Shifting by half a cycle puts that edge at 0, where
            // PolyBlep acts, and the correction is subtracted because the edge goes down.
            const double shifted = phase + 0.5 - std::floor(phase + 0.5);
            return (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, step) - PolyBlep(shifted, step);
        }
        case Wave::Noise:
            return noise.Next();
    }
    return 0.0;
}

// 1 at u = 0 down to exactly 0 at u = 1, falling fast first like a struck string.
double Fall(double u) {
    constexpr double End = 0.006737946999085467;  // e^-5
    return u >= 1.0 ? 0.0 : (std::exp(-5.0 * u) - End) / (1.0 - End);
}

// Level while the note is held: a straight rise to 1, then a fall to sustain. attack must be above
// zero, which RenderNote ensures with MinAttack.
double HeldLevel(const Instrument& instrument, double attack, double t) {
    if (t < attack) {
        return t / attack;
    }
    const double sinceAttack = t - attack;
    if (instrument.decay <= 0.0f || sinceAttack >= instrument.decay) {
        return instrument.sustain;
    }
    return instrument.sustain + (1.0 - instrument.sustain) * Fall(sinceAttack / instrument.decay);
}

// Zavalishin's trapezoidal state-variable filter: stays stable while its cutoff moves.
class LowPass {
public:
    void SetCutoff(double hertz, double resonance) {
        // tan grows without bound toward half the sample rate, so the cutoff is held to 19845 Hz.
        // resonance must not be zero, as its inverse is the damping.
        const double g = std::tan(Pi * std::min(hertz, SampleRate * 0.45) / SampleRate);
        const double k = 1.0 / resonance;
        _a1 = 1.0 / (1.0 + g * (g + k));
        _a2 = g * _a1;
        _a3 = g * _a2;
    }

    // Needs SetCutoff first, since zero coefficients give only silence. _ic1 and _ic2 are the
    // filter's memory and carry over when the cutoff changes.
    double Process(double input) {
        const double v3 = input - _ic2;
        const double v1 = _a1 * _ic1 + _a2 * v3;
        const double v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
        _ic1 = 2.0 * v1 - _ic1;
        _ic2 = 2.0 * v2 - _ic2;
        return v2;
    }

private:
    double _a1 = 0.0, _a2 = 0.0, _a3 = 0.0;
    double _ic1 = 0.0, _ic2 = 0.0;
};

class HighPass {
public:
    explicit HighPass(double hertz) {
        const double rc = 1.0 / (2.0 * Pi * hertz);
        _a = rc / (rc + 1.0 / SampleRate);
    }

    double Process(double input) {
        _output = _a * (_output + input - _input);
        _input = input;
        return _output;
    }

private:
    double _a;
    double _input = 0.0;
    double _output = 0.0;
};

// Interleaved buses the notes are mixed into: dry, echo send, reverb send.
struct Buses {
    int channels;
    std::size_t frames;
    // Must stay declared before echo and reverb, whose sizes the constructor takes from it.
    std::vector<float> dry;
    std::vector<float> echo;
    std::vector<float> reverb;

    Buses(int channelCount, std::size_t frameCount)
        : channels(channelCount),
          frames(frameCount),
          dry(frameCount * static_cast<std::size_t>(channelCount), 0.0f),
          echo(dry.size(), 0.0f),
          reverb(dry.size(), 0.0f) {}
};

double NoteSeconds(const Note& note, const Instrument& instrument) {
    return note.length + std::max<double>(instrument.release, MinRelease);
}

// The level, pitch and filter of a note move slowly: they are worked out at the start of
// every block of this many samples and glide linearly within it.
constexpr std::size_t ControlBlock = 32;

double NoteLevel(const Instrument& instrument, double attack, double release, double gate,
                 double heldAtGate, double t) {
    // The release falls from whatever level the gate caught: with an attack of 0.1 s and a length
    // of 0.05 s it starts from 0.5, not 1.
    return t < gate ? HeldLevel(instrument, attack, t) : heldAtGate * Fall((t - gate) / release);
}

double PitchOffset(const Instrument& instrument, double t) {
    double semitones = 0.0;
    if (instrument.bendTime > 0.0f) {
        // Starts bend semitones away and slides straight to the note: a bend of -12 over 0.1 s is
        // at -6 after 0.05 s.
        semitones += instrument.bend * (1.0 - std::min(1.0, t / instrument.bendTime));
    }
    if (instrument.vibratoRate > 0.0f) {
        // Vibrato depth is in hundredths of a semitone and grows to full over 0.25 s once the
        // delay has passed.
        const double fadeIn = std::clamp((t - instrument.vibratoDelay) / 0.25, 0.0, 1.0);
        semitones += instrument.vibratoDepth / 100.0 * fadeIn *
                     std::sin(2.0 * Pi * instrument.vibratoRate * t);
    }
    return semitones;
}

double Cutoff(const Instrument& instrument, double t) {
    if (instrument.lowpassEnd > 0.0f && instrument.lowpassTime > 0.0f) {
        // Glides by equal ratios: from 8000 to 500 it passes 2000 at half time. lowpass must be
        // above zero, which RenderNote checks before calling.
        return instrument.lowpass * std::pow(instrument.lowpassEnd / instrument.lowpass,
                                             std::min(1.0, t / instrument.lowpassTime));
    }
    return instrument.lowpass;
}

void RenderNote(const Note& note, const Instrument& instrument, std::uint32_t seed, Buses& buses) {
    const double attack = std::max<double>(instrument.attack, MinAttack);
    const double release = std::max<double>(instrument.release, MinRelease);
    const double gate = note.length;
    const auto start = static_cast<std::size_t>(std::llround(note.at * SampleRate));
    // Leaving here also keeps the unsigned subtraction below from wrapping.
    if (start >= buses.frames) {
        return;
    }
    const auto count =
        std::min(buses.frames - start,
                 static_cast<std::size_t>(std::ceil(NoteSeconds(note, instrument) * SampleRate)));
    // Pitch 69 is 440 Hz and 12 steps double it, so 81 gives 880 Hz.
    const double baseHertz = 440.0 * std::exp2((note.pitch - 69.0) / 12.0);
    const bool bends = instrument.bend != 0.0f && instrument.bendTime > 0.0f;
    const bool wobbles = instrument.vibratoDepth > 0.0f && instrument.vibratoRate > 0.0f;
    const bool modulated = instrument.fmRatio > 0.0f && instrument.fmIndex > 0.0f;
    const bool filtered = instrument.lowpass > 0.0f;
    const bool highPassed = instrument.highpass > 0.0f;

    Noise noise(seed);
    const int unison = std::max(1, instrument.unison);
    std::vector<double> phases(static_cast<std::size_t>(unison), 0.0);
    std::vector<double> spreads(static_cast<std::size_t>(unison), 1.0);
    for (int u = 0; u < unison && unison > 1; ++u) {
        // Three voices with a detune of 20 sit at -10, 0 and +10 cents. The loop skips a single
        // voice, where unison - 1 would be a division by zero.
        const double cents = instrument.detune * (static_cast<double>(u) / (unison - 1) - 0.5);
        spreads[static_cast<std::size_t>(u)] = std::exp2(cents / 1200.0);
        phases[static_cast<std::size_t>(u)] = noise.Phase();
    }
    // Voices at random phases add up in power, so dividing by the square root keeps the loudness
    // roughly even as unison grows.
    const double gain = instrument.volume * note.velocity / std::sqrt(static_cast<double>(unison));

    // Constant power across the field, unity on both sides at the centre.
    const double angle = (instrument.pan + 1.0) * Pi / 4.0;
    // Pan -1 gives about 1.41 on the left and 0 on the right. Mono takes 1 and leaves right
    // unused.
    const auto left =
        static_cast<float>(buses.channels == 2 ? std::cos(angle) * std::sqrt(2.0) : 1.0);
    const auto right = static_cast<float>(std::sin(angle) * std::sqrt(2.0));
    float* dry = buses.dry.data();
    float* echo = buses.echo.data();
    float* reverb = buses.reverb.data();

    LowPass lowPass;
    HighPass highPass(std::max(1.0f, instrument.highpass));
    const double heldAtGate = HeldLevel(instrument, attack, gate);
    // Per-sample factor that brings the modulation down to about 37 percent after fmDecay seconds;
    // 1 keeps it constant.
    const double depthFall =
        instrument.fmDecay > 0.0f ? std::exp(-1.0 / (instrument.fmDecay * SampleRate)) : 1.0;
    double depth = instrument.fmIndex;
    double modulatorPhase = 0.0;
    double hertz = baseHertz;
    double level = 0.0;
    double levelStep = 0.0;

    for (std::size_t i = 0; i < count; ++i) {
        if (i % ControlBlock == 0) {
            const double t = static_cast<double>(i) / SampleRate;
            const double blockEnd =
                static_cast<double>(std::min(i + ControlBlock, count)) / SampleRate;
            level = NoteLevel(instrument, attack, release, gate, heldAtGate, t);
            levelStep =
                (NoteLevel(instrument, attack, release, gate, heldAtGate, blockEnd) - level) /
                ControlBlock;
            if (bends || wobbles) {
                hertz = baseHertz * std::exp2(PitchOffset(instrument, t) / 12.0);
            }
            if (filtered) {
                lowPass.SetCutoff(Cutoff(instrument, t), instrument.resonance);
            }
        }

        double modulation = 0.0;
        if (modulated) {
            // Depth is in radians while phases count whole cycles, hence the division by 2 pi.
            modulation = depth * std::sin(2.0 * Pi * modulatorPhase) / (2.0 * Pi);
            depth *= depthFall;
            modulatorPhase += hertz * instrument.fmRatio / SampleRate;
            modulatorPhase -= std::floor(modulatorPhase);
        }

        double sample = 0.0;
        for (int u = 0; u < unison; ++u) {
            double& phase = phases[static_cast<std::size_t>(u)];
            const double step = hertz * spreads[static_cast<std::size_t>(u)] / SampleRate;
            double at = phase + modulation;
            if (modulated) {
                // Modulation can push the phase out of 0..1, the range PolyBlep and the triangle
                // rely on.
                at -= std::floor(at);
            }
            sample += Oscillate(instrument.wave, at, step, noise);
            phase += step;
            if (phase >= 1.0) {
                // One subtraction is enough only while step stays below 1, that is for frequencies
                // under 44100 Hz.
                phase -= 1.0;
            }
        }
        if (filtered) {
            sample = lowPass.Process(sample);
        }
        if (highPassed) {
            sample = highPass.Process(sample);
        }

        const auto value = static_cast<float>(sample * level * gain);
        level += levelStep;
        const std::size_t at = (start + i) * static_cast<std::size_t>(buses.channels);
        dry[at] += value * left;
        echo[at] += value * left * instrument.echoSend;
        reverb[at] += value * left * instrument.reverbSend;
        if (buses.channels == 2) {
            dry[at + 1] += value * right;
            echo[at + 1] += value * right * instrument.echoSend;
            reverb[at + 1] += value * right * instrument.reverbSend;
        }
    }
}

// Adds what rang past the end of a loop onto its start, lap after lap.
void WrapTail(std::vector<float>& samples, std::size_t loopSamples) {
    // loopSamples must not be zero, which the caller's check on frames ensures. With 4 samples in
    // the loop, sample 9 lands on 1; a whole number of frames keeps left and right apart.
    for (std::size_t i = loopSamples; i < samples.size(); ++i) {
        samples[i % loopSamples] += samples[i];
    }
    samples.resize(loopSamples);
}
}  // namespace

std::shared_ptr<AudioClip> ClipSynthesiser::Make(const std::string& name, const SynthScore& score) {
    // Must match the same sum in Synthesise, since the clip reports this length before its samples
    // exist.
    const auto frames = static_cast<std::size_t>(std::llround(score.seconds * SampleRate));
    const int channels = score.channels == 2 ? 2 : 1;
    return std::make_shared<AudioClip>(name, channels, frames,
                                       [score] { return Synthesise(score); });
}

std::vector<float> ClipSynthesiser::Synthesise(const SynthScore& score) {
    const auto frames = static_cast<std::size_t>(std::llround(score.seconds * SampleRate));
    const int channels = score.channels == 2 ? 2 : 1;

    // A loop renders its notes' whole tails, to wrap them round afterwards.
    std::size_t renderFrames = frames;
    if (score.loop) {
        for (const Note& note : score.notes) {
            const Instrument& instrument =
                score.instruments.at(static_cast<std::size_t>(note.instrument));
            const double end = note.at + NoteSeconds(note, instrument);
            // RenderNote rounds start and length separately, hence the extra frame: a start of
            // 10.5 and a length of 20.1 frames end at 11 + 21 = 32, while ceil(30.6) is 31.
            renderFrames =
                std::max(renderFrames, static_cast<std::size_t>(std::ceil(end * SampleRate)) + 1);
        }
    }
    Buses buses(channels, renderFrames);
    for (std::size_t i = 0; i < score.notes.size(); ++i) {
        const Note& note = score.notes[i];
        RenderNote(note, score.instruments.at(static_cast<std::size_t>(note.instrument)),
                   static_cast<std::uint32_t>(i), buses);
    }

    const std::size_t samples = frames * static_cast<std::size_t>(channels);
    if (frames > 0) {
        for (std::vector<float>* bus : {&buses.dry, &buses.echo, &buses.reverb}) {
            if (score.loop) {
                WrapTail(*bus, samples);
            } else {
                bus->resize(samples);
            }
        }
    }
    std::vector<float> out = std::move(buses.dry);
    out.resize(samples);
    SynthRoom(score.echo, score.reverb, channels)
        .Process(buses.echo, buses.reverb, out, frames, score.loop);

    float loudest = 0.0f;
    for (float sample : out) {
        loudest = std::max(loudest, std::abs(sample));
    }
    // Measured after the room has run, so the whole mix counts. A loudest sample of 2.5 and a peak
    // of 0.8 scale by 0.32. Silence is skipped to avoid dividing by zero, and a peak of 0 leaves
    // the level alone.
    if (score.peak > 0.0f && loudest > 0.0f) {
        const float scale = score.peak / loudest;
        for (float& sample : out) {
            sample *= scale;
        }
    }
    if (!score.loop) {
        // At most 220 frames, counted back from the end: the last frame gets 0 and the 220th from
        // the end 219/220. A loop is left alone, as the dip would be heard on each lap.
        const auto fade = std::min(frames, static_cast<std::size_t>(EndFadeSeconds * SampleRate));
        for (std::size_t i = 0; i < fade; ++i) {
            const float gain = static_cast<float>(i) / static_cast<float>(fade);
            for (int c = 0; c < channels; ++c) {
                out[(frames - 1 - i) * static_cast<std::size_t>(channels) +
                    static_cast<std::size_t>(c)] *= gain;
            }
        }
    }
    return out;
}

}  // namespace engine
