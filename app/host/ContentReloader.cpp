/*
 * Each frame the watcher's changes are filtered down to at most one reload, which rescans the
 * whole content root and validates it. A content error leads to a pause, and success to a resume
 * followed by a level restart. The error screen's pointer doubles as the paused flag, so the saved
 * time scale means something only while that screen exists.
 */
#include "app/host/ContentReloader.h"

#include <fmt/format.h>

#include "app/host/ContentErrorScreen.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameState.h"

namespace app {

// The watcher reads the member _root, which is declared before it and so already filled; the
// parameter has been moved from by then.
ContentReloader::ContentReloader(std::filesystem::path root, engine::ContentLibrary& content,
                                 std::optional<std::string> soleScene)
    : _root(std::move(root)),
      _content(content),
      _soleScene(std::move(soleScene)),
      _watcher(_root) {}

ContentReloader::~ContentReloader() = default;

// Only the immediate parent folder counts: scenes/a.json passes, scenes/old/a.json does not.
bool ContentReloader::IsWatchedKind(const std::filesystem::path& file) {
    const std::string folder = file.parent_path().filename().string();
    return file.extension() == ".json" && (folder == "scenes" || folder == "templates" ||
                                           folder == "materials" || folder == "animators");
}

void ContentReloader::PollPlatformEvents(engine::Runtime& runtime) {
    // One reload for everything saved since the last frame: an editor's "save all" is one.
    std::optional<std::filesystem::path> changed;
    // The last match wins, which matters only for the log line, since a reload rescans everything.
    for (const std::filesystem::path& file : _watcher.TakeChanges()) {
        if (IsWatchedKind(file)) {
            changed = file;
        }
    }
    if (changed) {
        Reload(runtime, *changed);
    }
}

void ContentReloader::Reload(engine::Runtime& runtime, const std::filesystem::path& file) {
    const std::string name = std::filesystem::relative(file, _root).generic_string();
    try {
        _content.Rescan(_root);
        _content.ValidateAll();
    } catch (const engine::ContentError& error) {
        Pause(runtime, error.what());
        return;
    }
    runtime.GetLog().Info(fmt::format("Watch: {} changed; the level starts again", name));
    Resume(runtime);
    RestartLevel(runtime);
}

void ContentReloader::Pause(engine::Runtime& runtime, const std::string& error) {
    runtime.GetTrace().Emit("error", {{"text", error}});
    runtime.GetLog().Error(error);
    engine::Time& time = runtime.GetTime();
    // Only the first error saves the scale. With a scale of 1, a second error would otherwise save
    // the paused 0, and the resume would leave the game frozen.
    if (!_errorScreen) {
        _timeScaleBeforePause = time.TimeScale();
    }
    // A new error replaces the one shown.
    _errorScreen.reset();
    _errorScreen = std::make_unique<ContentErrorScreen>(runtime, error);
    time.SetTimeScale(0.0f);
}

void ContentReloader::Resume(engine::Runtime& runtime) {
    // A sound reload without a pause must leave the current time scale alone.
    if (!_errorScreen) {
        return;
    }
    _errorScreen.reset();
    runtime.GetTime().SetTimeScale(_timeScaleBeforePause);
    runtime.GetLog().Info("Watch: the content is sound again; the run goes on");
}

void ContentReloader::RestartLevel(engine::Runtime& runtime) {
    if (game::GameManager* manager = game::GameManager::Instance()) {
        // An empty name means there is no level to restart; the new content is loaded all the
        // same.
        if (!manager->CurrentLevelName().empty()) {
            manager->ReloadCurrentLevel(manager->CurrentGameState() == game::GameState::RUNGAME);
        }
        return;
    }
    if (!_soleScene) {
        return;
    }
    // A designer's scene on its own: built again in place.
    engine::SceneManager& scenes = Scenes(runtime);
    if (scenes.GetSceneByName(*_soleScene) != nullptr) {
        scenes.UnloadSceneAsync(*_soleScene);
    }
    scenes.LoadSceneAsync(*_soleScene);
}

}  // namespace app
