/*
 * Forwards every kind of copy to the content library; the overloads without a scene look up the
 * active one at the moment of the call, and nullopt stands for a pose not given.
 */
#include "engine/content/Template.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Runtime.h"

namespace engine {

GameObject& Template::Instantiate() const {
    return _library.Instantiate(*this, _library.GetRuntime().ActiveScene(), std::nullopt,
                                std::nullopt);
}

GameObject& Template::Instantiate(const glm::vec3& position, const glm::quat& rotation) const {
    return _library.Instantiate(*this, _library.GetRuntime().ActiveScene(), position, rotation);
}

GameObject& Template::InstantiateInto(Scene& scene) const {
    return _library.Instantiate(*this, scene, std::nullopt, std::nullopt);
}

}  // namespace engine
