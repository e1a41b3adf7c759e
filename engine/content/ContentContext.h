#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class ContentLibrary;
class GameObject;
class Template;

// What a field reader may look up while one file is being turned into objects, and
// where it is, so that every error names the file, the object and the field.
class ContentContext {
public:
    ContentContext(ContentLibrary& library, std::string fileName)
        : _library(library), _fileName(std::move(fileName)) {}

    const std::string& FileName() const { return _fileName; }
    void SetObject(std::string objectPath) { _objectPath = std::move(objectPath); }
    void SetField(std::string field) { _field = std::move(field); }
    void ClearField() { _field.clear(); }

    // Objects of this file, by id or (when no id matches) by a name that is unique.
    void AddObject(const std::string& id, const std::string& name, GameObject& object);
    GameObject& ResolveObject(const nlohmann::json& reference);
    std::shared_ptr<const Template> ResolveTemplate(const std::string& name);
    // An asset of a registered kind; fails when there is no such file.
    template <class T>
    std::shared_ptr<T> ResolveAsset(const std::string& name);

    // Throws a ContentError located at the current object and field.
    [[noreturn]] void Fail(std::string_view what) const;

private:
    ContentLibrary& _library;
    std::string _fileName;
    std::string _objectPath;
    std::string _field;
    std::map<std::string, GameObject*> _byId;
    std::map<std::string, GameObject*> _byName;
    std::map<std::string, int> _nameCount;
};

}  // namespace engine

#include "engine/content/ContentLibrary.h"

namespace engine {

template <class T>
std::shared_ptr<T> ContentContext::ResolveAsset(const std::string& name) {
    std::shared_ptr<T> asset = _library.FindAsset<T>(name);
    if (asset == nullptr) {
        Fail(std::string("there is no ") + AssetTraits<T>::Kind + " '" + name + "'");
    }
    return asset;
}

}  // namespace engine
