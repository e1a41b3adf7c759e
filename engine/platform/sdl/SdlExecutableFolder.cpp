/*
 * Copies SDL's base path into a filesystem path and frees SDL's buffer before returning the copy.
 */
#include "engine/platform/sdl/SdlExecutableFolder.h"

#include <SDL.h>

namespace engine {

std::optional<std::filesystem::path> SdlExecutableFolder::Find() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return std::nullopt;
    }
    std::filesystem::path folder(base);
    SDL_free(base);
    return folder;
}

}  // namespace engine
