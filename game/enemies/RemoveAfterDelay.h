#pragma once

#include "engine/core/Component.h"

namespace game {

// Removes its object a while after it appears: the coin effects of hits.
class RemoveAfterDelay : public engine::Component {
public:
    float seconds = 1.0f;

    void Start() override;
};

}  // namespace game
