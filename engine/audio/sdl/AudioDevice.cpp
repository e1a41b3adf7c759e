#include "engine/audio/sdl/AudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

namespace {
// About 23 ms a buffer: low enough for a tap to feel immediate, safe on phones.
constexpr Uint16 BufferFrames = 1024;

void FillBuffer(void* mixer, Uint8* stream, int bytes) {
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * AudioMixer::Channels);
    static_cast<AudioMixer*>(mixer)->Render(reinterpret_cast<float*>(stream), frames);
}
}  // namespace

AudioDevice::AudioDevice(AudioMixer& mixer) : _mixer(mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _error = SDL_GetError();
        return;
    }
    _subsystemStarted = true;
    SDL_AudioSpec wanted{};
    wanted.freq = AudioClip::SampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioMixer::Channels;
    wanted.samples = BufferFrames;
    wanted.callback = FillBuffer;
    wanted.userdata = &_mixer;
    SDL_AudioSpec obtained{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (_device == 0) {
        _error = SDL_GetError();
        return;
    }
    SDL_PauseAudioDevice(_device, 0);
}

AudioDevice::~AudioDevice() {
    if (_device != 0) {
        // Closing waits for the audio thread, so the mixer is not used after this.
        SDL_CloseAudioDevice(_device);
    }
    if (_subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::string AudioDevice::DriverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name != nullptr ? name : "";
}

}  // namespace engine
