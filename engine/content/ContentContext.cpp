/*
 * Looks up what one content file refers to and reports failures with their place in that file.
 * AddObject fills the id and name tables, so an object has to be added before ResolveObject can
 * find it, while templates come from the shared library. The strings set through SetObject and
 * SetField only shape the message that Fail throws.
 */
#include "engine/content/ContentContext.h"

#include <fmt/format.h>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"

namespace engine {

void ContentContext::AddObject(const std::string& id, const std::string& name, GameObject& object) {
    if (!id.empty()) {
        if (_byId.count(id) != 0) {
            Fail(fmt::format("id '{}' is used twice", id));
        }
        _byId[id] = &object;
    }
    // A repeated name overwrites the pointer without complaint. The count lets ResolveObject
    // refuse that name, and only when something refers to it.
    _byName[name] = &object;
    ++_nameCount[name];
}

GameObject& ContentContext::ResolveObject(const nlohmann::json& reference) {
    if (!reference.is_object() || reference.size() != 1 || !reference.contains("object") ||
        !reference["object"].is_string()) {
        Fail(fmt::format("expected an object reference {{\"object\": \"id\"}}, got {}",
                         reference.dump()));
    }
    const std::string key = reference["object"].get<std::string>();
    // Ids win: a key that is one object's id and another object's name gives the first.
    if (auto found = _byId.find(key); found != _byId.end()) {
        return *found->second;
    }
    if (auto count = _nameCount.find(key); count != _nameCount.end()) {
        if (count->second > 1) {
            Fail(fmt::format(
                "reference '{}' is ambiguous: several objects have that name; give one an id",
                key));
        }
        return *_byName.at(key);
    }
    Fail(fmt::format("reference to '{}', but this file has no object with that id or name", key));
}

std::shared_ptr<const Template> ContentContext::ResolveTemplate(const std::string& name) {
    if (!_library.HasTemplate(name)) {
        Fail(fmt::format("there is no template '{}'", name));
    }
    return _library.FindTemplate(name);
}

// Gives, for example, "scenes/A.json: object 'Door': field 'target': " and then `what`; an empty
// object or field is left out.
void ContentContext::Fail(std::string_view what) const {
    std::string message = _fileName;
    if (!_objectPath.empty()) {
        message += fmt::format(": object '{}'", _objectPath);
    }
    if (!_field.empty()) {
        message += fmt::format(": field '{}'", _field);
    }
    message += fmt::format(": {}", what);
    throw ContentError(message);
}

}  // namespace engine
