/*
 * Answers which layers meet from one bit mask per layer; Meets tests a single bit of the mask that
 * MetBy combines.
 */
#include "engine/physics/CollisionMatrix.h"

namespace engine {

bool CollisionMatrix::Meets(CollisionLayer a, CollisionLayer b) const {
    return (MetBy(a) & BitOf(b)) != 0;
}

std::uint32_t CollisionMatrix::MetBy(CollisionLayer layer) const {
    // Symmetric: a pair meets only when both sides allow it.
    std::uint32_t met = 0;
    for (int i = 0; i < CollisionLayerCount; ++i) {
        const auto other = static_cast<CollisionLayer>(i);
        if ((_meets[static_cast<std::size_t>(layer)] & BitOf(other)) != 0 &&
            (_meets[static_cast<std::size_t>(other)] & BitOf(layer)) != 0) {
            met |= BitOf(other);
        }
    }
    return met;
}

void CollisionMatrix::MeetOnly(CollisionLayer layer, std::uint32_t others) {
    // Bits beyond the four layers are dropped. Only this layer's mask changes, so removing a layer
    // here parts the pair, while adding one needs the other's mask to agree.
    _meets[static_cast<std::size_t>(layer)] = others & Everything;
}

}  // namespace engine
