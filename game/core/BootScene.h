#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

// The permanent scene that holds the managers, the player and the camera. It is loaded
// first and never unloaded; levels are loaded on top of it.
inline constexpr std::string_view BootSceneName = "_boot";

// Keeps the object (its whole tree) alive across level loads. An object of the boot
// scene already is, and stays where it is: moving it would split the boot scene in two.
void KeepAcrossLevelLoads(engine::GameObject& object);

}  // namespace game
