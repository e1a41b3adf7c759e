#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// What a collider is, as far as meeting other colliders goes. Which layers meet is content
// (see CollisionMatrix); the names are fixed here so that every file naming one can be
// checked when it is read.
enum class CollisionLayer : std::uint8_t {
    // Level geometry, props and everything that names no layer.
    Default,
    Player,
    Enemy,
    // Volumes that only have to notice the player, such as an enemy's reach.
    Catch,
};

constexpr std::array<std::string_view, 4> CollisionLayerNames = {"Default", "Player", "Enemy",
                                                                 "Catch"};
constexpr int CollisionLayerCount = static_cast<int>(CollisionLayerNames.size());

constexpr std::string_view NameOf(CollisionLayer layer) {
    return CollisionLayerNames[static_cast<std::size_t>(layer)];
}

constexpr std::optional<CollisionLayer> FindCollisionLayer(std::string_view name) {
    for (int i = 0; i < CollisionLayerCount; ++i) {
        if (CollisionLayerNames[static_cast<std::size_t>(i)] == name) {
            return static_cast<CollisionLayer>(i);
        }
    }
    return std::nullopt;
}

}  // namespace engine
