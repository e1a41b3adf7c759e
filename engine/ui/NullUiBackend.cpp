#include "engine/ui/NullUiBackend.h"

namespace engine {

void NullUiBackend::Draw(const UiDrawList& list, const SpriteLibrary& /*sprites*/, Log& /*log*/) {
    _last = list;
    ++_frames;
}

}  // namespace engine
