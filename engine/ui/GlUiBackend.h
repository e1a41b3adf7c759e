#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/UiBackend.h"
#include "engine/ui/UiMesh.h"

namespace engine {

// Draws the UI with OpenGL 3.3 into the current context's window, over whatever is
// there: one shader for rounded shapes, shadows, frames and distance-field letters,
// premultiplied alpha, a texture per sprite and per font. GL objects are made on the
// first frame, when the context is sure to be current, and freed with the backend.
class GlUiBackend : public UiBackend {
public:
    // Fonts are looked for in these folders, in order: DejaVuSans.ttf for plain text and
    // DejaVuSans-Bold.ttf for bold.
    explicit GlUiBackend(std::vector<std::filesystem::path> fontFolders);
    ~GlUiBackend() override;
    GlUiBackend(const GlUiBackend&) = delete;
    GlUiBackend& operator=(const GlUiBackend&) = delete;

    // Beside the executable first (the build copies the fonts there), then the system's.
    static std::vector<std::filesystem::path> DefaultFontFolders();

    glm::vec2 WindowSize() const override;
    void Draw(const UiDrawList& list, const SpriteLibrary& sprites, Log& log) override;

private:
    struct FontTexture {
        std::unique_ptr<Font> font;
        unsigned int texture = 0;
        std::uint64_t uploadedVersion = ~std::uint64_t{0};
        int uploadedHeight = 0;
    };

    bool Start(Log& log);
    void LoadFont(FontTexture& slot, const char* fileName, Log& log);
    void Upload(FontTexture& slot);
    unsigned int SpriteTexture(const std::string& name, const SpriteLibrary& sprites);
    unsigned int TextureFor(const UiBatch& batch, const SpriteLibrary& sprites);

    std::vector<std::filesystem::path> _fontFolders;
    bool _started = false;
    bool _failed = false;
    unsigned int _program = 0;
    int _windowUniform = -1;
    unsigned int _vertexArray = 0;
    unsigned int _vertexBuffer = 0;
    unsigned int _indexBuffer = 0;
    unsigned int _white = 0;
    FontTexture _regular;
    FontTexture _bold;
    std::map<std::string, unsigned int, std::less<>> _sprites;
    UiMesh _mesh;
};

}  // namespace engine
