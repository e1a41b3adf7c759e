#pragma once

#include "app/map/LevelSurvey.h"
#include "app/map/MapColour.h"
#include "app/map/MapPicture.h"
#include "app/map/TraceMarks.h"

namespace app {

// Paints a level's map: ground first, then what stands on it, then what moves; a trace's
// marks over everything. The colours are the map's key (README, "Level maps").
class LevelMapPainter {
public:
    static constexpr MapColour Background{28, 30, 38, 255};
    static constexpr MapColour KillZone{200, 40, 40, 150};
    static constexpr MapColour GroundFloor{92, 140, 84, 255};
    static constexpr MapColour OtherFloor{176, 150, 104, 255};
    static constexpr MapColour Navigation{255, 255, 255, 40};
    static constexpr MapColour Wall{70, 74, 92, 255};
    static constexpr MapColour PropSmall{250, 214, 96, 255};
    static constexpr MapColour PropMedium{232, 150, 48, 255};
    static constexpr MapColour PropLarge{170, 96, 36, 255};
    static constexpr MapColour Boss{150, 40, 190, 255};
    static constexpr MapColour Start{255, 255, 255, 255};
    static constexpr MapColour Path{80, 220, 255, 255};
    static constexpr MapColour ThrowMark{255, 250, 120, 255};
    static constexpr MapColour Caught{255, 40, 40, 255};
    static constexpr MapColour Survived{255, 160, 40, 255};
    static constexpr MapColour Outline{16, 16, 20, 255};
    // Groups take these in turn, in the order the level lists them.
    static constexpr MapColour GroupColours[] = {
        {235, 64, 64, 255},  {64, 140, 235, 255},  {240, 120, 200, 255},
        {40, 200, 180, 255}, {150, 100, 240, 255}, {240, 180, 40, 255},
    };
    static constexpr MapColour LoneEnemy{200, 200, 200, 255};

    // Metres drawn around what the level holds.
    static constexpr float Margin = 2.0f;
    // Detail where the level is small, at most this many pixels along its longer side.
    static constexpr float MaxPixelsPerMetre = 8.0f;
    static constexpr float MinPixelsPerMetre = 1.0f;
    static constexpr int MaxSide = 480;
    static constexpr float EnemyRadius = 0.5f;
    static constexpr float ThrowLength = 3.0f;

    static MapColour GroupColour(std::size_t group);

    // A picture over the level (and the trace's path, which may leave it).
    static MapPicture Paint(const LevelSurvey& survey, const TraceMarks* marks);

private:
    static void PaintLevel(const LevelSurvey& survey, MapPicture& picture);
    static void PaintMarks(const TraceMarks& marks, MapPicture& picture);
};

}  // namespace app
