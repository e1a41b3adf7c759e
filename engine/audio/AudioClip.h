#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: float samples in -1..1 at 44.1 kHz, mono or stereo
// (interleaved left, right). Its samples never change once made, so the audio thread
// may read them while the game holds the clip too.
class AudioClip {
public:
    static constexpr int SampleRate = 44100;
    using Renderer = std::function<std::vector<float>()>;

    // Throws std::invalid_argument unless `channels` is 1 or 2 and the samples fill
    // whole frames.
    AudioClip(std::string name, int channels, std::vector<float> samples);
    // A clip whose samples are made the first time they are asked for: a synthesised
    // clip costs nothing until it is heard, and headless runs never hear.
    AudioClip(std::string name, int channels, std::size_t frameCount, Renderer render);

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    std::size_t FrameCount() const { return _frameCount; }
    double LengthSeconds() const { return static_cast<double>(_frameCount) / SampleRate; }
    // Makes them first if needed (safe from any thread, made once); the audio system
    // asks on the game's thread before the audio thread ever reads them.
    const std::vector<float>& Samples() const;

private:
    std::string _name;
    int _channels;
    std::size_t _frameCount;
    mutable Renderer _render;
    mutable std::once_flag _rendered;
    mutable std::vector<float> _samples;
};

}  // namespace engine
