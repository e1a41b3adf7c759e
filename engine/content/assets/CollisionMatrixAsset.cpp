/*
 * Turns the layer file into a CollisionMatrix and connects that matrix to a physics world. Make
 * checks the shape of the file, then gives the matrix one bit mask per listed layer, with
 * ReadCollisionLayer resolving both the keys and the list entries. UseContentLayers registers the
 * asset kind and hands the world a callback that finds the matrix through the content library.
 */
#include "engine/content/assets/CollisionMatrixAsset.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/content/ContentContext.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/FieldReader.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

CollisionLayer ReadCollisionLayer(const nlohmann::json& value, ContentContext& context) {
    if (value.is_string()) {
        if (auto layer = FindCollisionLayer(value.get<std::string>())) {
            return *layer;
        }
    }
    // Both an unknown name and a value that is not a string end here; Fail does not return, so no
    // result follows.
    context.Fail(fmt::format("expected a collision layer among {}, got {}",
                             fmt::join(CollisionLayerNames, ", "), detail::Describe(value)));
}

std::shared_ptr<CollisionMatrix> AssetTraits<CollisionMatrix>::Make(const std::string&,
                                                                    const nlohmann::json& file,
                                                                    ContentContext& context) {
    auto matrix = std::make_shared<CollisionMatrix>();
    if (!file.is_object()) {
        context.Fail(fmt::format("expected an object, got {}", detail::Describe(file)));
    }
    for (const auto& [key, value] : file.items()) {
        if (key != "meets") {
            context.Fail(fmt::format("unknown key '{}' (expected \"meets\")", key));
        }
    }
    // A file without "meets" is valid and gives the matrix as constructed, with no layer
    // restricted.
    if (!file.contains("meets")) {
        return matrix;
    }
    const nlohmann::json& meets = file.at("meets");
    context.SetField("meets");
    if (!meets.is_object()) {
        context.Fail(
            fmt::format("expected an object of layer lists, got {}", detail::Describe(meets)));
    }
    for (const auto& [name, others] : meets.items()) {
        context.SetField("meets." + name);
        // The key is wrapped as JSON so that it passes through the same lookup and error text as
        // the list entries.
        const CollisionLayer layer = ReadCollisionLayer(nlohmann::json(name), context);
        if (!others.is_array()) {
            context.Fail(
                fmt::format("expected a list of layers, got {}", detail::Describe(others)));
        }
        // An empty list leaves the mask at 0, so the layer meets nothing; a layer named twice just
        // sets the same bit again.
        std::uint32_t bits = 0;
        for (const nlohmann::json& other : others) {
            bits |= CollisionMatrix::BitOf(ReadCollisionLayer(other, context));
        }
        matrix->MeetOnly(layer, bits);
    }
    context.ClearField();
    return matrix;
}

void UseContentLayers(PhysicsWorld& world, ContentLibrary& content) {
    content.RegisterAssetKind<CollisionMatrix>();
    // The callback holds the library by reference, so the library must outlive the world's use of
    // it.
    world.UseLayersFrom([&content]() -> std::shared_ptr<const CollisionMatrix> {
        return content.FindAsset<CollisionMatrix>(CollisionMatrix::FileName);
    });
}

}  // namespace engine
