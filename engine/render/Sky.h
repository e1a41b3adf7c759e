#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// A gradient behind everything, from its material's colour properties: "_SkyColor1" at
// the top, "_SkyColor2" at the horizon, "_SkyColor3" below it. Tweening those colours
// changes the sky at once. The horizon colour also tints the distance haze.
class Sky : public Component {
public:
    static constexpr const char* TopProperty = "_SkyColor1";
    static constexpr const char* HorizonProperty = "_SkyColor2";
    static constexpr const char* BottomProperty = "_SkyColor3";

    std::shared_ptr<Material> material;
    // Distance haze, metres from the camera: none before fogStart, at its thickest by
    // fogEnd. fogEnd at or below fogStart turns it off.
    float fogStart = 40.0f;
    float fogEnd = 180.0f;

    // The three colours, with a clear day's for any the material does not set.
    Color Top() const;
    Color Horizon() const;
    Color Bottom() const;
};

}  // namespace engine
