/*
 * Rasterises flat shapes in software into one row-major array of colours and saves that array as a
 * PNG. Shapes come in as world metres, pass through ToPixel, and are then tested pixel centre by
 * pixel centre inside a bounding box clipped to the picture. Drawing writes go through Blend,
 * which mixes a colour over what is already there, so the order of the calls decides what ends up
 * on top. Lines, outlines and discs share one capsule routine, and polygons break down into
 * triangles.
 */
#include "app/map/MapPicture.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>
#include <glm/geometric.hpp>

namespace app {

namespace {
// Twice the signed area of the triangle a, b, p: the sign tells on which side of the line from a
// to b the point p lies, and zero means on it.
float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Adding 127 before the division rounds to the nearest value instead of down: 1 over 0 at alpha
// 128 gives (128 + 127) / 255 = 1, not 0.
std::uint8_t Mix(std::uint8_t under, std::uint8_t over, int alpha) {
    return static_cast<std::uint8_t>((under * (255 - alpha) + over * alpha + 127) / 255);
}
}  // namespace

// Sizes round up so that a partly covered last column or row still gets pixels: 10.2 m at 4 pixels
// a metre is 40.8, so 41. An empty stretch still makes one pixel. The pixel array is sized from
// _width and _height, so both must stay declared before it.
MapPicture::MapPicture(glm::vec2 min, glm::vec2 max, float pixelsPerMetre, MapColour background)
    : _min(min),
      _max(max),
      _pixelsPerMetre(pixelsPerMetre),
      _width(std::max(1, static_cast<int>(std::ceil((max.x - min.x) * pixelsPerMetre)))),
      _height(std::max(1, static_cast<int>(std::ceil((max.y - min.y) * pixelsPerMetre)))),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), background) {}

// Rows count downwards while z grows upwards, hence the flip: with min (0, 0), max (10, 10) and 4
// pixels a metre, the point (2.5, 9) lands at (10, 4).
glm::vec2 MapPicture::ToPixel(glm::vec2 world) const {
    return {(world.x - _min.x) * _pixelsPerMetre, (_max.y - world.y) * _pixelsPerMetre};
}

void MapPicture::Blend(int x, int y, MapColour colour) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    MapColour& pixel = _pixels[static_cast<std::size_t>(y) * _width + x];
    // The colour's alpha is only a weight; the stored pixel stays opaque.
    pixel = {Mix(pixel.r, colour.r, colour.a), Mix(pixel.g, colour.g, colour.a),
             Mix(pixel.b, colour.b, colour.a), 255};
}

void MapPicture::FillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, MapColour colour) {
    glm::vec2 p0 = ToPixel(a);
    glm::vec2 p1 = ToPixel(b);
    const glm::vec2 p2 = ToPixel(c);
    // Swapping two corners turns a negative area positive, so the inside test below works for
    // either winding.
    if (Cross(p0, p1, p2) < 0.0f) {
        std::swap(p0, p1);
    }
    // A triangle collapsed to a point would pass all three edge tests for every pixel of its box.
    if (Cross(p0, p1, p2) == 0.0f) {
        return;
    }
    // A triangle wholly off the picture gives an empty range here, so the loops do not run.
    const int left = std::max(0, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
    const int right =
        std::min(_width - 1, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
    const int top = std::max(0, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
    const int bottom =
        std::min(_height - 1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
    // Pixel centres inside or on the edge: neighbouring triangles of one shape leave no
    // gap, and a pixel they share is blended twice only under a translucent colour.
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const glm::vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (Cross(p0, p1, centre) >= 0.0f && Cross(p1, p2, centre) >= 0.0f &&
                Cross(p2, p0, centre) >= 0.0f) {
                Blend(x, y, colour);
            }
        }
    }
}

void MapPicture::FillPolygon(const std::vector<glm::vec2>& corners, MapColour colour) {
    // Five corners give the triangles 0-1-2, 0-2-3 and 0-3-4; fewer than three corners draw
    // nothing.
    for (std::size_t i = 2; i < corners.size(); ++i) {
        FillTriangle(corners[0], corners[i - 1], corners[i], colour);
    }
}

void MapPicture::Outline(const std::vector<glm::vec2>& corners, float widthPixels,
                         MapColour colour) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The remainder closes the ring: of four corners, the last line runs from 3 back to 0.
        Line(corners[i], corners[(i + 1) % corners.size()], widthPixels, colour);
    }
}

