#pragma once

#include "engine/core/Component.h"

namespace game {

// A trigger volume (below a level's edges, say) that removes whatever falls in, 2 s
// later; a living ordinary enemy counts as killed at once. The player is never touched.
class KillZone : public engine::Component {
public:
    static constexpr float RemovalDelay = 2.0f;

    void OnTriggerEnter(engine::GameObject& other) override;
};

}  // namespace game
