/*
 * Keeps a sprite as a painter or as finished pixels, and turns the first into the second when Find
 * first asks. The image is shared, so a caller keeps its copy of the pointer even after the name
 * is replaced.
 */
#include "engine/ui/SpriteLibrary.h"

namespace engine {

void SpriteLibrary::Add(std::string name, Painter painter) {
    _entries.insert_or_assign(std::move(name), Entry{std::move(painter), nullptr});
}

void SpriteLibrary::Add(std::string name, SpriteImage image) {
    _entries.insert_or_assign(
        std::move(name), Entry{nullptr, std::make_shared<const SpriteImage>(std::move(image))});
}

std::shared_ptr<const SpriteImage> SpriteLibrary::Find(std::string_view name) const {
    auto found = _entries.find(name);
    if (found == _entries.end()) {
        return nullptr;
    }
    const Entry& entry = found->second;
    // `image` is mutable so that this const lookup can store what was painted. An entry with an
    // empty painter stays null, like an unknown name.
    if (entry.image == nullptr && entry.painter) {
        entry.image = std::make_shared<const SpriteImage>(entry.painter());
    }
    return entry.image;
}

std::vector<std::string> SpriteLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : _entries) {
        names.push_back(entry.first);
    }
    return names;
}

}  // namespace engine
