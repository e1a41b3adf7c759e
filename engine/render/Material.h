#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace engine {

// A shared material: every renderer that uses it sees a change at once. Besides the
// main colour and texture it carries named colour properties (a sky's "_SkyColor2").
class Material {
public:
    explicit Material(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    const Color& GetMainColor() const { return _color; }
    void SetMainColor(const Color& color) { _color = color; }
    const std::string& MainTexture() const { return _mainTexture; }
    void SetMainTexture(std::string texture) { _mainTexture = std::move(texture); }

    bool HasColor(std::string_view property) const {
        return _colors.find(property) != _colors.end();
    }
    // An unknown property reads as white, as an unset shader colour would.
    Color GetColor(std::string_view property) const {
        auto found = _colors.find(property);
        return found == _colors.end() ? Color{} : found->second;
    }
    void SetColor(std::string_view property, const Color& color) {
        _colors[std::string(property)] = color;
    }
    const std::map<std::string, Color, std::less<>>& Colors() const { return _colors; }

private:
    std::string _name;
    Color _color;
    std::string _mainTexture;
    std::map<std::string, Color, std::less<>> _colors;
};

}  // namespace engine
