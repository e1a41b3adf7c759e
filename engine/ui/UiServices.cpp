#include "engine/ui/UiServices.h"

#include "engine/core/Runtime.h"
#include "engine/ui/GlUiBackend.h"
#include "engine/ui/NullUiBackend.h"

namespace engine {

UiServices::UiServices(Runtime& runtime, std::unique_ptr<UiBackend> backend)
    : _runtime(runtime), _system(runtime), _renderer(std::move(backend)) {
    _runtime.AddService(_system);
    _runtime.AddService(_renderer);
}

UiServices::~UiServices() {
    _runtime.RemoveService(_renderer);
    _runtime.RemoveService(_system);
}

std::unique_ptr<UiBackend> UiServices::MakeBackend(bool window) {
    if (window) {
        return std::make_unique<GlUiBackend>(GlUiBackend::DefaultFontFolders());
    }
    return std::make_unique<NullUiBackend>();
}

}  // namespace engine
