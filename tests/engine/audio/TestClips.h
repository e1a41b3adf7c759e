/*
 * Makes clips with known samples and measures sample buffers, so audio tests can compare output
 * with simple expected numbers. Level and Sine build mono clips at the engine's sample rate, while
 * LargestJump and Rms work on plain float buffers, whether from these clips or others.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr std::size_t FramesPerSecond = engine::AudioClip::SampleRate;

// A constant level: the worst case for clicks, since any jump in gain shows as a step.
inline std::shared_ptr<engine::AudioClip> Level(const std::string& name, float value,
                                                double seconds) {
    // The cast drops a part frame, so the clip is never longer than asked for.
    const auto frames = static_cast<std::size_t>(seconds * FramesPerSecond);
    return std::make_shared<engine::AudioClip>(name, 1, std::vector<float>(frames, value));
}

// Starts at phase zero, so the first sample is 0. The end is not faded and falls wherever the wave
// happens to be.
inline std::shared_ptr<engine::AudioClip> Sine(const std::string& name, double hertz, float peak,
                                               double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * FramesPerSecond);
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] = peak * static_cast<float>(std::sin(2.0 * M_PI * hertz *
                                                        static_cast<double>(i) / FramesPerSecond));
    }
    return std::make_shared<engine::AudioClip>(name, 1, std::move(samples));
}

// Largest step between neighbouring frames of one channel of an interleaved buffer.
inline float LargestJump(const std::vector<float>& interleaved, int channels, int channel) {
    float largest = 0.0f;
    // Starts at the channel's second frame, so there is an earlier one to subtract. For channel 1
    // of stereo it compares samples 3 and 1, then 5 and 3. Fewer than two frames give 0.
    for (std::size_t i = static_cast<std::size_t>(channels + channel); i < interleaved.size();
         i += static_cast<std::size_t>(channels)) {
        largest = std::max(largest, std::abs(interleaved[i] -
                                             interleaved[i - static_cast<std::size_t>(channels)]));
    }
    return largest;
}

inline double Rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float sample : samples) {
        sum += static_cast<double>(sample) * sample;
    }
    // An empty buffer reads as silence instead of dividing by zero.
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

}  // namespace audiotest
