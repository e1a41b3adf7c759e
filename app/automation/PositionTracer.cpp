#include "app/automation/PositionTracer.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "app/automation/ThePlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/player/PlayerController.h"
#include "game/player/ThrowbableObject.h"

namespace app {

namespace {
// Centimetres: enough to draw a path, short enough to read.
double Rounded(double value) {
    return std::round(value * 100.0) / 100.0;
}

nlohmann::ordered_json Vector(const glm::vec3& vector) {
    return {Rounded(vector.x), Rounded(vector.y), Rounded(vector.z)};
}

// The way PlayerController::Throw aims: along the facing, tilted by the throw offset.
glm::vec3 ThrowDirection(const game::PlayerController& player) {
    const glm::vec3 direction = player.GetGameObject().Forward() * player._throwOffset.x +
                                glm::vec3(0.0f, -1.0f, 0.0f) * player._throwOffset.y;
    const float length = glm::length(direction);
    return length > 0.0f ? direction / length : direction;
}
}  // namespace

void PositionTracer::EndFrame(engine::Runtime& runtime) {
    const game::PlayerController* player = FindThePlayer(runtime);
    if (player == nullptr) {
        _carried = {};
        return;
    }
    // A throw lets go of the object with its thrown flag up; a drop (a catch, a death)
    // leaves the flag down.
    game::ThrowbableObject* carried = _carried.Get();
    if (carried != nullptr && !player->IsCarrying() && carried->IsThrown()) {
        runtime.GetTrace().Emit("throw", {{"object", carried->GetGameObject().Name()},
                                          {"pos", Vector(carried->GetGameObject().Position())},
                                          {"dir", Vector(ThrowDirection(*player))}});
    }
    _carried = player->IsCarrying() ? engine::Handle<game::ThrowbableObject>(player->Throwable())
                                    : engine::Handle<game::ThrowbableObject>();
    if (runtime.GetTime().FrameCount() % _framesBetween == 0) {
        runtime.GetTrace().Emit("pos", {{"pos", Vector(player->GetGameObject().Position())}});
    }
}

}  // namespace app
