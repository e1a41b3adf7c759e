/*
 * Walks up from the object through its parents, putting each name in front; a root gives just its
 * name.
 */
#include "engine/core/ObjectPath.h"

#include "engine/core/GameObject.h"

namespace engine {

std::string ObjectPath(const GameObject& object) {
    std::string path = object.Name();
    for (const GameObject* parent = object.Parent(); parent != nullptr; parent = parent->Parent()) {
        path = parent->Name() + "/" + path;
    }
    return path;
}

}  // namespace engine
