#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {
class GameObject;
}

namespace game {

// A wait overlay whose cancel button appears once the overlay has been up for a while.
class WaitUIscript : public engine::Component {
public:
    static constexpr float CancelDelaySeconds = 2.0f;

    // Authored.
    engine::Handle<engine::GameObject> Cancel_button;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // One wait per showing of the overlay, instead of a new one every frame.
    std::optional<engine::RoutineId> _wait;
};

}  // namespace game
