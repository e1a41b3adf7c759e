#pragma once

#include <array>
#include <cstdint>

#include "engine/physics/CollisionLayer.h"

namespace engine {

// Which collision layers meet. Colliders on layers that do not meet never touch, trigger
// or even become a candidate pair in Bullet. Made without a file, every layer meets every
// layer; content/assets/CollisionMatrixAsset reads one from a file.
class CollisionMatrix {
public:
    static constexpr const char* FileName = "layers";

    bool Meets(CollisionLayer a, CollisionLayer b) const;
    // Makes `layer` meet only `others` (and whatever it is made to meet later).
    void MeetOnly(CollisionLayer layer, std::uint32_t others);

    // One bit per layer: the layer's own, and those of the layers it meets.
    static std::uint32_t BitOf(CollisionLayer layer) {
        return 1u << static_cast<std::uint32_t>(layer);
    }
    std::uint32_t MetBy(CollisionLayer layer) const;

private:
    static constexpr std::uint32_t Everything = (1u << CollisionLayerCount) - 1u;
    std::array<std::uint32_t, CollisionLayerCount> _meets = [] {
        std::array<std::uint32_t, CollisionLayerCount> all{};
        all.fill(Everything);
        return all;
    }();
};

}  // namespace engine
