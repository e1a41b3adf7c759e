/*
 * Maps names to textures that are either added ready-made or built by a callback the first time
 * Find asks for them.
 */
#include "engine/render/TextureLibrary.h"

namespace engine {

void TextureLibrary::Register(std::string name, Builder builder) {
    _entries[std::move(name)] = Entry{std::move(builder), nullptr};
}

void TextureLibrary::Add(std::shared_ptr<Texture> texture) {
    if (texture) {
        std::string name = texture->Name();
        _entries[std::move(name)] = Entry{nullptr, std::move(texture)};
    }
}

bool TextureLibrary::Has(std::string_view name) const {
    return _entries.find(name) != _entries.end();
}

std::shared_ptr<Texture> TextureLibrary::Find(std::string_view name) {
    auto found = _entries.find(name);
    if (found == _entries.end()) {
        return nullptr;
    }
    Entry& entry = found->second;
    // The builder is dropped once it returns, so one that made nothing is not run again until its
    // name is registered anew. If it throws, it stays for the next Find.
    if (!entry.built && entry.builder) {
        entry.built = entry.builder();
        entry.builder = nullptr;
    }
    return entry.built;
}

std::vector<std::string> TextureLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : _entries) {
        names.push_back(name);
    }
    return names;
}

}  // namespace engine
