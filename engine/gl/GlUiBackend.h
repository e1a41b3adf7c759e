#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gl/GlProgram.h"
#include "engine/gl/GlTexture.h"
#include "engine/gl/GlVertexArray.h"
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
    // The pixels of the window the current context draws into; the window system knows.
    using DrawableSize = std::function<glm::vec2()>;

    // Fonts are looked for in these folders, in order: DejaVuSans.ttf for plain text and
    // DejaVuSans-Bold.ttf for bold.
    GlUiBackend(std::vector<std::filesystem::path> fontFolders, DrawableSize drawableSize);
    ~GlUiBackend() override;
    GlUiBackend(const GlUiBackend&) = delete;
    GlUiBackend& operator=(const GlUiBackend&) = delete;

    glm::vec2 WindowSize() const override;
    void Draw(const UiDrawList& list, const SpriteLibrary& sprites, Log& log) override;
    std::size_t LastDrawCallCount() const override { return _drawCalls; }

private:
    struct FontTexture {
        std::unique_ptr<Font> font;
        GlTexture texture;
        std::uint64_t uploadedVersion = ~std::uint64_t{0};
        int uploadedHeight = 0;
    };

    bool Start(Log& log);
    void LoadFont(FontTexture& slot, const char* fileName, Log& log);
    void Upload(FontTexture& slot);
    const GlTexture& SpriteTexture(const std::string& name, const SpriteLibrary& sprites);
    const GlTexture& TextureFor(const UiBatch& batch, const SpriteLibrary& sprites);

    std::vector<std::filesystem::path> _fontFolders;
    DrawableSize _drawableSize;
    bool _started = false;
    bool _failed = false;
    std::optional<GlProgram> _program;
    std::optional<GlVertexArray> _vertices;
    GlTexture _white;
    FontTexture _regular;
    FontTexture _bold;
    std::map<std::string, GlTexture, std::less<>> _sprites;
    UiMesh _mesh;
    std::size_t _drawCalls = 0;
};

}  // namespace engine
