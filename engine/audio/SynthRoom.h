#pragma once

#include <cstddef>
#include <vector>

#include "engine/audio/SynthScore.h"

namespace engine {

// The space a score is played in: a damped echo and a small plate-like reverb, fed by
// the instruments' sends. Round a loop the tails of its end ring on into its start.
class SynthRoom {
public:
    SynthRoom(const SynthScore::Echo& echo, const SynthScore::Reverb& reverb, int channels);

    // Adds the wet sound of the two send buses (interleaved, `frames` long) to `out`.
    void Process(const std::vector<float>& echoSend, const std::vector<float>& reverbSend,
                 std::vector<float>& out, std::size_t frames, bool loop) const;

private:
    void AddEcho(const std::vector<float>& send, std::vector<float>& out, std::size_t frames,
                 bool loop) const;
    void AddReverb(const std::vector<float>& send, std::vector<float>& out, std::size_t frames,
                   bool loop) const;

    SynthScore::Echo _echo;
    SynthScore::Reverb _reverb;
    int _channels;
};

}  // namespace engine
