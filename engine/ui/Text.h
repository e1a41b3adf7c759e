#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

// A label: lines of text (broken at "\n" and between words to fit the width), aligned
// in its element's rectangle. Sizes and offsets are in reference pixels. Every change
// of its content is traced as {"ev":"text","object":NAME,"text":CONTENT}, so tests see
// what the player was shown. Texts do not take touches unless made raycast targets.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    bool bold = false;
    // An outline around every letter; none at 0.
    float outlineWidth = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool shadow = false;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 shadowOffset{0.0f, -3.0f};

    const std::string& GetText() const { return _text; }
    // Traced when the content differs from what it was.
    void SetText(std::string text);
    // The content a scene file gives: what the text starts with, not a change.
    void SetAuthoredText(std::string text) { _text = std::move(text); }

    void Draw(UiDrawList& list, const UiDrawContext& context) const override;

private:
    std::string _text;
};

}  // namespace engine
