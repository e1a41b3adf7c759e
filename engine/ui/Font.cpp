/*
 * Reads a TrueType file into memory and turns its letters into distance-field glyphs on demand.
 * Load sets up the stb_truetype state and the metrics, converted from font units to base pixels by
 * one scale. GetGlyph then makes each letter on its first request, packs it into the atlas and
 * remembers the result.
 */
#include "engine/ui/Font.h"

#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace engine {

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        error = file.string() + ": cannot be read";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    // stbtt_fontinfo points into these bytes instead of copying them, so they must stay unchanged
    // as long as the font lives.
    font->_data.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    font->_info = std::make_unique<stbtt_fontinfo>();
    const int offset = stbtt_GetFontOffsetForIndex(font->_data.data(), 0);
    if (offset < 0 || stbtt_InitFont(font->_info.get(), font->_data.data(), offset) == 0) {
        error = file.string() + ": not a TrueType font";
        return nullptr;
    }
    font->_scale = stbtt_ScaleForMappingEmToPixels(font->_info.get(), BaseSize);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(font->_info.get(), &ascent, &descent, &lineGap);
    font->_ascent = static_cast<float>(ascent) * font->_scale;
    font->_descent = static_cast<float>(descent) * font->_scale;
    font->_lineGap = static_cast<float>(lineGap) * font->_scale;
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    font->_capHeight = stbtt_GetCodepointBox(font->_info.get(), 'H', &x0, &y0, &x1, &y1) != 0
                           ? static_cast<float>(y1) * font->_scale
                           : font->_ascent * 0.7f;
    return font;
}

// Defined here because the header only forward-declares stbtt_fontinfo, and deleting one needs the
// full type.
Font::~Font() = default;

// The returned reference stays valid while more glyphs are added, since map nodes do not move.
const Font::Glyph& Font::GetGlyph(char32_t codepoint) {
    if (auto found = _glyphs.find(codepoint); found != _glyphs.end()) {
        return found->second;
    }
    int index = stbtt_FindGlyphIndex(_info.get(), static_cast<int>(codepoint));
    // Index 0 means the font has no such letter. The question mark itself is excepted, or the
    // fallback would call itself forever.
    if (index == 0 && codepoint != U'?') {
        // A letter the font lacks shows as the font's question mark, not as nothing.
        const Glyph fallback = GetGlyph(U'?');
        return _glyphs.emplace(codepoint, fallback).first->second;
    }
    Glyph glyph;
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(_info.get(), index, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * _scale;
    int width = 0;
    int height = 0;
    int xoff = 0;
    int yoff = 0;
    unsigned char* distances =
        stbtt_GetGlyphSDF(_info.get(), _scale, index, Spread, static_cast<unsigned char>(EdgeValue),
                          ValuePerPixel, &width, &height, &xoff, &yoff);
    // A blank such as a space has no distances, and a full atlas has no room. Either way the glyph
    // stays invisible but keeps its advance, and is cached like that.
    if (distances != nullptr) {
        if (auto at = _atlas.Reserve(width, height)) {
            _atlas.Write(*at, width, height, distances);
            glyph.atlasPosition = *at;
            glyph.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
            glyph.size = {static_cast<float>(width), static_cast<float>(height)};
            glyph.visible = true;
        }
        stbtt_FreeSDF(distances, nullptr);
    }
    return _glyphs.emplace(codepoint, glyph).first->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(_info.get(), static_cast<int>(left),
                                                            static_cast<int>(right))) *
           _scale;
}

}  // namespace engine
