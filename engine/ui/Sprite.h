#pragma once

#include <string>

namespace engine {

// A picture an image shows, by name: a procedural icon or a texture known to the UI
// renderer's sprite library. Files write it as the name, or null for none. Names are
// resolved when drawn, so an unknown one is reported then, once.
struct Sprite {
    std::string name;

    bool Empty() const { return name.empty(); }
    bool operator==(const Sprite&) const = default;
};

}  // namespace engine
