#pragma once

#include <string>

namespace engine {

class GameObject;

// The object's place in its scene as content files name it: "Parent/Child/Name".
std::string ObjectPath(const GameObject& object);

}  // namespace engine
