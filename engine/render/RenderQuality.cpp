/*
 * Ties quality levels and choices to render settings and text names. The ladder takes its first
 * level from StartingLevel, and the renderer passes what SettingsFor returns to its backend. In
 * each switch the last case breaks out to the return below it, which also serves a value outside
 * the enum.
 */
#include "engine/render/RenderQuality.h"

namespace engine {

QualitySettings SettingsFor(QualityLevel level) {
    switch (level) {
        case QualityLevel::Low:
            // Half scale on both axes leaves a quarter of the pixels: 640 × 360 for a 1280 × 720
            // window.
            return {0, 0, 0.5f, 1.0f};
        case QualityLevel::Medium:
            return {2, 1024, 0.75f, 8.0f};
        case QualityLevel::High:
            break;
    }
    return {4, 2048, 1.0f, 8.0f};
}

std::string_view QualityName(QualityLevel level) {
    switch (level) {
        case QualityLevel::Low:
            return "low";
        case QualityLevel::Medium:
            return "medium";
        case QualityLevel::High:
            break;
    }
    return "high";
}

std::string_view QualityChoiceName(QualityChoice choice) {
    switch (choice) {
        case QualityChoice::Low:
            return "low";
        case QualityChoice::Medium:
            return "medium";
        case QualityChoice::High:
            return "high";
        case QualityChoice::Auto:
            break;
    }
    return "auto";
}

// The match is exact, so "Low" finds nothing. A new choice must join this list to be found by
// name.
std::optional<QualityChoice> QualityChoiceNamed(std::string_view name) {
    for (QualityChoice choice :
         {QualityChoice::Auto, QualityChoice::Low, QualityChoice::Medium, QualityChoice::High}) {
        if (QualityChoiceName(choice) == name) {
            return choice;
        }
    }
    return std::nullopt;
}

QualityLevel StartingLevel(QualityChoice choice) {
    switch (choice) {
        case QualityChoice::Low:
            return QualityLevel::Low;
        case QualityChoice::Medium:
            return QualityLevel::Medium;
        case QualityChoice::High:
        case QualityChoice::Auto:
            break;
    }
    return QualityLevel::High;
}

}  // namespace engine
