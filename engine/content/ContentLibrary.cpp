/*
 * Maps names to JSON files, parses each on first use, and builds scenes, template copies and
 * assets from the result. Scan records only file names; Parsed fills in the JSON, and FindTemplate
 * and FindAssetUntyped cache what they make, so replacing a source must also drop its loaded
 * entry. Scenes and template copies go through an ObjectBuilder that creates objects first and
 * sets fields second, and a build that throws takes its new objects out of the scene again. Scan
 * visits only asset folders that have a maker, so kinds must be registered before it.
 */
#include "engine/content/ContentLibrary.h"

#include <fstream>

#include <fmt/format.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentContext.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/FieldReader.h"
#include "engine/content/MaterialAsset.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonNesting.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Keys are file names without the extension, so "scenes/Cave.json" is found as "Cave"; subfolders
// are not searched. A missing folder gives an empty map instead of an error, so content may leave
// out the kinds it does not use.
std::map<std::string, std::string> FindJsonFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return files;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files[entry.path().stem().string()] = entry.path().string();
        }
    }
    return files;
}

nlohmann::json ReadJsonFile(const std::string& fileName) {
    std::ifstream stream(fileName, std::ios::binary);
    if (!stream) {
        throw ContentError(fmt::format("{}: cannot be read", fileName));
    }
    // One byte past the limit tells a file that is too large, without holding all of it.
    std::string text(ContentLimits::MaxFileBytes + 1, '\0');
    stream.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read early, which is expected: gcount tells how many
    // bytes arrived. The limit is 1048576 bytes, so a text of 1048577 means the file is too large.
    text.resize(static_cast<std::size_t>(stream.gcount()));
    if (text.size() > ContentLimits::MaxFileBytes) {
        throw ContentError(fmt::format("{}: larger than the limit of {} bytes for a content file",
                                       fileName, ContentLimits::MaxFileBytes));
    }
    return ContentLibrary::ParseJson(text, fileName);
}

// Removes what a failed build left behind; none of it has woken, so no hook runs.
void RemoveObjectsFrom(Runtime& runtime, Scene& scene, std::size_t firstNew) {
    // Works from the back of the list, where the newest objects are, and destroys each one's whole
    // tree through its root, so one pass may remove several. The count is therefore read again
    // each time.
    while (scene.ObjectCount() > firstNew) {
        runtime.DestroyImmediately(scene.Objects().back()->Root());
    }
}
}  // namespace

nlohmann::json ContentLibrary::ParseJson(std::string_view text, const std::string& fileName) {
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // Mostly parse errors, but a number too large for a double is out of range.
        throw ContentError(fmt::format("{}: not valid JSON: {}", fileName, error.what()));
    }
    if (JsonNestingDepth(text) > MaxJsonNesting) {
        throw ContentError(
            fmt::format("{}: nests deeper than {} levels", fileName, MaxJsonNesting));
    }
    return parsed;
}

ContentLibrary::ContentLibrary(Runtime& runtime, const ComponentRegistry& registry)
    : _runtime(runtime), _registry(registry) {
    // The one kind the library registers itself; other kinds are up to the caller.
    RegisterAssetKind<Material>();
}

ContentLibrary::~ContentLibrary() = default;

void ContentLibrary::Scan(const std::filesystem::path& root) {
    std::error_code error;
    // With an error code the call does not throw a filesystem exception, so a missing or
    // unreadable root is reported as a ContentError below.
    const std::filesystem::file_status status = std::filesystem::status(root, error);
    if (!std::filesystem::exists(status)) {
        throw ContentError(fmt::format("{}: the content folder does not exist", root.string()));
    }
    if (!std::filesystem::is_directory(status)) {
        throw ContentError(fmt::format("{}: is a file, not a content folder", root.string()));
    }
    for (const auto& [name, file] : FindJsonFiles(root / "scenes")) {
        // Leaving `parsed` empty puts off the reading, so a broken file is noticed on first use or
        // by ValidateAll, not here. An entry of the same name is replaced, even one added in code.
        _scenes[name] = Source{file, std::nullopt};
    }
    for (const auto& [name, file] : FindJsonFiles(root / "templates")) {
        _templates[name] = Source{file, std::nullopt};
    }
    for (const auto& [folder, maker] : _assetMakers) {
        for (const auto& [name, file] : FindJsonFiles(root / folder)) {
            _assets[folder].sources[name] = Source{file, std::nullopt};
        }
    }
}

