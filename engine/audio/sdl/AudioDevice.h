#pragma once

#include <cstdint>
#include <string>

namespace engine {

class AudioMixer;

// The sound card, through SDL: opened on construction, closed on destruction. Its audio
// thread pulls every buffer from the mixer; SDL converts if the card wants another format.
class AudioDevice {
public:
    explicit AudioDevice(AudioMixer& mixer);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsOpen() const { return _device != 0; }
    // Why it could not be opened.
    const std::string& Error() const { return _error; }
    // SDL's name for the driver in use ("pulseaudio", "alsa", "dummy", ...).
    std::string DriverName() const;

private:
    AudioMixer& _mixer;
    bool _subsystemStarted = false;
    std::uint32_t _device = 0;
    std::string _error;
};

}  // namespace engine
