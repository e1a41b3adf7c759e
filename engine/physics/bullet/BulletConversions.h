/*
 * Copies vectors, rotations and poses between glm and Bullet component by component, with no
 * change of units, axes or scale.
 */
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

inline btVector3 ToBullet(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}

inline btQuaternion ToBullet(const glm::quat& q) {
    // Bullet takes w last: the identity goes in as (0, 0, 0, 1).
    return btQuaternion(q.x, q.y, q.z, q.w);
}

inline btTransform ToBullet(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

inline glm::vec3 ToGlm(const btVector3& v) {
    // btScalar is double in a double-precision Bullet build, hence the explicit narrowing.
    return glm::vec3(static_cast<float>(v.x()), static_cast<float>(v.y()),
                     static_cast<float>(v.z()));
}

inline glm::quat ToGlm(const btQuaternion& q) {
    // This constructor takes w first, so Bullet's order must not be copied here.
    return glm::quat(static_cast<float>(q.w()), static_cast<float>(q.x()),
                     static_cast<float>(q.y()), static_cast<float>(q.z()));
}

}  // namespace engine
