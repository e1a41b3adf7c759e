#pragma once

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace engine {

class ContentLibrary;
class GameObject;
class Scene;

// A template file: one object description, copied into scenes at run time. A copy's
// creation steps run at once.
class Template {
public:
    Template(ContentLibrary& library, std::string name, std::string fileName,
             nlohmann::json description)
        : _library(library),
          _name(std::move(name)),
          _fileName(std::move(fileName)),
          _description(std::move(description)) {}

    const std::string& Name() const { return _name; }
    const std::string& FileName() const { return _fileName; }
    const nlohmann::json& Description() const { return _description; }

    // Into the active scene, at the template's own position and rotation...
    GameObject& Instantiate() const;
    // ...or at the given world position and rotation.
    GameObject& Instantiate(const glm::vec3& position, const glm::quat& rotation) const;
    GameObject& InstantiateInto(Scene& scene) const;

private:
    ContentLibrary& _library;
    std::string _name;
    std::string _fileName;
    nlohmann::json _description;
};

using TemplateRef = std::shared_ptr<const Template>;

}  // namespace engine
