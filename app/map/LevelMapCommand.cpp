/*
 * Turns one level into a PNG map. The level is loaded and made active, LevelSurvey reads its
 * shapes and places, LevelMapPainter draws them, and the picture is written and described on
 * standard output. A failure comes back as the text in Result.
 */
#include "app/map/LevelMapCommand.h"

#include <cstdio>

#include <fmt/format.h>

#include "app/map/LevelMapPainter.h"
#include "app/map/LevelSurvey.h"
#include "app/map/TraceMarks.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"

namespace app {

LevelMapCommand::Result LevelMapCommand::Run(engine::Platform& platform, const std::string& level,
                                             const std::filesystem::path& file,
                                             const std::optional<std::string>& trace) {
    engine::SceneManager& scenes = Scenes(platform.GetRuntime());
    // The level's name and the trace are both checked before anything is loaded, so bad input
    // leaves the scenes untouched.
    if (!scenes.IsKnownScene(level)) {
        return {fmt::format("there is no scene '{}'", level)};
    }
    std::optional<TraceMarks> marks;
    if (trace) {
        TraceMarks::Result read = TraceMarks::Read(*trace, level);
        if (!read.Ok()) {
            return {read.error};
        }
        marks = std::move(read.marks);
    }
    engine::Scene& scene = scenes.LoadSceneImmediately(level);
    scenes.SetActiveScene(scene);
    const LevelSurvey survey = LevelSurvey::Of(scene, platform.Navigation().Mesh());
    const MapPicture picture = LevelMapPainter::Paint(survey, marks ? &*marks : nullptr);
    // The survey holds plain coordinates rather than pointers into the scene, so the scenes can go
    // before the file is written.
    scenes.UnloadAll();
    if (!picture.WritePng(file)) {
        return {fmt::format("{}: the picture cannot be written", file.string())};
    }
    // The corners of the picture, so that a point of the level can be found on it.
    const glm::vec2 topLeft = picture.ToPixel({0.0f, 0.0f});
    std::printf("%s: %d x %d pixels, %g pixels a metre, the origin at pixel (%g, %g)\n",
                level.c_str(), picture.Width(), picture.Height(), picture.PixelsPerMetre(),
                topLeft.x, topLeft.y);
    return {};
}

}  // namespace app
