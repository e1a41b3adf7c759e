#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// Named textures that materials refer to by name ("checker", a character skin). The app
// registers its procedural builders at start-up; a texture is built on first use and then
// shared.
class TextureLibrary {
public:
    using Builder = std::function<std::shared_ptr<Texture>()>;

    // A later registration under the same name replaces the earlier one.
    void Register(std::string name, Builder builder);
    void Add(std::shared_ptr<Texture> texture);

    bool Has(std::string_view name) const;
    // None for an unknown name or a builder that made nothing.
    std::shared_ptr<Texture> Find(std::string_view name);
    std::vector<std::string> Names() const;

private:
    struct Entry {
        Builder builder;
        std::shared_ptr<Texture> built;
    };
    std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace engine
