/*
 * Connects audio sources to the mixer and tracks, on the game's side, which voices still sound.
 * Play enters a voice in _playing at once; EndFrame later removes the ones reported ended and
 * refreshes the positions of the rest. A null _device means nothing is heard, and EndFrame then
 * renders the passing time itself, before collecting, so that voices still move on and end.
 */
#include "engine/audio/AudioSystem.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/sdl/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSystem::AudioSystem(Log& log, AudioOutput output) : _log(log) {
    if (output == AudioOutput::Device) {
        auto device = std::make_unique<AudioDevice>(_mixer);
        if (device->IsOpen()) {
            _device = std::move(device);
        } else {
            _log.Warning(
                fmt::format("Audio: no sound device ({}); playing silently", device->Error()));
        }
    }
}

AudioSystem::~AudioSystem() {
    // The audio thread stops before the mixer it reads goes.
    _device.reset();
}

void AudioSystem::SetPaused(bool paused) {
    if (paused != _paused) {
        _paused = paused;
        _mixer.SetPaused(paused);
    }
}

void AudioSystem::Prepare(const AudioClip& clip) const {
    if (_device != nullptr) {
        clip.Samples();
    }
}

AudioSystem::VoiceId AudioSystem::Play(SourceId source, std::shared_ptr<const AudioClip> clip,
                                       float gain, float volume, bool loop) {
    // The audio thread must only ever read samples, never make them.
    if (clip != nullptr) {
        Prepare(*clip);
    }
    const VoiceId voice = _mixer.Start(source, std::move(clip), gain, volume, loop);
    _playing[voice] = 0;
    return voice;
}

void AudioSystem::Stop(VoiceId voice) {
    _mixer.Stop(voice);
    // The mixer goes on fading the voice for a moment, but IsPlaying turns false now.
    _playing.erase(voice);
}

void AudioSystem::StopSource(SourceId source) {
    _mixer.StopSource(source);
}

void AudioSystem::SetVolume(SourceId source, float volume) {
    _mixer.SetVolume(source, volume);
}

void AudioSystem::SetLoop(VoiceId voice, bool loop) {
    _mixer.SetLoop(voice, loop);
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
    return _playing.count(voice) != 0;
}

double AudioSystem::PlaybackSeconds(VoiceId voice) const {
    auto found = _playing.find(voice);
    return found == _playing.end() ? 0.0
                                   : static_cast<double>(found->second) / AudioClip::SampleRate;
}

void AudioSystem::EndFrame(Runtime& runtime) {
    if (_device == nullptr) {
        // A frame of 1/64 s is 689.0625 samples long: 689 are rendered and 0.0625 is carried, so
        // the fractions add up to whole samples instead of being lost.
        _carriedFrames += runtime.GetTime().UnscaledDeltaTime() * AudioClip::SampleRate;
        const double whole = std::floor(_carriedFrames);
        _carriedFrames -= whole;
        _mixer.Render(nullptr, static_cast<std::size_t>(whole));
    }
    _ended.clear();
    _mixer.Collect(_ended, _positions);
    for (VoiceId voice : _ended) {
        _playing.erase(voice);
    }
    for (const AudioMixer::Position& position : _positions) {
        // A stopped voice is still reported while it fades; looking it up instead of indexing
        // keeps it from being entered again.
        if (auto found = _playing.find(position.voice); found != _playing.end()) {
            found->second = position.frame;
        }
    }
}

}  // namespace engine
