#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/content/AssetTraits.h"

namespace engine {

// animators/NAME.json:
// {
//   "parameters": { "isRunning": "bool", "speed": { "type": "float", "default": 1 } },
//   "states": { "Idle": { "length": 1.2, "loop": true }, "Throw": { "length": 0.5 } },
//   "default": "Idle",
//   "transitions": [
//     { "from": "any", "except": ["Death"], "to": "Throw", "when": ["throw"] },
//     { "from": "Throw", "to": "Idle", "exitTime": 1, "duration": 0.1 },
//     { "from": ["Idle", "Walk"], "to": "Run", "when": ["speed > 2", "not tired"] }
//   ]
// }
// Parameter types: bool, float, int, trigger. State fields: length (seconds, required),
// loop (false), speed (1). A condition is "name" (bool true or trigger set), "not name"
// (bool false), or "name > N", "name < N", "name == N" (float or int). Transition
// fields: from (a state, "any", or a list of states), to, when, exitTime (normalised),
// duration (cross-fade seconds), and with "any": except, toSelf.
template <>
struct AssetTraits<AnimatorController> {
    static constexpr const char* Kind = "animator";
    static constexpr const char* Folder = "animators";
    static std::shared_ptr<AnimatorController> Make(const std::string& name,
                                                    const nlohmann::json& file,
                                                    ContentContext& context);
};

// Components hold the controller as const (it is shared); the field reader looks the
// traits up by that type.
template <>
struct AssetTraits<const AnimatorController> : AssetTraits<AnimatorController> {};

}  // namespace engine
