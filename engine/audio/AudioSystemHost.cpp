/*
 * Ties a service registration to a component's life: Awake registers the owned system with the
 * runtime, and OnDestroy or the destructor, whichever comes first, takes it back.
 */
#include "engine/audio/AudioSystemHost.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace engine {

AudioSystemHost::AudioSystemHost(std::unique_ptr<AudioSystem> system)
    : _system(std::move(system)) {}

AudioSystemHost::~AudioSystemHost() {
    Withdraw();
}

AudioSystem& AudioSystemHost::Install(Runtime& runtime, AudioOutput output) {
    GameObject& object = runtime.Scenes().PermanentScene().CreateObject("AudioSystem");
    return object
        .AddComponent<AudioSystemHost>(std::make_unique<AudioSystem>(runtime.GetLog(), output))
        .System();
}

void AudioSystemHost::Awake() {
    _registeredWith = &GetRuntime();
    _registeredWith->AddService(*_system);
}

void AudioSystemHost::OnDestroy() {
    Withdraw();
}

void AudioSystemHost::Withdraw() {
    // Clearing the pointer makes a second call do nothing. The destructor calls this while _system
    // still exists.
    if (_registeredWith != nullptr) {
        _registeredWith->RemoveService(*_system);
        _registeredWith = nullptr;
    }
}

}  // namespace engine
