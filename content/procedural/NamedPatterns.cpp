/*
 * Serves a table of named pattern functions as a list of names, a single painted texture or a set
 * of deferred registrations. Lookup scans the table in order, so the first of two equal names
 * wins.
 */
#include "content/procedural/NamedPatterns.h"

#include "content/procedural/TexturePainter.h"
#include "engine/render/TextureLibrary.h"

namespace content {

std::vector<std::string> NamedPatterns::Names(std::span<const NamedPattern> patterns) {
    std::vector<std::string> names;
    for (const NamedPattern& entry : patterns) {
        names.emplace_back(entry.name);
    }
    return names;
}

std::shared_ptr<engine::Texture> NamedPatterns::Build(std::span<const NamedPattern> patterns,
                                                      const std::string& name, int size) {
    for (const NamedPattern& entry : patterns) {
        if (name == entry.name) {
            return TexturePainter::Paint(name, size, entry.pattern);
        }
    }
    return nullptr;
}

void NamedPatterns::Register(std::span<const NamedPattern> patterns, int size,
                             engine::TextureLibrary& library) {
    for (const NamedPattern& entry : patterns) {
        const std::string name = entry.name;
        // The callback owns copies of the name and entry, so it does not need the span when it
        // runs later.
        library.Register(
            name, [name, entry, size] { return TexturePainter::Paint(name, size, entry.pattern); });
    }
}

}  // namespace content
