#pragma once

#include <cstdint>

namespace content {

// Smooth value noise that tiles: the same seed gives the same pattern on every machine,
// and it repeats every `periodX` cells across and `periodY` up, so a texture sampling
// (u * periodX, v * periodY) repeats seamlessly across its edges.
class NoiseField {
public:
    NoiseField(std::uint32_t seed, int period) : NoiseField(seed, period, period) {}
    NoiseField(std::uint32_t seed, int periodX, int periodY)
        : _seed(seed), _periodX(periodX > 0 ? periodX : 1), _periodY(periodY > 0 ? periodY : 1) {}

    // 0..1 at (x, y), in cells.
    float At(float x, float y) const;
    // Several octaves summed, 0..1; each octave doubles the frequency and keeps the tiling.
    float Fractal(float x, float y, int octaves) const;

private:
    float Lattice(int x, int y, int periodX, int periodY) const;
    float At(float x, float y, int periodX, int periodY) const;

    std::uint32_t _seed;
    int _periodX;
    int _periodY;
};

}  // namespace content
