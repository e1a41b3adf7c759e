#include "engine/physics/CollisionMatrix.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/content/ContentContext.h"
#include "engine/content/FieldReader.h"

namespace engine {

CollisionLayer ReadCollisionLayer(const nlohmann::json& value, ContentContext& context) {
    if (value.is_string()) {
        if (auto layer = FindCollisionLayer(value.get<std::string>())) {
            return *layer;
        }
    }
    context.Fail(fmt::format("expected a collision layer among {}, got {}",
                             fmt::join(CollisionLayerNames, ", "), detail::Describe(value)));
}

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
    _meets[static_cast<std::size_t>(layer)] = others & Everything;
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
        const CollisionLayer layer = ReadCollisionLayer(nlohmann::json(name), context);
        if (!others.is_array()) {
            context.Fail(
                fmt::format("expected a list of layers, got {}", detail::Describe(others)));
        }
        std::uint32_t bits = 0;
        for (const nlohmann::json& other : others) {
            bits |= CollisionMatrix::BitOf(ReadCollisionLayer(other, context));
        }
        matrix->MeetOnly(layer, bits);
    }
    context.ClearField();
    return matrix;
}

}  // namespace engine
