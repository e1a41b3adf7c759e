#pragma once

namespace engine {

// The built-in meshes, centred on their origin. Box, sphere and plane are 1 m across, so
// a level's scale is its size in metres (a ground plane scaled [20, 1, 40] is 20 × 40 m,
// facing up). Capsule and cylinder are 2 m tall and 1 m across, as physics capsules are
// usually made; the cone is 1 m tall on a 1 m base, its tip up.
enum class PrimitiveShape { None, Box, Sphere, Capsule, Cylinder, Cone, Plane };

}  // namespace engine
