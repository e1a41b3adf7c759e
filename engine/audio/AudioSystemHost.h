#pragma once

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {

class Runtime;

// Keeps an audio system registered with the runtime for as long as its object lives.
// Install puts one on the permanent scene, so the system outlives every level and goes
// only when everything is unloaded at the end of the run.
class AudioSystemHost : public Component {
public:
    explicit AudioSystemHost(std::unique_ptr<AudioSystem> system);
    ~AudioSystemHost() override;

    static AudioSystem& Install(Runtime& runtime, AudioOutput output);

    AudioSystem& System() { return *_system; }

    void Awake() override;
    void OnDestroy() override;

private:
    void Withdraw();

    std::unique_ptr<AudioSystem> _system;
    Runtime* _registeredWith = nullptr;
};

}  // namespace engine
