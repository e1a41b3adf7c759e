/*
 * Lets a scene component start and steer voices in the runtime's AudioSystem. Starts go through
 * SystemToPlay, which checks the clip, the component and the system, and through Id, which fetches
 * a source id on first use. Only the main clip's voice is remembered, in _voice; one-shots are
 * reached through the source id. Enabling may start the clip, disabling stops everything, and
 * LateUpdate forwards fields that were written directly.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
float ClampVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}
}  // namespace

void AudioSource::Play() {
    AudioSystem* system = SystemToPlay(clip);
    if (system == nullptr) {
        return;
    }
    if (_voice != AudioMixer::NoVoice) {
        system->Stop(_voice);
    }
    volume = ClampVolume(volume);
    // Recording what the mixer is about to be told keeps LateUpdate from sending it again.
    _sentVolume = volume;
    _sentLoop = loop;
    _voice = system->Play(Id(*system), clip, 1.0f, volume, loop);
    Trace(*clip);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    AudioSystem* system = SystemToPlay(oneShot);
    if (system == nullptr) {
        return;
    }
    // The scale goes in as the voice's gain, apart from the volume, so a later SetVolume changes
    // the one-shot and keeps its scale. Scales above 1 are let through.
    system->Play(Id(*system), oneShot, std::max(0.0f, volumeScale), ClampVolume(volume), false);
    Trace(*oneShot);
}

void AudioSource::Stop() {
    AudioSystem* system = System();
    if (system != nullptr && _idIssuer == system) {
        system->StopSource(_id);
        // StopSource alone leaves the main voice in the system's list until its fade-out is
        // reported; this takes it off at once.
        if (_voice != AudioMixer::NoVoice) {
            system->Stop(_voice);
        }
    }
    _voice = AudioMixer::NoVoice;
}

// A voice that played out leaves its old id in _voice; the system has dropped that id by then, so
// the answer is false.
bool AudioSource::IsPlaying() const {
    AudioSystem* system = System();
    return system != nullptr && _voice != AudioMixer::NoVoice && system->IsPlaying(_voice);
}

double AudioSource::PlaybackSeconds() const {
    AudioSystem* system = System();
    return system != nullptr && _voice != AudioMixer::NoVoice ? system->PlaybackSeconds(_voice)
                                                              : 0.0;
}

void AudioSource::SetVolume(float newVolume) {
    // Writing the clamped value back keeps the field equal to _sentVolume: a direct write of 1.5
    // is sent once as 1.0, not again every frame.
    volume = ClampVolume(newVolume);
    _sentVolume = volume;
    AudioSystem* system = System();
    if (system != nullptr && _idIssuer == system) {
        system->SetVolume(_id, volume);
    }
}

void AudioSource::SetLoop(bool newLoop) {
    loop = newLoop;
    _sentLoop = loop;
    AudioSystem* system = System();
    if (system != nullptr && _voice != AudioMixer::NoVoice) {
        system->SetLoop(_voice, loop);
    }
}

void AudioSource::Awake() {
    if (AudioSystem* system = System(); system != nullptr && clip != nullptr) {
        system->Prepare(*clip);
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::LateUpdate() {
    if (volume != _sentVolume) {
        SetVolume(volume);
    }
    if (loop != _sentLoop) {
        SetLoop(loop);
    }
}

void AudioSource::OnDisable() {
    Stop();
}

AudioSystem* AudioSource::System() const {
    return GetRuntime().Service<AudioSystem>();
}

AudioSystem* AudioSource::SystemToPlay(const std::shared_ptr<AudioClip>& clipToPlay) {
    if (clipToPlay == nullptr) {
        WarnOnce("has no clip to play");
        return nullptr;
    }
    if (!IsActiveAndEnabled()) {
        WarnOnce("cannot play while it is disabled or its object is hidden");
        return nullptr;
    }
    AudioSystem* system = System();
    if (system == nullptr) {
        WarnOnce("cannot play: the runtime has no audio system");
    }
    return system;
}

AudioSystem::SourceId AudioSource::Id(AudioSystem& system) {
    // Ids belong to the system that issued them.
    if (_idIssuer != &system) {
        _idIssuer = &system;
        _id = system.NewSource();
    }
    return _id;
}

void AudioSource::Trace(const AudioClip& started) {
    GetRuntime().GetTrace().Emit("sound",
                                 {{"clip", started.Name()}, {"object", GetGameObject().Name()}});
}

void AudioSource::WarnOnce(const char* what) {
    // One warning per source, whatever keeps it from playing first.
    if (_warnings.IsFirst("cannot play")) {
        GetRuntime().GetLog().Warning(
            fmt::format("Audio source on '{}' {}", GetGameObject().Name(), what));
    }
}

}  // namespace engine
