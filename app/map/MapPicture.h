#pragma once

#include <filesystem>
#include <vector>

#include <glm/vec2.hpp>

#include "app/map/MapColour.h"

namespace app {

// A top-down picture of a stretch of the ground plane, drawn in software: world x runs to
// the right and world z up the picture, as screen up is world +Z in the game. Shapes are
// given in world metres (x, z); widths and radii of marks in pixels or metres as named.
class MapPicture {
public:
    // The stretch from `min` to `max` (x, z) at `pixelsPerMetre`, filled with `background`.
    MapPicture(glm::vec2 min, glm::vec2 max, float pixelsPerMetre, MapColour background);

    int Width() const { return _width; }
    int Height() const { return _height; }
    float PixelsPerMetre() const { return _pixelsPerMetre; }
    // Where a world point lands, in pixels from the top-left corner.
    glm::vec2 ToPixel(glm::vec2 world) const;

    void FillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, MapColour colour);
    // A convex polygon, as a fan.
    void FillPolygon(const std::vector<glm::vec2>& corners, MapColour colour);
    void Outline(const std::vector<glm::vec2>& corners, float widthPixels, MapColour colour);
    void Line(glm::vec2 from, glm::vec2 to, float widthPixels, MapColour colour);
    void Disc(glm::vec2 centre, float radiusPixels, MapColour colour);
    // Diagonal stripes over the rectangle from `min` to `max`.
    void Hatch(glm::vec2 min, glm::vec2 max, float spacingPixels, MapColour colour);

    MapColour At(int x, int y) const;
    // Returns false when the file cannot be written.
    bool WritePng(const std::filesystem::path& file) const;

private:
    void Blend(int x, int y, MapColour colour);
    // A segment in pixels, drawn as a capsule.
    void PixelSegment(glm::vec2 from, glm::vec2 to, float halfWidth, MapColour colour);

    glm::vec2 _min;
    glm::vec2 _max;
    float _pixelsPerMetre;
    int _width;
    int _height;
    std::vector<MapColour> _pixels;
};

}  // namespace app
