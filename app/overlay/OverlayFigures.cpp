/*
 * Gathers figures from the runtime, both renderers, the enemies and physics into one plain
 * snapshot, then formats it for the trace or for the screen. Only Read touches the engine; the two
 * formatting methods work from the stored values, so they can differ in rounding but not in
 * source.
 */
#include "app/overlay/OverlayFigures.h"

#include <cmath>

#include <fmt/format.h>

#include "app/automation/LiveEnemies.h"
#include "app/overlay/QualityName.h"
#include "engine/platform/Platform.h"

namespace app {

namespace {
// Rounds to two decimals: 16.6667 becomes 1666.67, then 1667, then 16.67.
double Hundredths(double value) {
    return std::round(value * 100.0) / 100.0;
}
}  // namespace

OverlayFigures OverlayFigures::Read(engine::Platform& platform) {
    engine::Runtime& runtime = platform.GetRuntime();
    // One summary feeds all the timings, so they describe the same frames.
    const engine::FrameTimings::Summary timings = runtime.Timings().Recent();
    OverlayFigures figures;
    figures.fps = timings.framesPerSecond;
    figures.p99Ms = timings.frameP99Ms;
    // The scene and the interface are drawn through separate renderers, each with its own count.
    figures.draws = static_cast<int>(platform.GetRenderer().LastDrawCallCount() +
                                     platform.Ui().Renderer().Backend().LastDrawCallCount());
    figures.physicsMs = timings.physicsMs;
    figures.navMs = timings.navigationMs;
    figures.gameMs = timings.gameMs;
    figures.renderMs = timings.renderingMs;
    figures.quality = QualityName(platform.GetRenderer());
    figures.enemies = LiveEnemies::Count(runtime).alive;
    figures.awake = platform.Physics().AwakeBodyCount();
    return figures;
}

nlohmann::ordered_json OverlayFigures::TraceFields() const {
    // The ordered type keeps the fields in the sequence written here.
    return {{"fps", Hundredths(fps)},
            {"p99_ms", Hundredths(p99Ms)},
            {"draws", draws},
            {"physics_ms", Hundredths(physicsMs)},
            {"nav_ms", Hundredths(navMs)},
            {"game_ms", Hundredths(gameMs)},
            {"render_ms", Hundredths(renderMs)},
            {"quality", quality},
            {"enemies", enemies},
            {"awake", awake}};
}

std::string OverlayFigures::Text() const {
    // Rounded more coarsely than the trace: 59.64 frames a second shows as 60 here and as 59.64
    // there.
    return fmt::format(
        "{:.0f} fps  p99 {:.1f} ms\n"
        "draws {}\n"
        "physics {:.2f} ms\n"
        "navigation {:.2f} ms\n"
        "game {:.2f} ms\n"
        "render {:.2f} ms\n"
        "quality {}\n"
        "enemies {}  awake {}",
        fps, p99Ms, draws, physicsMs, navMs, gameMs, renderMs, quality, enemies, awake);
}

}  // namespace app
