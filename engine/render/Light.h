#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// The scene's sun: a directional light shining along its object's forward. The first
// enabled one lights the scene and also gives the scene's ambient light.
class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 0.85f;
    // 0 no shadows at all, 1 shadowed surfaces get only ambient light.
    float shadowStrength = 0.8f;
    bool shadows = true;
    // Shadows are drawn this far from the camera; farther objects are unshadowed.
    float shadowDistance = 45.0f;
    // Light that reaches every surface: from the sky above, less from the ground below.
    Color ambientColor{0.42f, 0.47f, 0.58f, 1.0f};
};

}  // namespace engine
