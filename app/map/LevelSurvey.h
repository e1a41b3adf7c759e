#pragma once

#include <array>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class NavMesh;
class Scene;
}  // namespace engine

namespace app {

// What a top-down map of a loaded level shows, read from its objects as they stand before
// play, flattened to the ground plane (x, z): the static geometry sorted into floors and
// walls, the kill zones, the loose props, the enemy groups with their wake zones, the
// boss, the player's start and the baked navigation mesh.
struct LevelSurvey {
    // The ground-plane silhouette of one or more colliders, as triangles.
    struct Footprint {
        std::vector<std::array<glm::vec2, 3>> triangles;
        // The highest point, so that what lies higher is drawn over what lies lower.
        float top = 0.0f;
    };

    enum class PropSize { Small, Medium, Large };
    struct Prop {
        Footprint footprint;
        PropSize size = PropSize::Small;
    };

    struct Group {
        // The trigger volume whose entry wakes the members.
        Footprint wakeZone;
        std::vector<glm::vec2> members;
    };

    struct Boss {
        glm::vec2 place{0.0f};
        float radius = 1.0f;
    };

    struct Rectangle {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
    };

    // Floors whose names hold "Ground" (where a throw's flight ends) and the others.
    std::vector<Footprint> groundFloors;
    std::vector<Footprint> otherFloors;
    std::vector<Footprint> walls;
    std::vector<Rectangle> killZones;
    std::vector<Prop> props;
    std::vector<Group> groups;
    // Ordinary enemies that no group lists.
    std::vector<glm::vec2> loneEnemies;
    std::optional<Boss> boss;
    glm::vec2 start{0.0f};
    std::vector<std::vector<glm::vec2>> navigation;

    // A static solid shape lower than half its narrower side is a floor; anything taller
    // or narrower (a wall, a rail, a post) is in the way.
    static constexpr float FloorFlatness = 0.5f;
    // Props by their wider side on the ground, in metres.
    static constexpr float MediumProp = 0.8f;
    static constexpr float LargeProp = 1.6f;

    static LevelSurvey Of(const engine::Scene& level, const engine::NavMesh* navigation);

    // What the map must hold: everything but the kill zones, which reach far beyond the
    // level to catch what falls.
    Rectangle Extent() const;
};

}  // namespace app
