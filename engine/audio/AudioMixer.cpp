/*
 * Mixes voices into stereo buffers on one thread while another steers it through queued requests.
 * The game-side calls that change something only append to _requests; at the start of a buffer
 * Render takes the queue, applies it in order, sums the voices, then applies the pause fade and
 * the limiter. Publish closes the buffer by handing positions and ended voices over for Collect.
 * When the mixing side misses _lock, requests and ended voices stay queued for the next buffer.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
// Buffers are sized once so that the mixing side does not allocate.
constexpr std::size_t ReportCapacity = AudioMixer::MaxVoices * 4;
constexpr float LimiterKnee = 0.8f;

// Linear below the knee, then bending smoothly toward full scale without reaching past it.
float SoftLimit(float sample) {
    // NaN fails the knee test below, and std::min would then turn it into a full-scale sample, so
    // it becomes silence here.
    if (std::isnan(sample)) {
        return 0.0f;
    }
    const float magnitude = std::abs(sample);
    if (magnitude <= LimiterKnee) {
        return sample;
    }
    // A sample of 1.0 gives over = 1, whose tanh is about 0.76, and comes out near 0.95. The curve
    // leaves the knee with slope 1, so there is no corner.
    const float over = (magnitude - LimiterKnee) / (1.0f - LimiterKnee);
    return std::copysign(std::min(1.0f, LimiterKnee + (1.0f - LimiterKnee) * std::tanh(over)),
                         sample);
}

float Approach(float value, float target, float step) {
    if (target - value > step) {
        return value + step;
    }
    if (value - target > step) {
        return value - step;
    }
    return target;
}
}  // namespace

AudioMixer::AudioMixer() {
    _collected.reserve(ReportCapacity);
    _requests.reserve(ReportCapacity);
    _ended.reserve(ReportCapacity);
    _positions.reserve(MaxVoices);
    _taken.reserve(ReportCapacity);
    _unpublished.reserve(ReportCapacity);
    _freshPositions.reserve(MaxVoices);
}

AudioMixer::~AudioMixer() = default;

AudioMixer::VoiceId AudioMixer::Start(SourceId source, std::shared_ptr<const AudioClip> clip,
                                      float gain, float volume, bool loop) {
    // The counter can wrap round, and NoVoice marks a free slot, so that one value is skipped.
    if (++_lastVoice == NoVoice) {
        ++_lastVoice;
    }
    Request request;
    request.kind = Request::Kind::Start;
    request.voice = _lastVoice;
    request.source = source;
    request.clip = std::move(clip);
    request.gain = gain;
    request.volume = volume;
    request.flag = loop;
    Ask(std::move(request));
    return _lastVoice;
}

void AudioMixer::Stop(VoiceId voice) {
    Request request;
    request.kind = Request::Kind::Stop;
    request.voice = voice;
    Ask(std::move(request));
}

// Reaches the voices the source has when the request is applied: starts asked earlier are stopped,
// later ones are not.
void AudioMixer::StopSource(SourceId source) {
    Request request;
    request.kind = Request::Kind::StopSource;
    request.source = source;
    Ask(std::move(request));
}

void AudioMixer::SetVolume(SourceId source, float volume) {
    Request request;
    request.kind = Request::Kind::Volume;
    request.source = source;
    request.volume = volume;
    Ask(std::move(request));
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
    Request request;
    request.kind = Request::Kind::Loop;
    request.voice = voice;
    request.flag = loop;
    Ask(std::move(request));
}

void AudioMixer::SetPaused(bool paused) {
    Request request;
    request.kind = Request::Kind::Pause;
    request.flag = paused;
    Ask(std::move(request));
}

void AudioMixer::Ask(Request request) {
    std::lock_guard<std::mutex> guard(_lock);
    _requests.push_back(std::move(request));
}

void AudioMixer::Collect(std::vector<VoiceId>& ended, std::vector<Position>& positions) {
    {
        std::lock_guard<std::mutex> guard(_lock);
        // The mixing side gets back the emptied buffer, capacity and all.
        _ended.swap(_collected);
        positions = _positions;
    }
    for (const Ended& entry : _collected) {
        ended.push_back(entry.voice);
    }
    // Clearing after the lock is released drops the clips here, so freeing a clip's samples does
    // not hold up the mixing side.
    _collected.clear();
}

void AudioMixer::TakeRequests() {
    {
        std::unique_lock<std::mutex> guard(_lock, std::try_to_lock);
        if (!guard.owns_lock()) {
            return;
        }
        // _taken is empty at this point, so the game gets back an empty queue that keeps its
        // capacity, and the requests are applied outside the lock.
        _requests.swap(_taken);
    }
    for (Request& request : _taken) {
        Apply(request);
    }
    _taken.clear();
}

void AudioMixer::Apply(Request& request) {
    switch (request.kind) {
        case Request::Kind::Start: {
            auto free = std::find_if(_voices.begin(), _voices.end(),
                                     [](const Voice& voice) { return voice.id == NoVoice; });
            // A full table, a null clip or an empty one ends the voice before it starts. Empty
            // clips must stay out, because RenderVoice reads a frame before it checks the position
            // against the length.
            if (free == _voices.end() || request.clip == nullptr ||
                request.clip->FrameCount() == 0) {
                _unpublished.push_back(Ended{request.voice, std::move(request.clip)});
                return;
            }
            Voice& voice = *free;
            voice.id = request.voice;
            voice.source = request.source;
            voice.clip = std::move(request.clip);
            voice.position = 0;
            voice.gain = request.gain;
            voice.volume = request.volume;
            // The level starts on its target, so a new voice rises only through its fade and does
            // not glide from what the slot's last voice left.
            voice.level = request.gain * request.volume;
            voice.fade = 0.0f;
            voice.loop = request.flag;
            voice.stopping = false;
            return;
        }
        case Request::Kind::Stop:
        case Request::Kind::StopSource:
            for (Voice& voice : _voices) {
                const bool chosen = request.kind == Request::Kind::Stop
                                        ? voice.id == request.voice
                                        : voice.source == request.source;
                if (voice.id != NoVoice && chosen) {
                    // Only marks the voice; RenderVoice fades it out and then frees the slot.
                    voice.stopping = true;
                }
            }
            return;
        case Request::Kind::Volume:
            for (Voice& voice : _voices) {
                if (voice.id != NoVoice && voice.source == request.source) {
                    voice.volume = request.volume;
                }
            }
            return;
        case Request::Kind::Loop:
            for (Voice& voice : _voices) {
                if (voice.id != NoVoice && voice.id == request.voice) {
                    voice.loop = request.flag;
                }
            }
            return;
        case Request::Kind::Pause:
            _paused = request.flag;
            return;
    }
}

void AudioMixer::Render(float* out, std::size_t frames) {
    TakeRequests();
    if (out != nullptr) {
        std::fill(out, out + frames * Channels, 0.0f);
    }
    // While paused, time stands still once the fade-out has finished.
    std::size_t moving = frames;
    if (_paused) {
        // _master is also the share of the fade still to go: at 0.5, ceil(220.5) gives 221 more
        // frames of movement, and at 0 the voices stay put.
        moving = std::min(frames, static_cast<std::size_t>(std::ceil(_master * PauseFadeFrames)));
    }
    for (Voice& voice : _voices) {
        // A stop asked during the pause still finishes, unheard, so it cannot sound on resume.
        if (voice.id != NoVoice) {
            RenderVoice(voice, out, voice.stopping ? frames : moving);
        }
    }
    const float target = _paused ? 0.0f : 1.0f;
    const float step = 1.0f / PauseFadeFrames;
    if (out == nullptr) {
        // One step covers the whole buffer; Approach lands on the target however large the step
        // is.
        _master = Approach(_master, target, step * static_cast<float>(frames));
    } else {
        for (std::size_t i = 0; i < frames; ++i) {
            _master = Approach(_master, target, step);
            out[i * 2] = SoftLimit(out[i * 2] * _master);
            out[i * 2 + 1] = SoftLimit(out[i * 2 + 1] * _master);
        }
    }
    Publish();
}

void AudioMixer::RenderVoice(Voice& voice, float* out, std::size_t frames) {
    const AudioClip& clip = *voice.clip;
    // Time going by needs no samples: the null device never makes a clip's.
    const float* samples = out != nullptr ? clip.Samples().data() : nullptr;
    const std::size_t length = clip.FrameCount();
    const bool stereo = clip.Channels() == 2;
    for (std::size_t i = 0; i < frames; ++i) {
        if (voice.stopping) {
            // The fade goes on from where it stands, so a voice stopped halfway through its
            // fade-in sinks from 0.5 in about 220 frames. One that has not begun to fade in ends
            // on its first frame, unheard.
            voice.fade -= 1.0f / StopFadeFrames;
            if (voice.fade <= 0.0f) {
                EndVoice(voice);
                return;
            }
        } else if (voice.fade < 1.0f) {
            voice.fade = std::min(1.0f, voice.fade + 1.0f / StartFadeFrames);
        }
        voice.level = Approach(voice.level, voice.gain * voice.volume, VolumeStep);
        if (out != nullptr) {
            float gain = voice.fade * voice.level;
            // position is below length here, so the unsigned subtraction cannot wrap. The last
            // frame gets 1/132 of the gain. A looping voice skips this, as the dip would be heard
            // at the seam.
            if (!voice.loop && length - voice.position < static_cast<std::size_t>(EndFadeFrames)) {
                gain *= static_cast<float>(length - voice.position) / EndFadeFrames;
            }
            const float left = stereo ? samples[voice.position * 2] : samples[voice.position];
            const float right = stereo ? samples[voice.position * 2 + 1] : left;
            out[i * 2] += left * gain;
            out[i * 2 + 1] += right * gain;
        }
        // loop is read at the clip's end, so switching it off lets the current lap finish.
        if (++voice.position >= length) {
            if (!voice.loop) {
                EndVoice(voice);
                return;
            }
            voice.position = 0;
        }
    }
}

void AudioMixer::EndVoice(Voice& voice) {
    // Moving the clip passes its reference on toward the game side, so ending a voice does not
    // free samples on the mixing thread.
    _unpublished.push_back(Ended{voice.id, std::move(voice.clip)});
    voice.id = NoVoice;
    voice.clip = nullptr;
}

void AudioMixer::Publish() {
    _freshPositions.clear();
    for (const Voice& voice : _voices) {
        if (voice.id != NoVoice) {
            _freshPositions.push_back(Position{voice.id, voice.position});
        }
    }
    // On a miss _unpublished keeps its entries, while the positions are simply rebuilt for the
    // next buffer. Both go over under one lock, so Collect does not see a voice as ended and still
    // moving.
    std::unique_lock<std::mutex> guard(_lock, std::try_to_lock);
    if (!guard.owns_lock()) {
        return;
    }
    _positions.swap(_freshPositions);
    for (Ended& entry : _unpublished) {
        _ended.push_back(std::move(entry));
    }
    _unpublished.clear();
}

}  // namespace engine
