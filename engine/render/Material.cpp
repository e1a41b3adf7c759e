/*
 * Sets name and object together, so a null texture clears both.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace engine {

void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
    // Read before the move empties `texture`.
    _mainTexture = texture ? texture->Name() : std::string();
    _mainTextureObject = std::move(texture);
}

}  // namespace engine
