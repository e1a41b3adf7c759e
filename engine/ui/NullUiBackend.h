#pragma once

#include <cstdint>

#include "engine/ui/UiBackend.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// Headless: draws nothing, but keeps what it was last asked to draw, in a window of
// the size it is told (the reference size unless told otherwise).
class NullUiBackend : public UiBackend {
public:
    NullUiBackend() = default;
    // A size of zero is a window that shows nothing: the renderer lays nothing out for it.
    explicit NullUiBackend(glm::vec2 windowSize) : _windowSize(windowSize) {}

    glm::vec2 WindowSize() const override { return _windowSize; }
    void SetWindowSize(glm::vec2 size) { _windowSize = size; }

    void Draw(const UiDrawList& list, const SpriteLibrary& sprites, Log& log) override;

    const UiDrawList& LastFrame() const { return _last; }
    std::int64_t FramesDrawn() const { return _frames; }

private:
    glm::vec2 _windowSize{720.0f, 1280.0f};
    UiDrawList _last;
    std::int64_t _frames = 0;
};

}  // namespace engine
