#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace app {

// The screen over a paused run while a watched content file is unsound: the error, as
// --validate words it, until the file is fixed. Its backdrop takes every touch.
class ContentErrorScreen {
public:
    static constexpr int SortOrder = 2000;

    ContentErrorScreen(engine::Runtime& runtime, const std::string& error);
    ~ContentErrorScreen();
    ContentErrorScreen(const ContentErrorScreen&) = delete;
    ContentErrorScreen& operator=(const ContentErrorScreen&) = delete;

private:
    engine::Runtime& _runtime;
    engine::Handle<engine::GameObject> _root;
};

}  // namespace app
