#pragma once

#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/ContentContext.h"
#include "engine/content/FieldReader.h"

namespace engine {

// A picture an image shows, by name: a procedural icon or a texture known to the UI
// renderer's sprite library. Files write it as the name, or null for none. Names are
// resolved when drawn, so an unknown one is reported then, once.
struct Sprite {
    std::string name;

    bool Empty() const { return name.empty(); }
    bool operator==(const Sprite&) const = default;
};

template <>
struct FieldReader<Sprite> {
    static Sprite Read(const nlohmann::json& value, ContentContext& context) {
        if (value.is_null()) {
            return Sprite{};
        }
        if (!value.is_string()) {
            context.Fail(
                fmt::format("expected a sprite name or null, got {}", detail::Describe(value)));
        }
        return Sprite{value.get<std::string>()};
    }
};

}  // namespace engine
