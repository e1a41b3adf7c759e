#pragma once

namespace engine {
class TextureLibrary;
}

namespace content {

// Every procedural texture the game's materials may name: the patterns and the skins.
// The app calls this once at start-up with the renderer's library.
void RegisterProceduralTextures(engine::TextureLibrary& library);

}  // namespace content
