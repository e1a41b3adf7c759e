#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {
class TextureLibrary;
}

namespace content {

// Light, mostly white patterns that a material's colour tints, and the props' own
// textures. Every pattern tiles, so a material may repeat it ("_TextureTiling").
//   checker   two by two soft checks          stripes  diagonal bands
//   dots      polka dots                      noise    soft mottled grain
//   gradient  light at the top, darker below  tiles    rounded floor tiles with grout
//   crate     wooden crate side with frame and brace
//   barrel    barrel staves with two metal hoops
class PatternTextures {
public:
    static std::vector<std::string> Names();
    // None for a name not in Names().
    static std::shared_ptr<engine::Texture> Build(const std::string& name);
    // Registers every pattern, built on first use.
    static void Register(engine::TextureLibrary& library);
};

}  // namespace content
