/*
 * Draws a LevelSurvey, and a trace's marks when there are any, into a MapPicture. Paint first
 * settles the area and the scale, then PaintLevel and PaintMarks draw in level coordinates and
 * leave the conversion to the picture. Later shapes cover earlier ones, so the order of the calls
 * is the map's layering. Sizes given in metres shrink with the scale, which is why marks for
 * enemies, the boss and the start have a least size in pixels.
 */
#include "app/map/LevelMapPainter.h"

#include <algorithm>
#include <limits>

#include <cmath>
#include <glm/common.hpp>

namespace app {

namespace {
void FillFootprint(const LevelSurvey::Footprint& footprint, MapColour colour, MapPicture& picture) {
    for (const auto& triangle : footprint.triangles) {
        picture.FillTriangle(triangle[0], triangle[1], triangle[2], colour);
    }
}

// A translucent footprint drawn as its triangles would darken where they overlap; its
// ground-plane box is what a trigger volume covers.
void ZoneBox(const LevelSurvey::Footprint& footprint, glm::vec2& min, glm::vec2& max) {
    // The box starts inside out, so the first corner sets both ends. A footprint without triangles
    // would leave it infinite; PaintLevel skips those before calling.
    min = glm::vec2(std::numeric_limits<float>::infinity());
    max = -min;
    for (const auto& triangle : footprint.triangles) {
        for (const glm::vec2& corner : triangle) {
            min = glm::min(min, corner);
            max = glm::max(max, corner);
        }
    }
}

std::vector<glm::vec2> Corners(glm::vec2 min, glm::vec2 max) {
    // The corners go round the rectangle, each sharing a side with the next; swapping two would
    // make the outline cross itself.
    return {min, {max.x, min.y}, max, {min.x, max.y}};
}

// A mark stays visible on a big level's small map.
float MarkPixels(const MapPicture& picture, float metres, float leastPixels) {
    // An enemy of 0.5 m at 1 pixel a metre would be half a pixel and is raised to 3; at 8 pixels a
    // metre it gets its own 4.
    return std::max(metres * picture.PixelsPerMetre(), leastPixels);
}

MapColour PropColour(LevelSurvey::PropSize size) {
    switch (size) {
        case LevelSurvey::PropSize::Large:
            return LevelMapPainter::PropLarge;
        case LevelSurvey::PropSize::Medium:
            return LevelMapPainter::PropMedium;
        case LevelSurvey::PropSize::Small:
            break;
    }
    return LevelMapPainter::PropSmall;
}
}  // namespace

MapColour LevelMapPainter::GroupColour(std::size_t group) {
    // With six colours, the group at index 6 takes the first one again.
    return GroupColours[group % std::size(GroupColours)];
}

MapPicture LevelMapPainter::Paint(const LevelSurvey& survey, const TraceMarks* marks) {
    LevelSurvey::Rectangle extent = survey.Extent();
    if (marks != nullptr) {
        // Only the paths widen the area; throws and catches do not.
        for (const auto& path : marks->paths) {
            for (const glm::vec2& point : path) {
                extent.min = glm::min(extent.min, point);
                extent.max = glm::max(extent.max, point);
            }
        }
    }
    // The margin on both sides also makes each side at least 4 m, so the division below never
    // meets a zero, even for a level that is a single point.
    extent.min -= glm::vec2(Margin);
    extent.max += glm::vec2(Margin);
    const glm::vec2 size = extent.max - extent.min;
    const float longer = std::max(size.x, size.y);
    // A longer side of 100 m gives 480 / 100 = 4.8 pixels a metre. One of 40 m would give 12 and
    // is held to 8, a picture about 320 pixels long; one of 600 m would give 0.8 and is raised to
    // 1.
    const float pixelsPerMetre =
        std::clamp(static_cast<float>(MaxSide) / longer, MinPixelsPerMetre, MaxPixelsPerMetre);
    MapPicture picture(extent.min, extent.max, pixelsPerMetre, Background);
    PaintLevel(survey, picture);
    if (marks != nullptr) {
        PaintMarks(*marks, picture);
    }
    return picture;
}

void LevelMapPainter::PaintLevel(const LevelSurvey& survey, MapPicture& picture) {
    for (const LevelSurvey::Rectangle& zone : survey.killZones) {
        picture.Hatch(zone.min, zone.max, 6.0f, KillZone);
        picture.Outline(Corners(zone.min, zone.max), 2.0f, KillZone);
    }
    // The survey sorts the footprints by their top, lowest first, so a higher floor covers the one
    // beneath it.
    for (const auto& footprint : survey.otherFloors) {
        FillFootprint(footprint, OtherFloor, picture);
    }
    // Ground over the rest: where a throw's flight ends is what the map is read for.
    for (const auto& footprint : survey.groundFloors) {
        FillFootprint(footprint, GroundFloor, picture);
    }
    for (const auto& polygon : survey.navigation) {
        picture.FillPolygon(polygon, Navigation);
    }
    for (const auto& footprint : survey.walls) {
        FillFootprint(footprint, Wall, picture);
    }
    for (std::size_t index = 0; index < survey.groups.size(); ++index) {
        const LevelSurvey::Group& group = survey.groups[index];
        // A group without a trigger zone has no box to draw, but it still uses up its index, so
        // its members below keep the colour that belongs to it.
        if (group.wakeZone.triangles.empty()) {
            continue;
        }
        glm::vec2 min;
        glm::vec2 max;
        ZoneBox(group.wakeZone, min, max);
        picture.FillPolygon(Corners(min, max), GroupColour(index).WithAlpha(50));
        picture.Outline(Corners(min, max), 2.0f, GroupColour(index));
    }
    for (const LevelSurvey::Prop& prop : survey.props) {
        FillFootprint(prop.footprint, PropColour(prop.size), picture);
    }
    const float enemyPixels = MarkPixels(picture, EnemyRadius, 3.0f);
    auto enemy = [&](glm::vec2 place, MapColour colour) {
        // The larger dark disc goes first and leaves a rim of one pixel around the coloured one.
        picture.Disc(place, enemyPixels + 1.0f, Outline);
        picture.Disc(place, enemyPixels, colour);
    };
    for (std::size_t index = 0; index < survey.groups.size(); ++index) {
        for (const glm::vec2& member : survey.groups[index].members) {
            enemy(member, GroupColour(index));
        }
    }
    for (const glm::vec2& place : survey.loneEnemies) {
        enemy(place, LoneEnemy);
    }
    if (survey.boss) {
        const float radius = MarkPixels(picture, survey.boss->radius, 6.0f);
        picture.Disc(survey.boss->place, radius + 2.0f, Outline);
        picture.Disc(survey.boss->place, radius, Boss);
    }
    // The start comes last, so that no prop, enemy or boss hides it.
    const float startPixels = MarkPixels(picture, 0.6f, 4.0f);
    picture.Disc(survey.start, startPixels + 2.0f, Outline);
    picture.Disc(survey.start, startPixels, Start);
}

void LevelMapPainter::PaintMarks(const TraceMarks& marks, MapPicture& picture) {
    for (const auto& path : marks.paths) {
        // Each step joins a point to the one before, so a path of a single point draws nothing.
        for (std::size_t i = 1; i < path.size(); ++i) {
            picture.Line(path[i - 1], path[i], 2.0f, Path);
        }
    }
    const float arrowPixels = 2.0f;
    for (const TraceMarks::Throw& thrown : marks.throws) {
        // The line shows where the throw was aimed, not how far it flew: its length comes from
        // ThrowLength and not from a landing place.
        const glm::vec2 end = thrown.from + thrown.direction * ThrowLength;
        picture.Line(thrown.from, end, arrowPixels, ThrowMark);
        picture.Disc(end, arrowPixels + 1.0f, ThrowMark);
    }
    // Line takes its ends in metres, so the cross's reach of 4 pixels is turned back into metres:
    // 0.5 m at 8 pixels a metre. The cross thus looks the same size at every scale.
    const float catchMetres = 4.0f / picture.PixelsPerMetre();
    for (const TraceMarks::Catch& caught : marks.catches) {
        const MapColour colour = caught.survived ? Survived : Caught;
        const glm::vec2 across(catchMetres, catchMetres);
        const glm::vec2 down(catchMetres, -catchMetres);
        picture.Line(caught.at - across, caught.at + across, 3.0f, colour);
        picture.Line(caught.at - down, caught.at + down, 3.0f, colour);
    }
}

}  // namespace app
