#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The rungs of the quality ladder, cheapest first.
enum class QualityLevel { Low, Medium, High };

// What the player asked for: one level held whatever the frame time, or Auto, which
// climbs the ladder with it.
enum class QualityChoice { Auto, Low, Medium, High };

// What one level costs the GPU. The UI is never scaled: only the 3D scene is.
struct QualitySettings {
    // Multisampling of the 3D scene; 0 draws it without.
    int samples = 4;
    // Square size of the sun's shadow map; 0 for no shadows.
    int shadowMapSize = 2048;
    // Fraction of the window's width and height the 3D scene is drawn at, then stretched.
    float renderScale = 1.0f;
    // Largest anisotropic filtering of textures; 1 for none. A software rasteriser pays
    // for it in every pixel of a thin, striped trunk, whatever the render scale.
    float anisotropy = 8.0f;
};

QualitySettings SettingsFor(QualityLevel level);
std::string_view QualityName(QualityLevel level);
std::string_view QualityChoiceName(QualityChoice choice);
// None for a name that is not a choice.
std::optional<QualityChoice> QualityChoiceNamed(std::string_view name);
// The level a fixed choice holds; Auto starts at the top.
QualityLevel StartingLevel(QualityChoice choice);

}  // namespace engine
