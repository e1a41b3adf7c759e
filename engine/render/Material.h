#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace engine {

class Texture;

// A shared material: every renderer that uses it sees a change at once. Besides the
// main colour and texture it carries named colour properties (a sky's "_SkyColor2").
//
// The main texture is either a name looked up in the renderer's texture library (what
// content files give) or a texture object made in code; an object wins over a name.
// A main colour with alpha below 1 draws the material as transparent.
class Material {
public:
    // Texture repeat in r, g and offset in b, a; without it a texture covers its mesh once.
    static constexpr std::string_view TilingProperty = "_TextureTiling";

    // Where texture coordinates come from. Mesh: the mesh's own, so a texture stretches
    // with the object. World: the world position seen along the surface's main axis, so
    // floors and walls of any size share one material and the pattern keeps its size;
    // the tiling then counts repeats per world unit.
    enum class TextureSpace { Mesh, World };

    explicit Material(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    const Color& GetMainColor() const { return _color; }
    void SetMainColor(const Color& color) { _color = color; }

    const std::string& MainTexture() const { return _mainTexture; }
    // Names a library texture; drops a texture object set before.
    void SetMainTexture(std::string texture) {
        _mainTexture = std::move(texture);
        _mainTextureObject.reset();
    }
    // A texture made in code; none goes back to plain colour.
    void SetMainTexture(std::shared_ptr<Texture> texture);
    void SetMainTexture(std::nullptr_t) { SetMainTexture(std::shared_ptr<Texture>()); }
    const std::shared_ptr<Texture>& MainTextureObject() const { return _mainTextureObject; }

    TextureSpace GetTextureSpace() const { return _textureSpace; }
    void SetTextureSpace(TextureSpace space) { _textureSpace = space; }

    bool IsTransparent() const { return _color.a < 1.0f; }

    bool HasColor(std::string_view property) const {
        return _colors.find(property) != _colors.end();
    }
    // An unknown property reads as white, as an unset shader colour would.
    Color GetColor(std::string_view property) const {
        auto found = _colors.find(property);
        return found == _colors.end() ? Color{} : found->second;
    }
    // Like GetColor, with the caller's fallback for an unset property.
    Color GetColor(std::string_view property, const Color& fallback) const {
        auto found = _colors.find(property);
        return found == _colors.end() ? fallback : found->second;
    }
    void SetColor(std::string_view property, const Color& color) {
        _colors[std::string(property)] = color;
    }
    const std::map<std::string, Color, std::less<>>& Colors() const { return _colors; }

private:
    std::string _name;
    Color _color;
    std::string _mainTexture;
    std::shared_ptr<Texture> _mainTextureObject;
    TextureSpace _textureSpace = TextureSpace::Mesh;
    std::map<std::string, Color, std::less<>> _colors;
};

}  // namespace engine
