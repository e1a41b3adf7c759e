#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/Template.h"

namespace engine {

class ComponentRegistry;
class GameObject;
class Material;
class Runtime;
class Scene;

// The game's content on disk, under one root:
//   scenes/NAME.json      { "objects": [ object descriptions ] }
//   templates/NAME.json   one object description
//   materials/NAME.json   { "color": ..., "texture": "...", "colors": { "_SkyColor2": ... } }
// Scenes are offered to the scene manager by name; templates and materials are read
// on first use and shared. Every problem is a ContentError naming file, object, field.
class ContentLibrary {
public:
    ContentLibrary(Runtime& runtime, const ComponentRegistry& registry);
    ~ContentLibrary();

    // Finds the files under `root` and registers its scenes with the scene manager.
    void Scan(const std::filesystem::path& root);
    // Content given in code (tests, tools), under a made-up file name.
    void AddScene(const std::string& name, nlohmann::json description);
    void AddTemplate(const std::string& name, nlohmann::json description);
    void AddMaterial(const std::string& name, nlohmann::json description);

    bool HasTemplate(std::string_view name) const;
    TemplateRef FindTemplate(std::string_view name);
    bool HasMaterial(std::string_view name) const;
    std::shared_ptr<Material> FindMaterial(std::string_view name);

    void BuildScene(std::string_view name, Scene& scene);
    GameObject& Instantiate(const Template& source, Scene& scene,
                            const std::optional<glm::vec3>& position,
                            const std::optional<glm::quat>& rotation);

    // Reads every scene, template and material, making each into throwaway objects
    // that never run; throws the first ContentError.
    void ValidateAll();

    Runtime& GetRuntime() const { return _runtime; }
    const ComponentRegistry& Registry() const { return _registry; }

private:
    struct Source {
        std::string fileName;
        std::optional<nlohmann::json> parsed;
    };

    const nlohmann::json& Parsed(Source& source);
    void RegisterWithSceneManager(const std::string& name);
    void BuildSceneFrom(const std::string& fileName, const nlohmann::json& description,
                        Scene& scene);
    std::shared_ptr<Material> MakeMaterial(const std::string& name, Source& source);

    Runtime& _runtime;
    const ComponentRegistry& _registry;
    std::map<std::string, Source, std::less<>> _scenes;
    std::map<std::string, Source, std::less<>> _templates;
    std::map<std::string, Source, std::less<>> _materials;
    std::map<std::string, TemplateRef, std::less<>> _loadedTemplates;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> _loadedMaterials;
    int _instantiateDepth = 0;
};

}  // namespace engine
