/*
 * Turns one JSON value into a typed field value, with the C++ type choosing the reader at compile
 * time. Each Read checks the JSON's shape first and reports a mismatch through
 * ContentContext::Fail, which throws, so the code after a check can rely on it. Plain values are
 * converted on the spot, while references to objects, templates and assets are resolved through
 * the context. Lists hand each item to the reader of the item type, so they work for any type that
 * has one.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/AssetTraits.h"
#include "engine/content/ContentContext.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Sprite.h"

namespace engine {

// The declaration is enough here, because this header handles templates only through shared
// pointers.
class Template;

// Reads one field value of type T from a content file. Each supported type has a
// specialisation; an unsupported type fails to compile at registration.
template <class T, class Enable = void>
struct FieldReader;

namespace detail {
// Keeps messages short: a dump of more than 60 characters is cut to 57 plus "...", which makes 60
// again.
inline std::string Describe(const nlohmann::json& value) {
    std::string text = value.dump();
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

// The length must match exactly: for N = 3, both [1, 2] and [1, 2, 3, 4] are refused. Whole
// numbers are accepted and become floats.
template <glm::length_t N>
glm::vec<N, float> ReadVector(const nlohmann::json& value, ContentContext& context) {
    if (!value.is_array() || value.size() != N) {
        context.Fail(fmt::format("expected an array of {} numbers, got {}", N, Describe(value)));
    }
    glm::vec<N, float> result(0.0f);
    for (glm::length_t i = 0; i < N; ++i) {
        if (!value[i].is_number()) {
            context.Fail(
                fmt::format("expected an array of {} numbers, got {}", N, Describe(value)));
        }
        result[i] = value[i].get<float>();
    }
    return result;
}

int HexDigit(char c);
}  // namespace detail

// Takes only JSON true and false; 0, 1 and "true" are refused.
template <>
struct FieldReader<bool> {
    static bool Read(const nlohmann::json& value, ContentContext& context) {
        if (!value.is_boolean()) {
            context.Fail(fmt::format("expected true or false, got {}", detail::Describe(value)));
        }
        return value.get<bool>();
    }
};

// Serves the integer types except bool, which has its own reader above.
template <class T>
struct FieldReader<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static T Read(const nlohmann::json& value, ContentContext& context) {
        // A number written with a fraction part passes when that part is zero: 3.0 reads as 3,
        // while 2.5 is refused.
        const bool integral =
            value.is_number_integer() ||
            (value.is_number_float() && std::trunc(value.get<double>()) == value.get<double>());
        if (!integral) {
            context.Fail(fmt::format("expected a whole number, got {}", detail::Describe(value)));
        }
        // The range is checked before the conversion, which would otherwise change the value
        // silently: for an 8-bit unsigned field, 300 and -1 both fail here.
        const double number = value.get<double>();
        if (number < static_cast<double>(std::numeric_limits<T>::min()) ||
            number > static_cast<double>(std::numeric_limits<T>::max())) {
            context.Fail(fmt::format("number {} is out of range", detail::Describe(value)));
        }
        // A JSON integer is converted directly, not by way of the double, which cannot hold every
        // whole number above 2^53: 9007199254740993 would come out as 9007199254740992.
        return value.is_number_integer() ? value.get<T>() : static_cast<T>(number);
    }
};

// Whole numbers count as numbers too, so a file may write 2 for 2.0.
template <class T>
struct FieldReader<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static T Read(const nlohmann::json& value, ContentContext& context) {
        if (!value.is_number()) {
            context.Fail(fmt::format("expected a number, got {}", detail::Describe(value)));
        }
        return value.get<T>();
    }
};

template <>
struct FieldReader<std::string> {
    static std::string Read(const nlohmann::json& value, ContentContext& context) {
        if (!value.is_string()) {
            context.Fail(fmt::format("expected a text, got {}", detail::Describe(value)));
        }
        return value.get<std::string>();
    }
};

// One specialisation covers the float vectors of every length, with N taken from the field's type.
template <glm::length_t N>
struct FieldReader<glm::vec<N, float>> {
    static glm::vec<N, float> Read(const nlohmann::json& value, ContentContext& context) {
        return detail::ReadVector<N>(value, context);
    }
};

// "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] in 0..1.
template <>
struct FieldReader<Color> {
    static Color Read(const nlohmann::json& value, ContentContext& context);
};

// A sprite by name, or null for none.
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
        // The name is not looked up here, so a name that matches no sprite is not reported by this
        // reader.
        return Sprite{value.get<std::string>()};
    }
};

// An empty list is valid and gives an empty vector; null is not a list and fails.
template <class T>
struct FieldReader<std::vector<T>> {
    static std::vector<T> Read(const nlohmann::json& value, ContentContext& context) {
        if (!value.is_array()) {
            context.Fail(fmt::format("expected a list, got {}", detail::Describe(value)));
        }
        std::vector<T> result;
        result.reserve(value.size());
        for (const nlohmann::json& item : value) {
            // The context's field is not changed per item, so an error in one item is located at
            // the list's field, with the item's own value in the message.
            result.push_back(FieldReader<T>::Read(item, context));
        }
        return result;
    }
};

// {"object": "id"} names an object of the same file; null leaves the field empty.
template <>
struct FieldReader<Handle<GameObject>> {
    static Handle<GameObject> Read(const nlohmann::json& value, ContentContext& context) {
        if (value.is_null()) {
            return nullptr;
        }
        // ResolveObject throws when nothing matches, so an empty handle comes only from a null in
        // the file.
        return Handle<GameObject>(context.ResolveObject(value));
    }
};

// A component reference: the first component of that type on the named object.
template <class T>
struct FieldReader<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    // Chosen only for types derived from Component. T must be fully defined where this is used,
    // because is_base_of cannot judge an incomplete class.
    static Handle<T> Read(const nlohmann::json& value, ContentContext& context) {
        if (value.is_null()) {
            return nullptr;
        }
        GameObject& object = context.ResolveObject(value);
        // The component must already be on the object when this field is read, so components have
        // to be added before references to them are resolved.
        T* component = object.GetComponent<T>();
        if (component == nullptr) {
            context.Fail(
                fmt::format("object '{}' has no component of the referenced type", object.Name()));
        }
        return Handle<T>(component);
    }
};

// {"template": "Name"}.
template <>
struct FieldReader<std::shared_ptr<const Template>> {
    // Hands out the library's shared template and makes no objects from it. An unknown name fails
    // in ResolveTemplate, so null comes only from a null in the file.
    static std::shared_ptr<const Template> Read(const nlohmann::json& value,
                                                ContentContext& context) {
        if (value.is_null()) {
            return nullptr;
        }
        if (!value.is_object() || value.size() != 1 || !value.contains("template") ||
            !value["template"].is_string()) {
            context.Fail(
                fmt::format("expected a template reference {{\"template\": \"Name\"}}, got {}",
                            detail::Describe(value)));
        }
        return context.ResolveTemplate(value["template"].get<std::string>());
    }
};

// An asset of a registered kind: {"material": "Name"}, {"animator": "Name"}, ...
template <class T>
struct FieldReader<std::shared_ptr<T>, std::void_t<decltype(AssetTraits<T>::Kind)>> {
    // Exists only for types whose AssetTraits has a Kind, so a pointer to any other type does not
    // pick this reader.
    static std::shared_ptr<T> Read(const nlohmann::json& value, ContentContext& context) {
        if (value.is_null()) {
            return nullptr;
        }
        const char* kind = AssetTraits<T>::Kind;
        // The kind is the one key allowed: where it is "material", {"animator": "Name"} is
        // refused, and so is an object with a second key.
        if (!value.is_object() || value.size() != 1 || !value.contains(kind) ||
            !value[kind].is_string()) {
            context.Fail(fmt::format("expected a reference {{\"{}\": \"Name\"}}, got {}", kind,
                                     detail::Describe(value)));
        }
        // Loads the asset if this is its first use, so an error inside the asset's own file can
        // surface while this field is read.
        return context.ResolveAsset<T>(value[kind].get<std::string>());
    }
};

}  // namespace engine
