/*
 * Passes the library to the pattern family, then the skin family, and each registers its own
 * textures.
 */
#include "content/procedural/ProceduralTextures.h"

#include "content/procedural/PatternTextures.h"
#include "content/procedural/SkinTextures.h"

namespace content {

void RegisterProceduralTextures(engine::TextureLibrary& library) {
    PatternTextures::Register(library);
    SkinTextures::Register(library);
}

}  // namespace content
