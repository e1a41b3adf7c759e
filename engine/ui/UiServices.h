#pragma once

#include <memory>

#include "engine/ui/UiBackend.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class Runtime;

// The UI's two frame services for one run, added to the runtime when this is made and
// removed when it goes: UiSystem (touches on buttons) and UiRenderer (drawing). Make it
// after the services that push touches and after the 3D renderer, so that in every
// frame it sees this frame's touches and draws over the 3D picture.
class UiServices {
public:
    UiServices(Runtime& runtime, std::unique_ptr<UiBackend> backend);
    ~UiServices();
    UiServices(const UiServices&) = delete;
    UiServices& operator=(const UiServices&) = delete;

    UiSystem& System() { return _system; }
    UiRenderer& Renderer() { return _renderer; }
    SpriteLibrary& Sprites() { return _renderer.Sprites(); }

private:
    Runtime& _runtime;
    UiSystem _system;
    UiRenderer _renderer;
};

}  // namespace engine
