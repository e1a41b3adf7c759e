/*
 * Keeps a scene's objects in one owning vector in creation order, and hands ownership over when an
 * object changes scene: Release takes it out of one scene and Adopt puts it into another.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string name) : _runtime(runtime), _name(std::move(name)) {}

Scene::~Scene() {
    // Children before parents, as a destroy would.
    while (!_objects.empty()) {
        _objects.pop_back();
    }
}

GameObject& Scene::CreateObject(std::string name) {
    _objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    return *_objects.back();
}

std::vector<GameObject*> Scene::RootObjects() const {
    // Roots are found by scanning for a null parent, so they come out in creation order.
    std::vector<GameObject*> roots;
    for (const auto& object : _objects) {
        if (object->Parent() == nullptr) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    auto it = std::find_if(_objects.begin(), _objects.end(),
                           [&](const auto& owned) { return owned.get() == &object; });
    if (it == _objects.end()) {
        // Null means this scene does not own the object.
        return nullptr;
    }
    std::unique_ptr<GameObject> released = std::move(*it);
    _objects.erase(it);
    return released;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    // The object must not be null, and it becomes the newest here.
    object->_scene = this;
    _objects.push_back(std::move(object));
}

}  // namespace engine