void MapPicture::Line(glm::vec2 from, glm::vec2 to, float widthPixels, MapColour colour) {
    PixelSegment(ToPixel(from), ToPixel(to), widthPixels * 0.5f, colour);
}

void MapPicture::PixelSegment(glm::vec2 from, glm::vec2 to, float halfWidth, MapColour colour) {
    const int left = std::max(0, static_cast<int>(std::floor(std::min(from.x, to.x) - halfWidth)));
    const int right =
        std::min(_width - 1, static_cast<int>(std::ceil(std::max(from.x, to.x) + halfWidth)));
    const int top = std::max(0, static_cast<int>(std::floor(std::min(from.y, to.y) - halfWidth)));
    const int bottom =
        std::min(_height - 1, static_cast<int>(std::ceil(std::max(from.y, to.y) + halfWidth)));
    const glm::vec2 along = to - from;
    const float lengthSquared = glm::dot(along, along);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const glm::vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // How far along the segment the nearest point lies, held to its ends, which rounds
            // them off. A segment of no length keeps 0 rather than dividing by zero; Disc relies
            // on that.
            const float t =
                lengthSquared > 0.0f
                    ? std::clamp(glm::dot(centre - from, along) / lengthSquared, 0.0f, 1.0f)
                    : 0.0f;
            if (glm::distance(centre, from + along * t) <= halfWidth) {
                Blend(x, y, colour);
            }
        }
    }
}

void MapPicture::Disc(glm::vec2 centre, float radiusPixels, MapColour colour) {
    const glm::vec2 pixel = ToPixel(centre);
    PixelSegment(pixel, pixel, radiusPixels, colour);
}

void MapPicture::Hatch(glm::vec2 min, glm::vec2 max, float spacingPixels, MapColour colour) {
    // The top edge comes from the largest z, so each pixel corner mixes a min with a max.
    const glm::vec2 topLeft = ToPixel({min.x, max.y});
    const glm::vec2 bottomRight = ToPixel({max.x, min.y});
    const int left = std::max(0, static_cast<int>(std::floor(topLeft.x)));
    const int right = std::min(_width - 1, static_cast<int>(std::ceil(bottomRight.x)) - 1);
    const int top = std::max(0, static_cast<int>(std::floor(topLeft.y)));
    const int bottom = std::min(_height - 1, static_cast<int>(std::ceil(bottomRight.y)) - 1);
    // A spacing of 1 would fill the whole rectangle, and 0 would divide by zero below.
    const int spacing = std::max(2, static_cast<int>(spacingPixels));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // The sum x + y is constant along a diagonal and counts from the picture's corner, so
            // stripes of neighbouring rectangles line up when their spacing is the same.
            if ((x + y) % spacing == 0) {
                Blend(x, y, colour);
            }
        }
    }
}

MapColour MapPicture::At(int x, int y) const {
    return _pixels.at(static_cast<std::size_t>(y) * _width + x);
}

bool MapPicture::WritePng(const std::filesystem::path& file) const {
    // The writer reads the array as raw bytes, r, g, b, a, with _width * 4 bytes a row; padding in
    // the struct would shift every pixel.
    static_assert(sizeof(MapColour) == 4);
    return stbi_write_png(file.string().c_str(), _width, _height, 4, _pixels.data(), _width * 4) !=
           0;
}

}  // namespace app
