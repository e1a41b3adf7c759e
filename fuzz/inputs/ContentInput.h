#pragma once

#include <filesystem>
#include <string_view>

#include "engine/platform/Platform.h"

namespace fuzz {

// Bytes as a scene file or a template file, built the way the validator builds content:
// against the game's own component registry and beside the game's real content (so
// references to its templates, materials and clips resolve), into a scene whose
// components never run. A file either builds or gives one ContentError naming the file.
class ContentInput {
public:
    explicit ContentInput(const std::filesystem::path& contentRoot);

    ContentInput(const ContentInput&) = delete;
    ContentInput& operator=(const ContentInput&) = delete;

    void FeedScene(std::string_view bytes);
    void FeedTemplate(std::string_view bytes);

private:
    engine::Platform _platform{engine::Platform::Output::Headless};
};

}  // namespace fuzz
