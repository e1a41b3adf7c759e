#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class AudioClip;

// Layers the sounds that are playing into one stereo stream at 44.1 kHz.
//
// Two sides share it. The game side asks (start, stop, volume, loop, pause) and reads
// back which voices ended and where the others are. The mixing side renders: the
// device's audio thread, or the game's own thread for the null device. They meet only
// in two short hand-overs under one lock, which the mixing side merely tries, so the
// audio thread never waits for the game; requests then wait for the next buffer.
//
// Nothing ever jumps: voices fade in and out over a few milliseconds, volume changes
// glide, the global pause fades the whole mix, and a soft limiter keeps the sum of
// many loud sounds inside [-1, 1].
class AudioMixer {
public:
    using VoiceId = std::uint32_t;
    using SourceId = std::uint32_t;
    static constexpr VoiceId NoVoice = 0;
    static constexpr int Channels = 2;
    // A start beyond this many voices is dropped (and reported as ended at once).
    static constexpr std::size_t MaxVoices = 64;
    static constexpr int StartFadeFrames = 132;  // 3 ms
    static constexpr int StopFadeFrames = 441;   // 10 ms
    static constexpr int PauseFadeFrames = 441;
    // A clip that does not end in silence is faded over its last 3 ms.
    static constexpr int EndFadeFrames = 132;
    // The fastest a voice's volume moves: full scale in 10 ms.
    static constexpr float VolumeStep = 1.0f / 441.0f;

    struct Position {
        VoiceId voice;
        std::size_t frame;
    };

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Game side. `gain` is the voice's own scale, `volume` its source's volume.
    VoiceId Start(SourceId source, std::shared_ptr<const AudioClip> clip, float gain, float volume,
                  bool loop);
    void Stop(VoiceId voice);
    void StopSource(SourceId source);
    void SetVolume(SourceId source, float volume);
    void SetLoop(VoiceId voice, bool loop);
    void SetPaused(bool paused);
    // What the mixing side reported since the last call: voices that played out or
    // finished fading after a stop, and the frame every other voice is at. Clips of
    // ended voices are let go here, on the game side.
    void Collect(std::vector<VoiceId>& ended, std::vector<Position>& positions);

    // Mixing side: the next `frames` stereo frames, interleaved, into `out`; with no
    // `out`, only the time going by (the null device).
    void Render(float* out, std::size_t frames);

private:
    struct Request {
        enum class Kind : std::uint8_t { Start, Stop, StopSource, Volume, Loop, Pause };
        Kind kind = Kind::Start;
        VoiceId voice = NoVoice;
        SourceId source = 0;
        std::shared_ptr<const AudioClip> clip;
        float gain = 1.0f;
        float volume = 1.0f;
        bool flag = false;
    };

    struct Voice {
        VoiceId id = NoVoice;
        SourceId source = 0;
        std::shared_ptr<const AudioClip> clip;
        std::size_t position = 0;
        float gain = 1.0f;
        float volume = 1.0f;
        // gain * volume as heard, gliding toward its target.
        float level = 1.0f;
        float fade = 0.0f;
        bool loop = false;
        bool stopping = false;
    };

    struct Ended {
        VoiceId voice;
        std::shared_ptr<const AudioClip> clip;
    };

    void Ask(Request request);
    void TakeRequests();
    void Apply(Request& request);
    void RenderVoice(Voice& voice, float* out, std::size_t frames);
    void EndVoice(Voice& voice);
    void Publish();

    // Game side only.
    VoiceId _lastVoice = NoVoice;
    std::vector<Ended> _collected;

    std::mutex _lock;
    // Guarded by _lock.
    std::vector<Request> _requests;
    std::vector<Ended> _ended;
    std::vector<Position> _positions;

    // Mixing side only.
    std::vector<Request> _taken;
    std::vector<Ended> _unpublished;
    std::vector<Position> _freshPositions;
    std::array<Voice, MaxVoices> _voices;
    float _master = 1.0f;
    bool _paused = false;
};

}  // namespace engine
