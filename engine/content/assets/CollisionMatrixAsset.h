#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/AssetTraits.h"
#include "engine/physics/CollisionMatrix.h"

namespace engine {

class ContentLibrary;
class PhysicsWorld;

// physics/layers.json says which collision layers meet:
//   { "meets": { "Catch": ["Player"] } }
// A layer listed there meets only the layers given; two layers meet unless either rules
// the other out.
template <>
struct AssetTraits<CollisionMatrix> {
    static constexpr const char* Kind = "collisionMatrix";
    static constexpr const char* Folder = "physics";
    static std::shared_ptr<CollisionMatrix> Make(const std::string& name,
                                                 const nlohmann::json& file,
                                                 ContentContext& context);
};

// A layer name in a content file; anything else fails at the current field.
CollisionLayer ReadCollisionLayer(const nlohmann::json& value, ContentContext& context);

// The world takes its layer matrix from the content's physics/layers.json, read when the
// first body or collider joins (call before the content is scanned).
void UseContentLayers(PhysicsWorld& world, ContentLibrary& content);

}  // namespace engine
