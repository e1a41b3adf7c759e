#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class ThrowbableObject;

// Marks one throwable as locked: at first activation the lock symbol shows and the
// throwable component is switched off, for good.
class CarLocked : public engine::Component {
public:
    // Template references.
    engine::Handle<engine::Image> LockedUI;
    engine::Handle<ThrowbableObject> throwbable;

    void Start() override;
};

}  // namespace game
