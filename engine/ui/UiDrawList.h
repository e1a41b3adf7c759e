#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/ui/FillMethod.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/UiRect.h"

namespace engine {

// A rounded rectangle, plain or showing a sprite, filled in part or whole. Everything
// is in window pixels, y down.
struct UiShape {
    UiRect rect;
    Color color;
    // Equal to `color` unless the image is shaded towards its bottom edge.
    Color bottomColor;
    // Empty for a plain colour.
    std::string sprite;
    float cornerRadius = 0.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    float borderWidth = 0.0f;
    Color borderColor;
    // A soft shadow under the shape; none when shadowBlur is 0.
    float shadowBlur = 0.0f;
    glm::vec2 shadowOffset{0.0f};
    Color shadowColor;
};

// A text laid out inside a rectangle, in window pixels.
struct UiLabel {
    UiRect rect;
    std::string text;
    float fontSize = 0.0f;
    Color color;
    TextAlignment alignment = TextAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    bool bold = false;
    float outlineWidth = 0.0f;
    Color outlineColor;
    // A shadow copy drawn first; none when its alpha is 0.
    glm::vec2 shadowOffset{0.0f};
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
};

struct UiDrawCommand {
    // The scene object the command was made for.
    std::string object;
    std::variant<UiShape, UiLabel> item;

    const UiShape* Shape() const { return std::get_if<UiShape>(&item); }
    const UiLabel* Label() const { return std::get_if<UiLabel>(&item); }
};

// What the UI asks to be drawn in one frame, back to front.
class UiDrawList {
public:
    void Clear() { _commands.clear(); }
    void Add(std::string object, UiShape shape);
    void Add(std::string object, UiLabel label);

    const std::vector<UiDrawCommand>& Commands() const { return _commands; }
    bool Empty() const { return _commands.empty(); }
    std::vector<const UiDrawCommand*> ForObject(std::string_view object) const;

private:
    std::vector<UiDrawCommand> _commands;
};

}  // namespace engine
