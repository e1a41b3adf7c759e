#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/LogOnce.h"

namespace engine {

// Plays clips from its scene object through the runtime's AudioSystem: one main clip
// (Play, Stop, loop) and any number of one-shots layered on top of it.
//
// Disabling the source (or hiding its object) stops what it plays; enabling it again
// plays the clip again if playOnAwake is set. Every start writes a `sound` trace line
// with the clip and the object's name. Without an audio system, or without a clip, or
// while the source is disabled, nothing plays, and the source says so once in the log.
class AudioSource : public Component {
public:
    // Content fields; the setters below also reach a sound that is already playing,
    // and so does writing the fields directly (picked up after the frame's updates).
    std::shared_ptr<AudioClip> clip;
    // 0..1.
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = true;

    // The clip from its start; whatever the source was playing as its main clip stops
    // (one-shots go on).
    void Play();
    // The clip once, at volume * volumeScale, on top of anything playing.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // Stops the main clip and the one-shots, with a short fade.
    void Stop();
    // Whether the main clip still plays; one-shots do not count.
    bool IsPlaying() const;
    // Seconds into the main clip.
    double PlaybackSeconds() const;

    float Volume() const { return volume; }
    void SetVolume(float newVolume);
    bool Loop() const { return loop; }
    void SetLoop(bool newLoop);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    AudioSystem* System() const;
    // The system, once this source may play; none (after a warning) otherwise.
    AudioSystem* SystemToPlay(const std::shared_ptr<AudioClip>& clipToPlay);
    AudioSystem::SourceId Id(AudioSystem& system);
    void Trace(const AudioClip& started);
    void WarnOnce(const char* what);

    AudioSystem::SourceId _id = 0;
    AudioSystem* _idIssuer = nullptr;
    AudioSystem::VoiceId _voice = AudioMixer::NoVoice;
    // What the mixer was last told, to notice direct writes to the fields.
    float _sentVolume = 1.0f;
    bool _sentLoop = false;
    LogOnce _warnings;
};

}  // namespace engine
