#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace engine {
class TextureLibrary;
}

namespace content {

// One procedural texture: its name and the pattern that paints it.
struct NamedPattern {
    const char* name;
    engine::Color (*pattern)(float u, float v);
};

// What every family of procedural textures offers: its names, one texture painted on
// demand, and a registration that paints each only when something first uses it.
class NamedPatterns {
public:
    static std::vector<std::string> Names(std::span<const NamedPattern> patterns);
    // None for a name that is not in the family.
    static std::shared_ptr<engine::Texture> Build(std::span<const NamedPattern> patterns,
                                                  const std::string& name, int size);
    static void Register(std::span<const NamedPattern> patterns, int size,
                         engine::TextureLibrary& library);
};

}  // namespace content
