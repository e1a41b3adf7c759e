#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiRect.h"

namespace engine {

class Font;
struct UiLabel;

// One glyph image of a laid-out text.
struct PlacedGlyph {
    // Window pixels, y down: where the glyph's atlas image goes, padding included.
    UiRect rect;
    glm::ivec2 atlasPosition{0};
    glm::vec2 atlasSize{0.0f};
};

// Puts a label's letters in its rectangle: lines break at "\n" and, to fit the width,
// between words (a word wider than the rectangle stays whole); each line is aligned on
// its own; a single line in the middle is centred on its capitals, which is how
// labels on buttons look right.
class TextLayout {
public:
    static std::vector<PlacedGlyph> Arrange(Font& font, const UiLabel& label);

    static std::u32string DecodeUtf8(std::string_view text);
    // The lines of `text` at `fontSize`, none wider than `width` where a break allows it.
    static std::vector<std::u32string> BreakLines(Font& font, const std::u32string& text,
                                                  float fontSize, float width);
    // The advance of a line at `fontSize`, in pixels.
    static float Measure(Font& font, std::u32string_view line, float fontSize);
};

}  // namespace engine
