#pragma once

#include <memory>

#include "engine/physics/ColliderShape.h"

class btCollisionShape;

namespace engine {

// Turns a collider's surface into Bullet's shape for it.
class BulletShapeFactory {
public:
    // None for a collider without a surface.
    static std::unique_ptr<btCollisionShape> Make(const ColliderShape& shape);
};

}  // namespace engine