void ContentLibrary::Rescan(const std::filesystem::path& root) {
    // The loaded maps have to be emptied too, because FindTemplate and FindAssetUntyped answer
    // from them before they look at the sources.
    _loadedTemplates.clear();
    for (auto& [folder, shelf] : _assets) {
        shelf.loaded.clear();
    }
    Scan(root);
}

// The description counts as already parsed, so the made-up file name only appears in messages and
// is not opened.
void ContentLibrary::AddScene(const std::string& name, nlohmann::json description) {
    _scenes[name] = Source{"scenes/" + name + ".json", std::move(description)};
}

void ContentLibrary::AddTemplate(const std::string& name, nlohmann::json description) {
    _templates[name] = Source{"templates/" + name + ".json", std::move(description)};
    // Otherwise FindTemplate would go on returning the template made from the old description.
    _loadedTemplates.erase(name);
}

void ContentLibrary::AddAsset(const std::string& folder, const std::string& name,
                              nlohmann::json description) {
    // Makes the shelf when the folder is new, but without a registered maker FindAssetUntyped
    // still finds nothing there.
    AssetShelf& shelf = _assets[folder];
    shelf.sources[name] = Source{folder + "/" + name + ".json", std::move(description)};
    shelf.loaded.erase(name);
}

bool ContentLibrary::HasScene(std::string_view name) const {
    return _scenes.find(name) != _scenes.end();
}

// The reference points into the Source, so it must not be kept past a Scan or Add call that
// replaces the entry. A read that throws leaves `parsed` empty, and the next call tries again.
const nlohmann::json& ContentLibrary::Parsed(Source& source) {
    if (!source.parsed) {
        source.parsed = ReadJsonFile(source.fileName);
    }
    return *source.parsed;
}

std::vector<std::string> ContentLibrary::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& entry : _scenes) {
        names.push_back(entry.first);
    }
    return names;
}

bool ContentLibrary::HasTemplate(std::string_view name) const {
    return _templates.find(name) != _templates.end();
}

TemplateRef ContentLibrary::FindTemplate(std::string_view name) {
    if (auto loaded = _loadedTemplates.find(name); loaded != _loadedTemplates.end()) {
        return loaded->second;
    }
    auto found = _templates.find(name);
    if (found == _templates.end()) {
        return nullptr;
    }
    auto made = std::make_shared<const Template>(*this, found->first, found->second.fileName,
                                                 Parsed(found->second));
    // Stored only once the Template has been made, so a failure leaves nothing behind and the next
    // call starts afresh.
    _loadedTemplates[found->first] = made;
    return made;
}

// Looks at names only, without reading: HasAsset can be true for a file that FindAsset then
// refuses.
const ContentLibrary::Source* ContentLibrary::FindAssetSource(std::string_view folder,
                                                              std::string_view name) const {
    auto shelf = _assets.find(folder);
    if (shelf == _assets.end()) {
        return nullptr;
    }
    auto source = shelf->second.sources.find(name);
    return source == shelf->second.sources.end() ? nullptr : &source->second;
}

// The asset's type is erased here. FindAsset may cast it back to T because the same
// AssetTraits<T>::Folder picks both the maker and the shelf.
std::shared_ptr<void> ContentLibrary::FindAssetUntyped(std::string_view folder,
                                                       std::string_view name) {
    auto shelf = _assets.find(folder);
    auto maker = _assetMakers.find(folder);
    if (shelf == _assets.end() || maker == _assetMakers.end()) {
        return nullptr;
    }
    if (auto loaded = shelf->second.loaded.find(name); loaded != shelf->second.loaded.end()) {
        return loaded->second;
    }
    auto source = shelf->second.sources.find(name);
    if (source == shelf->second.sources.end()) {
        return nullptr;
    }
    ContentContext context(*this, source->second.fileName);
    // An asset file describes no scene object, so its own name takes that place in error messages.
    context.SetObject(source->first);
    std::shared_ptr<void> made = maker->second(source->first, Parsed(source->second), context);
    shelf->second.loaded[source->first] = made;
    return made;
}

