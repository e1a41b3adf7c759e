#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/AssetTraits.h"
#include "engine/content/Template.h"

namespace engine {

class ComponentRegistry;
class ContentContext;
class GameObject;
class Runtime;
class Scene;

// The game's content on disk, under one root:
//   scenes/NAME.json      { "objects": [ object descriptions ] }
//   templates/NAME.json   one object description
//   FOLDER/NAME.json      an asset of a registered kind (materials/, animators/, ...)
// The scene manager builds scenes from it by name; templates and assets are read on
// first use and shared. Every problem is a ContentError naming file, object and field.
class ContentLibrary {
public:
    ContentLibrary(Runtime& runtime, const ComponentRegistry& registry);
    ~ContentLibrary();

    // The text of a content file as JSON. A ContentError naming the file when it is not
    // JSON, or nests deeper than any content needs (MaxJsonNesting).
    static nlohmann::json ParseJson(std::string_view text, const std::string& fileName);

    // Finds the files under `root`.
    void Scan(const std::filesystem::path& root);
    // Forgets every file read so far and scans `root` again: what changed on disk is
    // read anew on its next use. Objects already made keep what they were made from.
    void Rescan(const std::filesystem::path& root);
    // Content given in code (tests, tools), under a made-up file name.
    void AddScene(const std::string& name, nlohmann::json description);
    void AddTemplate(const std::string& name, nlohmann::json description);
    // An asset kind that files may name (see AssetTraits); register before Scan.
    template <class T>
    void RegisterAssetKind() {
        _assetMakers[AssetTraits<T>::Folder] =
            [](const std::string& name, const nlohmann::json& file,
               ContentContext& context) -> std::shared_ptr<void> {
            return AssetTraits<T>::Make(name, file, context);
        };
    }
    void AddAsset(const std::string& folder, const std::string& name, nlohmann::json description);

    // Every scene the content holds, by name.
    std::vector<std::string> SceneNames() const;
    bool HasScene(std::string_view name) const;
    bool HasTemplate(std::string_view name) const;
    TemplateRef FindTemplate(std::string_view name);
    template <class T>
    bool HasAsset(std::string_view name) const {
        return FindAssetSource(AssetTraits<T>::Folder, name) != nullptr;
    }
    // None when there is no such file; a ContentError when the file is unsound.
    template <class T>
    std::shared_ptr<T> FindAsset(std::string_view name) {
        return std::static_pointer_cast<T>(FindAssetUntyped(AssetTraits<T>::Folder, name));
    }

    void BuildScene(std::string_view name, Scene& scene);
    GameObject& Instantiate(const Template& source, Scene& scene,
                            const std::optional<glm::vec3>& position,
                            const std::optional<glm::quat>& rotation);

    // Reads every template, scene and material, making each into throwaway objects
    // that never run, and checks the rules of their components (ComponentType::Rule),
    // which a run only logs; throws the first ContentError.
    void ValidateAll();

    Runtime& GetRuntime() const { return _runtime; }
    const ComponentRegistry& Registry() const { return _registry; }

private:
    struct Source {
        std::string fileName;
        std::optional<nlohmann::json> parsed;
    };

    using AssetMaker = std::function<std::shared_ptr<void>(
        const std::string& name, const nlohmann::json& file, ContentContext& context)>;
    struct AssetShelf {
        std::map<std::string, Source, std::less<>> sources;
        std::map<std::string, std::shared_ptr<void>, std::less<>> loaded;
    };

    const nlohmann::json& Parsed(Source& source);
    // Whether a build checks the rules of the components it makes.
    enum class Rules { Unchecked, Checked };

    void BuildSceneFrom(const std::string& fileName, const nlohmann::json& description,
                        Scene& scene, Rules rules);
    GameObject& InstantiateWith(const Template& source, Scene& scene,
                                const std::optional<glm::vec3>& position,
                                const std::optional<glm::quat>& rotation, Rules rules);
    const Source* FindAssetSource(std::string_view folder, std::string_view name) const;
    std::shared_ptr<void> FindAssetUntyped(std::string_view folder, std::string_view name);

    Runtime& _runtime;
    const ComponentRegistry& _registry;
    std::map<std::string, Source, std::less<>> _scenes;
    std::map<std::string, Source, std::less<>> _templates;
    std::map<std::string, TemplateRef, std::less<>> _loadedTemplates;
    std::map<std::string, AssetMaker, std::less<>> _assetMakers;
    std::map<std::string, AssetShelf, std::less<>> _assets;
};

}  // namespace engine
