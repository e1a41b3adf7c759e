/*
 * Turns a label's UTF-8 text into glyph rectangles in window pixels. Arrange decodes the text,
 * breaks it into lines, finds the first baseline from the vertical alignment and then walks a pen
 * along each line. Font metrics are held at Font::BaseSize, so widths and offsets are multiplied
 * by fontSize / BaseSize. Measure and the pen in Arrange must add up advances and kerning alike,
 * or centred and right-aligned lines shift.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {
constexpr char32_t Replacement = 0xFFFD;

std::u32string_view TrimTrailingSpaces(std::u32string_view line) {
    while (!line.empty() && line.back() == U' ') {
        line.remove_suffix(1);
    }
    return line;
}
}  // namespace

std::u32string TextLayout::DecodeUtf8(std::string_view text) {
    std::u32string decoded;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the sequence length: 0xC3 starts with 110, so 2. A
        // stray continuation byte gives 0.
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        // A sequence cut off by the end of the text gives up only its lead byte; the bytes after
        // it are then examined one by one.
        if (length == 0 || i + length > text.size()) {
            decoded.push_back(Replacement);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For 0xC3 0xA9 it is 0x1F, leaving 3; the
        // loop then makes (3 << 6) | 0x29 = 0xE9.
        char32_t codepoint = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        decoded.push_back(valid ? codepoint : Replacement);
        // After a bad continuation byte only the lead is skipped, so a character starting right
        // behind it is still decoded.
        i += valid ? length : 1;
    }
    return decoded;
}

float TextLayout::Measure(Font& font, std::u32string_view line, float fontSize) {
    const float scale = fontSize / Font::BaseSize;
    float width = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        width += font.GetGlyph(line[i]).advance;
        // Kerning belongs to a pair, so the last letter adds none.
        if (i + 1 < line.size()) {
            width += font.Kerning(line[i], line[i + 1]);
        }
    }
    return width * scale;
}

std::vector<std::u32string> TextLayout::BreakLines(Font& font, const std::u32string& text,
                                                   float fontSize, float width) {
    std::vector<std::u32string> lines;
    std::size_t paragraphStart = 0;
    // The <= lets an empty text give one empty line and a text ending in "\n" a last empty one:
    // "a\n" becomes "a" and "". The result thus holds at least one line.
    while (paragraphStart <= text.size()) {
        std::size_t paragraphEnd = text.find(U'\n', paragraphStart);
        if (paragraphEnd == std::u32string::npos) {
            paragraphEnd = text.size();
        }
        const std::u32string_view paragraph(text.data() + paragraphStart,
                                            paragraphEnd - paragraphStart);
        std::u32string line;
        std::size_t wordStart = 0;
        while (wordStart < paragraph.size()) {
            std::size_t wordEnd = paragraph.find(U' ', wordStart);
            if (wordEnd == std::u32string_view::npos) {
                wordEnd = paragraph.size();
            }
            // The word with the spaces that follow it.
            std::size_t next = wordEnd;
            while (next < paragraph.size() && paragraph[next] == U' ') {
                ++next;
            }
            const std::u32string_view word = paragraph.substr(wordStart, next - wordStart);
            std::u32string candidate = line + std::u32string(word);
            // A word wider than the rectangle goes on an empty line as it is, without a blank line
            // before it. Trailing spaces are left out of the width, so they cannot push a fitting
            // word down.
            if (!line.empty() && Measure(font, TrimTrailingSpaces(candidate), fontSize) > width) {
                lines.emplace_back(TrimTrailingSpaces(line));
                line = std::u32string(word);
            } else {
                line = std::move(candidate);
            }
            wordStart = next;
        }
        lines.emplace_back(TrimTrailingSpaces(line));
        paragraphStart = paragraphEnd + 1;
    }
    return lines;
}

std::vector<PlacedGlyph> TextLayout::Arrange(Font& font, const UiLabel& label) {
    std::vector<PlacedGlyph> placed;
    if (label.fontSize <= 0.0f) {
        return placed;
    }
    const float scale = label.fontSize / Font::BaseSize;
    const std::vector<std::u32string> lines =
        BreakLines(font, DecodeUtf8(label.text), label.fontSize, label.rect.Size().x);
    // Descent is taken as negative below the baseline: subtracting it here adds height, and adding
    // it in the Bottom case lifts the last baseline off the edge.
    const float lineHeight = (font.Ascent() - font.Descent() + font.LineGap()) * scale;
    // BreakLines returns at least one line, so the unsigned subtraction cannot wrap.
    const float between = lineHeight * static_cast<float>(lines.size() - 1);

    float baseline = 0.0f;
    switch (label.verticalAlignment) {
        case VerticalAlignment::Top:
            baseline = label.rect.min.y + font.Ascent() * scale;
            break;
        case VerticalAlignment::Middle:
            baseline = label.rect.Center().y - between * 0.5f + font.CapHeight() * scale * 0.5f;
            break;
        case VerticalAlignment::Bottom:
            baseline = label.rect.max.y + font.Descent() * scale - between;
            break;
    }
    for (const std::u32string& line : lines) {
        const float width = Measure(font, line, label.fontSize);
        float pen = label.rect.min.x;
        if (label.alignment == TextAlignment::Center) {
            pen = label.rect.Center().x - width * 0.5f;
        } else if (label.alignment == TextAlignment::Right) {
            pen = label.rect.max.x - width;
        }
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Font::Glyph& glyph = font.GetGlyph(line[i]);
            // A glyph without an image places nothing but still moves the pen.
            if (glyph.visible) {
                const glm::vec2 topLeft = glm::vec2(pen, baseline) + glyph.offset * scale;
                placed.push_back(
                    {{topLeft, topLeft + glyph.size * scale}, glyph.atlasPosition, glyph.size});
            }
            pen += glyph.advance * scale;
            if (i + 1 < line.size()) {
                pen += font.Kerning(line[i], line[i + 1]) * scale;
            }
        }
        baseline += lineHeight;
    }
    return placed;
}

}  // namespace engine
