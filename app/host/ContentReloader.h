#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/FrameService.h"
#include "engine/platform/FileChangeWatcher.h"

namespace engine {
class ContentLibrary;
}  // namespace engine

namespace app {

class ContentErrorScreen;

// --watch: when a scene, template, material or animator file under the content root
// changes, the content is read again and checked as --validate checks it. Sound, the
// current level starts again on the new content (the boot scene stays); unsound, the
// run pauses behind a screen showing the error until a fixed file is saved.
class ContentReloader : public engine::FrameService {
public:
    ContentReloader(std::filesystem::path root, engine::ContentLibrary& content,
                    std::optional<std::string> soleScene);
    ~ContentReloader() override;

    void PollPlatformEvents(engine::Runtime& runtime) override;

    bool Paused() const { return _errorScreen != nullptr; }

private:
    static bool IsWatchedKind(const std::filesystem::path& file);
    void Reload(engine::Runtime& runtime, const std::filesystem::path& file);
    void Pause(engine::Runtime& runtime, const std::string& error);
    void Resume(engine::Runtime& runtime);
    void RestartLevel(engine::Runtime& runtime);

    std::filesystem::path _root;
    engine::ContentLibrary& _content;
    // The scene of --scene, which has no game manager to restart it.
    std::optional<std::string> _soleScene;
    engine::FileChangeWatcher _watcher;
    std::unique_ptr<ContentErrorScreen> _errorScreen;
    float _timeScaleBeforePause = 1.0f;
};

}  // namespace app
