#include "engine/content/Template.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace engine {

GameObject& Template::Instantiate() const {
    return _library.Instantiate(*this, _library.GetRuntime().Scenes().ActiveScene(), std::nullopt,
                                std::nullopt);
}

GameObject& Template::Instantiate(const glm::vec3& position, const glm::quat& rotation) const {
    return _library.Instantiate(*this, _library.GetRuntime().Scenes().ActiveScene(), position,
                                rotation);
}

GameObject& Template::InstantiateInto(Scene& scene) const {
    return _library.Instantiate(*this, scene, std::nullopt, std::nullopt);
}

}  // namespace engine
