/*
 * Registers touch handling before drawing, and unregisters the two in reverse order.
 */
#include "engine/ui/UiServices.h"

#include "engine/core/Runtime.h"

namespace engine {

UiServices::UiServices(Runtime& runtime, std::unique_ptr<UiBackend> backend)
    : _runtime(runtime), _system(runtime), _renderer(std::move(backend)) {
    _runtime.AddService(_system);
    _runtime.AddService(_renderer);
}

// This body runs before the members are destroyed, so both services are still whole while the
// runtime lets go of them.
UiServices::~UiServices() {
    _runtime.RemoveService(_renderer);
    _runtime.RemoveService(_system);
}

}  // namespace engine
