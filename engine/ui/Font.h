#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/GlyphAtlas.h"

struct stbtt_fontinfo;

namespace engine {

// A TrueType font (stb_truetype) whose glyphs are kept as signed distances in an atlas,
// made once at one size: text of any size is then drawn crisp, and outlines and shadows
// are only other thresholds of the same distances. Glyphs are made on first use.
// Sizes are em sizes in pixels.
class Font {
public:
    // The em size glyphs are made at, and how far (in those pixels) distances reach
    // outside a glyph: the widest outline there can be.
    static constexpr float BaseSize = 48.0f;
    static constexpr int Spread = 8;
    // The atlas value at a glyph's edge, and its change per base pixel of distance.
    static constexpr float EdgeValue = 128.0f;
    static constexpr float ValuePerPixel = 128.0f / Spread;

    struct Glyph {
        // In base pixels: the pen's advance, and the atlas image's top-left from the pen
        // on the baseline (y down).
        float advance = 0.0f;
        glm::vec2 offset{0.0f};
        glm::vec2 size{0.0f};
        // In atlas pixels; empty for blanks.
        glm::ivec2 atlasPosition{0};
        bool visible = false;
    };

    // None (and why, in `error`) when the file cannot be read or is no font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& file, std::string& error);
    ~Font();

    const Glyph& GetGlyph(char32_t codepoint);
    // Extra advance between two letters, in base pixels.
    float Kerning(char32_t left, char32_t right) const;
    // In base pixels, y up from the baseline.
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }
    float LineGap() const { return _lineGap; }
    float CapHeight() const { return _capHeight; }

    const GlyphAtlas& Atlas() const { return _atlas; }

private:
    Font() = default;

    std::vector<unsigned char> _data;
    std::unique_ptr<stbtt_fontinfo> _info;
    float _scale = 1.0f;
    float _ascent = 0.0f;
    float _descent = 0.0f;
    float _lineGap = 0.0f;
    float _capHeight = 0.0f;
    std::map<char32_t, Glyph> _glyphs;
    GlyphAtlas _atlas;
};

}  // namespace engine
