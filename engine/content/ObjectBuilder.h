#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/ContentContext.h"

namespace engine {

class Component;
class ComponentType;
class ContentLibrary;
class GameObject;
class Scene;

// Turns the object descriptions of one file into scene objects, in two passes: first
// every object and component is made, then fields are set, so that a reference may
// point at any object of the file, before or after the one that holds it.
//
// An object description:
//   { "name": "Enemy", "id": "e1", "tag": "Enemy", "active": true,
//     "position": [x, y, z], "rotation": [pitch, yaw, roll] (degrees), "scale": [x, y, z],
//     "components": [ { "type": "Rigidbody", "mass": 2 } ], "children": [ ... ] }
// or a copy of a template, with the same transform keys and per-component overrides:
//   { "template": "Enemy", "name": "Enemy (2)", "position": [...],
//     "overrides": { "EnemyBehavior": { "speed": 3 } } }
class ObjectBuilder {
public:
    ObjectBuilder(ContentLibrary& library, Scene& scene, ContentContext& context, int depth);

    GameObject& Create(const nlohmann::json& description, GameObject* parent,
                       const std::string& parentPath);
    void SetFields();
    // After SetFields: fails at the first component that breaks a rule of its type
    // (ComponentType::CheckRules), naming the object as it sits in this file.
    void CheckRules() const;

    struct Made {
        GameObject* object;
        Component* component;
        const ComponentType* type;
    };
    const std::vector<Made>& MadeComponents() const { return _made; }

private:
    struct PendingFields {
        std::string objectPath;
        Component* component;
        const ComponentType* type;
        const nlohmann::json* fields;
    };

    GameObject& CreateFromTemplate(const nlohmann::json& description, const std::string& path);
    void ApplyTransform(GameObject& object, const nlohmann::json& description);
    void AddComponents(GameObject& object, const nlohmann::json& components,
                       const std::string& path);
    void QueueOverrides(GameObject& root, const std::vector<Made>& made,
                        const nlohmann::json& overrides, const std::string& path);

    ContentLibrary& _library;
    Scene& _scene;
    ContentContext& _context;
    int _depth;
    std::vector<Made> _made;
    std::vector<PendingFields> _pending;
};

}  // namespace engine
