#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/SpriteImage.h"

namespace engine {

// The pictures images may show, by name. Procedural ones are painted on first use, so
// a game pays only for the icons its screens show.
class SpriteLibrary {
public:
    using Painter = std::function<SpriteImage()>;

    // A second sprite of the same name replaces the first.
    void Add(std::string name, Painter painter);
    void Add(std::string name, SpriteImage image);

    bool Has(std::string_view name) const { return _entries.find(name) != _entries.end(); }
    // None for an unknown name.
    std::shared_ptr<const SpriteImage> Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        Painter painter;
        mutable std::shared_ptr<const SpriteImage> image;
    };
    std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace engine