void ContentLibrary::BuildScene(std::string_view name, Scene& scene) {
    auto found = _scenes.find(name);
    if (found == _scenes.end()) {
        throw ContentError(fmt::format("there is no scene '{}'", name));
    }
    BuildSceneFrom(found->second.fileName, Parsed(found->second), scene, Rules::Unchecked);
}

void ContentLibrary::BuildSceneFrom(const std::string& fileName, const nlohmann::json& description,
                                    Scene& scene, Rules rules) {
    ContentContext context(*this, fileName);
    if (!description.is_object()) {
        context.Fail("expected { \"objects\": [ ... ] }");
    }
    // Runs before anything is made, so a misspelt "object" fails with that key as the field
    // instead of giving an empty scene. A description of {} passes and adds nothing.
    for (auto it = description.begin(); it != description.end(); ++it) {
        if (it.key() != "objects") {
            context.SetField(it.key());
            context.Fail("unknown field");
        }
    }
    // Marks where the new objects begin, so that a failed build spares those the scene already
    // held.
    const std::size_t firstNew = scene.ObjectCount();
    try {
        ObjectBuilder builder(*this, scene, context, 0);
        if (description.contains("objects")) {
            if (!description["objects"].is_array()) {
                context.SetField("objects");
                context.Fail("expected a list of object descriptions");
            }
            for (const nlohmann::json& object : description["objects"]) {
                builder.Create(object, nullptr, "");
            }
        }
        // Fields wait until the whole list has been created, so a reference can name an object
        // further down the file.
        builder.SetFields();
        if (rules == Rules::Checked) {
            builder.CheckRules();
        }
    } catch (...) {
        RemoveObjectsFrom(_runtime, scene, firstNew);
        throw;
    }
}

GameObject& ContentLibrary::Instantiate(const Template& source, Scene& scene,
                                        const std::optional<glm::vec3>& position,
                                        const std::optional<glm::quat>& rotation) {
    return InstantiateWith(source, scene, position, rotation, Rules::Unchecked);
}

GameObject& ContentLibrary::InstantiateWith(const Template& source, Scene& scene,
                                            const std::optional<glm::vec3>& position,
                                            const std::optional<glm::quat>& rotation, Rules rules) {
    const std::size_t firstNew = scene.ObjectCount();
    // The batch opened here has to be closed on both ways out: discarded when the build throws,
    // ended once the root is placed.
    _runtime.BeginCreationBatch();
    GameObject* root = nullptr;
    try {
        ContentContext context(*this, source.FileName());
        ObjectBuilder builder(*this, scene, context, 0);
        root = &builder.Create(source.Description(), nullptr, "");
        builder.SetFields();
        if (rules == Rules::Checked) {
            builder.CheckRules();
        }
    } catch (...) {
        _runtime.DiscardCreationBatch();
        RemoveObjectsFrom(_runtime, scene, firstNew);
        throw;
    }
    // Comes after SetFields, so a given position or rotation wins over what the build set, and
    // before the batch ends. Without one, the built value stays.
    if (position) {
        root->SetPosition(*position);
    }
    if (rotation) {
        root->SetRotation(*rotation);
    }
    _runtime.EndCreationBatch();
    return *root;
}

void ContentLibrary::ValidateAll() {
    // Templates first: a rule that a template breaks is named in its own file, not in the
    // first scene that copies it.
    for (const auto& entry : _templates) {
        Scene scratch(_runtime, "validation");
        // Has to come before the build, so that the scene is already inert when the first object
        // enters it.
        scratch.MakeInert();
        // The dereference relies on the name coming from _templates: for such a name FindTemplate
        // returns a template or throws.
        InstantiateWith(*FindTemplate(entry.first), scratch, std::nullopt, std::nullopt,
                        Rules::Checked);
    }
    for (auto& [name, source] : _scenes) {
        Scene scratch(_runtime, name);
        scratch.MakeInert();
        BuildSceneFrom(source.fileName, Parsed(source), scratch, Rules::Checked);
    }
    // Reaches the assets that no template or scene above has asked for; those already loaded come
    // from the cache. The results are dropped, since only a throw matters here.
    for (const auto& [folder, shelf] : _assets) {
        for (const auto& source : shelf.sources) {
            FindAssetUntyped(folder, source.first);
        }
    }
}

}  // namespace engine
