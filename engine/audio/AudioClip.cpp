/*
 * Holds samples given at construction or rendered on the first Samples() call, with one once-flag
 * covering both cases.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

#include <fmt/format.h>

namespace engine {

namespace {
void CheckChannels(const std::string& name, int channels) {
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument(
            fmt::format("clip '{}': {} channels, expected 1 or 2", name, channels));
    }
}
}  // namespace

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : _name(std::move(name)), _channels(channels), _frameCount(0), _samples(std::move(samples)) {
    // Must precede the modulo, which would divide by zero for 0 channels.
    CheckChannels(_name, channels);
    if (_samples.size() % static_cast<std::size_t>(channels) != 0) {
        throw std::invalid_argument(fmt::format(
            "clip '{}': {} samples do not make whole stereo frames", _name, _samples.size()));
    }
    _frameCount = _samples.size() / static_cast<std::size_t>(channels);
    // Uses up the flag so that Samples() does not call the empty _render.
    std::call_once(_rendered, [] {});
}

AudioClip::AudioClip(std::string name, int channels, std::size_t frameCount, Renderer render)
    : _name(std::move(name)),
      _channels(channels),
      _frameCount(frameCount),
      _render(std::move(render)) {
    CheckChannels(_name, channels);
}

const std::vector<float>& AudioClip::Samples() const {
    // Concurrent first callers wait for one render. If the renderer throws, the flag stays unset
    // and the next call tries again.
    std::call_once(_rendered, [this] {
        _samples = _render();
        // Whatever the renderer made, the clip is as long as it said.
        _samples.resize(_frameCount * static_cast<std::size_t>(_channels), 0.0f);
        // Releases whatever the renderer captured.
        _render = nullptr;
    });
    return _samples;
}

}  // namespace engine
