#pragma once

#include "engine/core/Color.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Font;
class SpriteLibrary;
class UiDrawList;
struct UiLabel;
struct UiShape;

// Turns a frame's draw list into triangles for the UI shader: shadows, fills, frames
// and letters (shadow, outline, then fill passes of the same distance-field glyphs),
// grouped into batches by texture. Needs no GPU, so it is tested headless.
class UiMeshBuilder {
public:
    // Either font may be missing; texts that would use it fall back to the other, and
    // without both are not drawn.
    UiMeshBuilder(Font* regular, Font* bold) : _regular(regular), _bold(bold) {}

    void Build(const UiDrawList& list, const SpriteLibrary& sprites, UiMesh& mesh);

private:
    void AddShape(const UiShape& shape, bool hasSprite, UiMesh& mesh);
    void AddLabel(const UiLabel& label, UiMesh& mesh);
    void Use(UiMesh& mesh, UiTextureKind texture, const std::string& sprite);
    void Quad(UiMesh& mesh, const UiRect& area, const UiRect& uv, const Color& top,
              const Color& bottom, const UiRect& shape, glm::vec4 params);

    Font* _regular;
    Font* _bold;
};

}  // namespace engine
