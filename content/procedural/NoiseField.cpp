/*
 * Hashes integer lattice points to fixed values and blends the four around a sample. Coordinates
 * are wrapped to the period before hashing, which is what makes the noise tile. Fractal calls the
 * private At with a larger period for each octave.
 */
#include "content/procedural/NoiseField.h"

#include <cmath>

namespace content {

namespace {
std::uint32_t Hash(std::uint32_t value) {
    value ^= value >> 16;
    value *= 0x7feb352dU;
    value ^= value >> 15;
    value *= 0x846ca68bU;
    value ^= value >> 16;
    return value;
}

// The slope is zero at 0 and 1, so cells join without creases.
float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

int Wrap(int value, int period) {
    // The remainder takes the sign of value: -1 with period 4 gives -1, then 3.
    const int wrapped = value % period;
    return wrapped < 0 ? wrapped + period : wrapped;
}
}  // namespace

float NoiseField::Lattice(int x, int y, int periodX, int periodY) const {
    const std::uint32_t key = static_cast<std::uint32_t>(Wrap(x, periodX)) * 73856093U ^
                              static_cast<std::uint32_t>(Wrap(y, periodY)) * 19349663U ^
                              _seed * 83492791U ^
                              static_cast<std::uint32_t>(periodX * 131 + periodY);
    // The low 24 bits fit a float exactly, so the result reaches both 0 and 1.
    return static_cast<float>(Hash(key) & 0xffffffU) / static_cast<float>(0xffffff);
}

float NoiseField::At(float x, float y, int periodX, int periodY) const {
    const float cellX = std::floor(x);
    const float cellY = std::floor(y);
    const int ix = static_cast<int>(cellX);
    const int iy = static_cast<int>(cellY);
    const float fx = Smooth(x - cellX);
    const float fy = Smooth(y - cellY);
    auto lattice = [&](int dx, int dy) { return Lattice(ix + dx, iy + dy, periodX, periodY); };
    const float bottom = lattice(0, 0) + (lattice(1, 0) - lattice(0, 0)) * fx;
    const float top = lattice(0, 1) + (lattice(1, 1) - lattice(0, 1)) * fx;
    return bottom + (top - bottom) * fy;
}

float NoiseField::At(float x, float y) const {
    return At(x, y, _periodX, _periodY);
}

float NoiseField::Fractal(float x, float y, int octaves) const {
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    int scale = 1;
    for (int octave = 0; octave < octaves; ++octave) {
        // The period grows with the coordinates: with period 4, x = 4 becomes 8 in a period of 8
        // and wraps to 0.
        sum += At(x * scale, y * scale, _periodX * scale, _periodY * scale) * weight;
        total += weight;
        weight *= 0.5f;
        scale *= 2;
    }
    // Three octaves weigh 0.875 in total, so dividing restores 0..1. Zero octaves give 0.
    return total > 0.0f ? sum / total : 0.0f;
}

}  // namespace content
