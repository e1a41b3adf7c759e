#include "engine/audio/SynthRoom.h"

#include <algorithm>
#include <array>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
// Freeverb's tunings at 44.1 kHz; the right channel's lines are a little longer so the
// two sides decorrelate into width.
constexpr std::array<std::size_t, 8> CombLengths = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> AllPassLengths = {556, 441, 341, 225};
constexpr std::size_t StereoSpread = 23;
constexpr float ReverbInputGain = 0.015f;
constexpr float ReverbWetGain = 3.0f;
// The echo's repeats lose their top, like tape.
constexpr float EchoDarkening = 0.35f;
// Round a loop, the effects first hear its last seconds, so that its start rings with
// the tails of its end; by then both have died away below hearing.
constexpr std::size_t WarmUpFrames = 3 * AudioClip::SampleRate;

bool Silent(const std::vector<float>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](float sample) { return sample == 0.0f; });
}

// One channel of a send as the effects hear it: for a loop, its warm-up and then the
// whole clip; otherwise just the clip. Each effect runs over the whole line in one go.
std::vector<float> Line(const std::vector<float>& send, std::size_t frames, int channels,
                        int channel, std::size_t warmUp, float gain) {
    std::vector<float> line;
    line.reserve(warmUp + frames);
    const auto stride = static_cast<std::size_t>(channels);
    for (std::size_t frame = frames - warmUp; frame < frames; ++frame) {
        line.push_back(send[frame * stride + static_cast<std::size_t>(channel)] * gain);
    }
    for (std::size_t frame = 0; frame < frames; ++frame) {
        line.push_back(send[frame * stride + static_cast<std::size_t>(channel)] * gain);
    }
    return line;
}

// Adds the end of `wet` (past the warm-up) to one channel of `out`.
void AddTo(std::vector<float>& out, const std::vector<float>& wet, std::size_t warmUp, int channels,
           int channel, float gain) {
    const auto stride = static_cast<std::size_t>(channels);
    for (std::size_t i = warmUp; i < wet.size(); ++i) {
        out[(i - warmUp) * stride + static_cast<std::size_t>(channel)] += wet[i] * gain;
    }
}

// A damped feedback comb, run over a whole line.
void Comb(const float* input, float* output, std::size_t count, std::size_t length, float feedback,
          float damping) {
    std::vector<float> delay(length, 0.0f);
    float* line = delay.data();
    std::size_t index = 0;
    float filtered = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float delayed = line[index];
        filtered = delayed * (1.0f - damping) + filtered * damping;
        line[index] = input[i] + filtered * feedback;
        output[i] += delayed;
        if (++index == length) {
            index = 0;
        }
    }
}

void AllPass(float* samples, std::size_t count, std::size_t length) {
    std::vector<float> delay(length, 0.0f);
    float* line = delay.data();
    std::size_t index = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float delayed = line[index];
        line[index] = samples[i] + delayed * 0.5f;
        samples[i] = delayed - samples[i];
        if (++index == length) {
            index = 0;
        }
    }
}
}  // namespace

SynthRoom::SynthRoom(const SynthScore::Echo& echo, const SynthScore::Reverb& reverb, int channels)
    : _echo(echo), _reverb(reverb), _channels(channels) {}

void SynthRoom::Process(const std::vector<float>& echoSend, const std::vector<float>& reverbSend,
                        std::vector<float>& out, std::size_t frames, bool loop) const {
    if (frames == 0) {
        return;
    }
    if (_echo.seconds > 0.0f && !Silent(echoSend)) {
        AddEcho(echoSend, out, frames, loop);
    }
    if (_reverb.room > 0.0f && !Silent(reverbSend)) {
        AddReverb(reverbSend, out, frames, loop);
    }
}

void SynthRoom::AddEcho(const std::vector<float>& send, std::vector<float>& out, std::size_t frames,
                        bool loop) const {
    const std::size_t warmUp = loop ? std::min(frames, WarmUpFrames) : 0;
    const auto length =
        std::max<std::size_t>(1, static_cast<std::size_t>(_echo.seconds * AudioClip::SampleRate));
    for (int channel = 0; channel < _channels; ++channel) {
        const std::vector<float> input = Line(send, frames, _channels, channel, warmUp, 1.0f);
        std::vector<float> wet(input.size(), 0.0f);
        std::vector<float> delay(length, 0.0f);
        float* line = delay.data();
        std::size_t index = 0;
        float darkened = 0.0f;
        for (std::size_t i = 0; i < input.size(); ++i) {
            const float repeat = line[index];
            darkened = repeat * (1.0f - EchoDarkening) + darkened * EchoDarkening;
            line[index] = input[i] + darkened * _echo.feedback;
            wet[i] = repeat;
            if (++index == length) {
                index = 0;
            }
        }
        AddTo(out, wet, warmUp, _channels, channel, 1.0f);
    }
}

void SynthRoom::AddReverb(const std::vector<float>& send, std::vector<float>& out,
                          std::size_t frames, bool loop) const {
    const std::size_t warmUp = loop ? std::min(frames, WarmUpFrames) : 0;
    const float feedback = 0.7f + 0.28f * _reverb.room;
    const float damping = 0.4f * _reverb.damping;
    for (int channel = 0; channel < _channels; ++channel) {
        const std::size_t spread = channel == 1 ? StereoSpread : 0;
        const std::vector<float> input =
            Line(send, frames, _channels, channel, warmUp, ReverbInputGain);
        std::vector<float> wet(input.size(), 0.0f);
        for (std::size_t length : CombLengths) {
            Comb(input.data(), wet.data(), wet.size(), length + spread, feedback, damping);
        }
        for (std::size_t length : AllPassLengths) {
            AllPass(wet.data(), wet.size(), length + spread);
        }
        AddTo(out, wet, warmUp, _channels, channel, ReverbWetGain);
    }
}

}  // namespace engine
