#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/FrameService.h"

namespace engine {

class AudioClip;
class AudioDevice;
class Log;

enum class AudioOutput {
    // Headless: every voice keeps its state and moves on with the frame time, and
    // nothing is heard.
    Null,
    // The sound card; falls back to Null, with a log line, when none can be opened.
    Device,
};

// The game's audio: owns the mixer and the device it plays through, and keeps the game
// side's view of which voices still sound. Audio sources find it with
// runtime.Service<AudioSystem>(). Sound runs on real time: the time scale does not
// slow it, and only the global pause stops it.
class AudioSystem : public FrameService {
public:
    using VoiceId = AudioMixer::VoiceId;
    using SourceId = AudioMixer::SourceId;

    AudioSystem(Log& log, AudioOutput output);
    ~AudioSystem() override;

    bool HasDevice() const { return _device != nullptr; }
    // Makes a synthesised clip's samples now, if anything will hear them, so that the
    // work falls at a loading time rather than at the first play.
    void Prepare(const AudioClip& clip) const;

    // Everything silent, and every sound resumes where it was (the sound toggle, the
    // advert screen). Sounds started meanwhile wait too.
    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }

    // For audio sources: each has its own id, so that its volume and stop reach all its
    // voices, one-shots included.
    SourceId NewSource() { return ++_lastSource; }
    VoiceId Play(SourceId source, std::shared_ptr<const AudioClip> clip, float gain, float volume,
                 bool loop);
    void Stop(VoiceId voice);
    void StopSource(SourceId source);
    void SetVolume(SourceId source, float volume);
    void SetLoop(VoiceId voice, bool loop);

    // Until the voice has played out or been stopped.
    bool IsPlaying(VoiceId voice) const;
    // Where the voice is in its clip, as last heard from the mixer.
    double PlaybackSeconds(VoiceId voice) const;
    std::size_t PlayingCount() const { return _playing.size(); }

    // After the frame: the null output moves time on by the frame's real time; both
    // take in what the mixer reported.
    void EndFrame(Runtime& runtime) override;

private:
    Log& _log;
    // Before the device, which uses it until it is closed.
    AudioMixer _mixer;
    std::unique_ptr<AudioDevice> _device;
    // Voices started and not yet reported ended, with their frame positions.
    std::unordered_map<VoiceId, std::size_t> _playing;
    std::vector<VoiceId> _ended;
    std::vector<AudioMixer::Position> _positions;
    SourceId _lastSource = 0;
    double _carriedFrames = 0.0;
    bool _paused = false;
};

}  // namespace engine
