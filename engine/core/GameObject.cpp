/*
 * Implements a scene object's place in the hierarchy: activation, world transforms and parenting.
 * Only local transforms are stored; world values are computed by walking up the parents on each
 * call, and world setters convert back to local ones. Showing, hiding and reparenting all end in
 * PropagateActivation, which walks the subtree and runs the components' hooks. An inert scene gets
 * no such hooks and no component registration.
 */
#define GLM_ENABLE_EXPERIMENTAL
#include "engine/core/GameObject.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/GuardedCall.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {}

// Links are not followed here: the scene frees a whole subtree at once.
GameObject::~GameObject() = default;

Runtime& GameObject::GetRuntime() const {
    return _scene->GetRuntime();
}

// Walks up to the root on each call; one hidden ancestor is enough to make the object inactive.
bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* object = this; object != nullptr; object = object->_parent) {
        if (!object->_activeSelf) {
            return false;
        }
    }
    return true;
}

// Under a hidden parent only the flag changes, and hooks wait until the parent is shown. The flag
// is set before propagating because AwakeAndEnable checks ActiveInHierarchy again.
void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    const bool parentsActive = _parent == nullptr || _parent->ActiveInHierarchy();
    _activeSelf = active;
    if (parentsActive) {
        PropagateActivation(active);
    }
}

void GameObject::PropagateActivation(bool becameActive) {
    if (_scene->IsInert()) {
        return;
    }
    // By index, with the size read again each time, because a hook may add components and so
    // reallocate the vector.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& component = *_components[i];
        if (component.IsBeingDestroyed()) {
            continue;
        }
        if (becameActive) {
            AwakeAndEnable(component);
        } else if (component._enableNotified) {
            // Cleared before the call, so a SetEnabled(false) inside OnDisable does not run the
            // hook a second time.
            component._enableNotified = false;
            component.OnDisable();
        }
    }
    // A snapshot: hooks may reparent children.
    const std::vector<GameObject*> children = _children;
    for (GameObject* child : children) {
        // A child hidden by its own flag was inactive before and stays so, along with everything
        // below it.
        if (child->_activeSelf) {
            child->PropagateActivation(becameActive);
        }
    }
}

// Safe to call repeatedly: the flags keep Awake to a single run and OnEnable to one run per
// matching OnDisable. A disabled component on an active object still gets Awake, but not OnEnable.
void GameObject::AwakeAndEnable(Component& component) {
    if (!ActiveInHierarchy() || component.IsBeingDestroyed() || component._waitingForBatch) {
        return;
    }
    if (!component._awoken) {
        component._awoken = true;
        GuardedCall(GetRuntime().GetLog(), "Awake", _name, [&] { component.Awake(); });
    }
    // Checked afresh because Awake may have disabled the component, hidden the object or already
    // caused OnEnable through SetEnabled.
    if (component._enabled && !component._enableNotified && ActiveInHierarchy()) {
        component._enableNotified = true;
        GuardedCall(GetRuntime().GetLog(), "OnEnable", _name, [&] { component.OnEnable(); });
    }
}

// Takes ownership. The back pointer and the list entry are set before registration, so the
// component can already reach its object and be found on it.
Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached._gameObject = this;
    _components.push_back(std::move(component));
    if (!_scene->IsInert()) {
        GetRuntime().RegisterComponent(attached);
    }
    return attached;
}

// Scale applies first, then rotation, then translation, and the parent's matrix last.
glm::mat4 GameObject::LocalToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) *
                      glm::mat4_cast(_localRotation) * glm::scale(glm::mat4(1.0f), _localScale);
    return _parent ? _parent->LocalToWorld() * local : local;
}

// The local position is a point in the parent's space, so the parent's scale and rotation move it
// but the object's own do not.
glm::vec3 GameObject::Position() const {
    return _parent ? glm::vec3(_parent->LocalToWorld() * glm::vec4(_localPosition, 1.0f))
                   : _localPosition;
}

// Multiplies rotations alone, leaving scale out, so the result stays a pure rotation.
glm::quat GameObject::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

// Needs an invertible parent matrix: a zero scale on any axis of an ancestor breaks that.
void GameObject::SetPosition(const glm::vec3& position) {
    _localPosition =
        _parent ? glm::vec3(glm::inverse(_parent->LocalToWorld()) * glm::vec4(position, 1.0f))
                : position;
}

void GameObject::SetRotation(const glm::quat& rotation) {
    _localRotation =
        _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * rotation) : rotation;
}

// Angles come back in 0 to 360, so a yaw set as -90 reads as 270. The YXZ order must match
// SetEulerAngles.
glm::vec3 GameObject::EulerAngles() const {
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    glm::extractEulerAngleYXZ(glm::mat4_cast(Rotation()), yaw, pitch, roll);
    auto wrap = [](float degrees) {
        degrees = std::fmod(degrees, 360.0f);
        return degrees < 0.0f ? degrees + 360.0f : degrees;
    };
    return {wrap(glm::degrees(pitch)), wrap(glm::degrees(yaw)), wrap(glm::degrees(roll))};
}

void GameObject::SetEulerAngles(const glm::vec3& degrees) {
    const glm::vec3 radians = glm::radians(degrees);
    SetRotation(glm::quat_cast(glm::eulerAngleYXZ(radians.y, radians.x, radians.z)));
}

glm::vec3 GameObject::Forward() const {
    return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 GameObject::Right() const {
    return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 GameObject::Up() const {
    return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

// A null parent makes the object a root in its current scene. Without keepWorldPosition the local
// values stay and now count from the new parent. Scale is never adjusted, so the world size can
// change either way.
void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == _parent || parent == this) {
        return;
    }
    for (const GameObject* ancestor = parent; ancestor != nullptr; ancestor = ancestor->_parent) {
        if (ancestor == this) {
            return;  // would make a cycle
        }
    }
    // All three depend on the old parent chain, so they must be read before the links change.
    const bool wasActive = ActiveInHierarchy();
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    if (_parent != nullptr) {
        _parent->RemoveChild(this);
    }
    _parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(this);
        if (&parent->OwnerScene() != _scene) {
            MoveToScene(parent->OwnerScene());
        }
    }
    if (keepWorldPosition) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    }
    // Hooks run last, when links, scene and transform are final, and only if the move changed
    // visibility: from a shown parent to a hidden one runs OnDisable.
    const bool isActive = ActiveInHierarchy();
    if (wasActive != isActive) {
        PropagateActivation(isActive);
    }
}

// Hands ownership over object by object, since parent links own nothing; the whole subtree must
// follow to share one owner scene.
void GameObject::MoveToScene(Scene& scene) {
    if (std::unique_ptr<GameObject> owned = _scene->Release(*this)) {
        scene.Adopt(std::move(owned));
    }
    for (GameObject* child : _children) {
        child->MoveToScene(scene);
    }
}

void GameObject::RemoveChild(GameObject* child) {
    _children.erase(std::remove(_children.begin(), _children.end(), child), _children.end());
}

// Looks at direct children only and returns the first match, or null.
GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* child : _children) {
        if (child->_name == name) {
            return child;
        }
    }
    return nullptr;
}

GameObject& GameObject::Root() {
    GameObject* object = this;
    while (object->_parent != nullptr) {
        object = object->_parent;
    }
    return *object;
}

}  // namespace engine
