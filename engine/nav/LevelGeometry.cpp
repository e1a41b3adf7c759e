#include "engine/nav/LevelGeometry.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

namespace engine {

NavGeometry LevelGeometry::Gather(const std::vector<Scene*>& scenes) {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (const Scene* scene : scenes) {
        if (scene->IsInert()) {
            continue;
        }
        for (const auto& object : scene->Objects()) {
            if (object->IsBeingDestroyed()) {
                continue;
            }
            for (const Collider* collider : object->GetComponents<Collider>()) {
                if (collider->IsActiveAndEnabled() && !collider->IsTrigger() &&
                    collider->IsStatic()) {
                    collider->AppendWorldTriangles(vertices, indices);
                }
            }
        }
    }
    NavGeometry geometry;
    geometry.AddTriangles(vertices, indices);
    return geometry;
}

}  // namespace engine
