/*
 * Create walks a description depth first, makes the object, its components and its children, and
 * records components in _made and their unread values in _pending. SetFields then reads those
 * values, and CheckRules walks _made. A template copy runs a whole nested builder, its SetFields
 * included, before the outer builder queues the overrides, so overrides are written last. _pending
 * points into the JSON, so a description given to Create must stay alive and unchanged until
 * SetFields has run.
 */
#include "engine/content/ObjectBuilder.h"

#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Deep enough for any real nesting; a template that contains itself stops here.
constexpr int MaxTemplateDepth = 16;

const char* const PlainObjectKeys[] = {"name",     "id",    "tag",        "active",  "position",
                                       "rotation", "scale", "components", "children"};
const char* const TemplateCopyKeys[] = {"template", "name",     "id",    "tag",      "active",
                                        "position", "rotation", "scale", "overrides"};

// Taking the array by reference lets N be deduced, so a key added to either list needs no count
// kept beside it. A misspelt optional key fails here instead of quietly leaving its default in
// place.
template <std::size_t N>
void CheckKeys(const nlohmann::json& description, const char* const (&allowed)[N],
               ContentContext& context) {
    for (auto it = description.begin(); it != description.end(); ++it) {
        bool known = false;
        for (const char* key : allowed) {
            known = known || it.key() == key;
        }
        if (!known) {
            context.SetField(it.key());
            context.Fail("unknown field");
        }
    }
}

// A transform beyond these makes no level one can play, and would not survive the
// navigation bake (see ContentLimits).
glm::vec3 ReadBoundedVector(const nlohmann::json& description, const char* key, glm::vec3 fallback,
                            float limit, const char* unit, ContentContext& context) {
    // The fallback is returned without a limit check; only a value from the file is measured. The
    // limit itself is allowed, on either side of zero.
    if (!description.contains(key)) {
        return fallback;
    }
    context.SetField(key);
    const glm::vec3 value = FieldReader<glm::vec3>::Read(description[key], context);
    for (int axis = 0; axis < 3; ++axis) {
        // Also refuses a value that is not a number at all.
        if (!(std::abs(value[axis]) <= limit)) {
            context.Fail(fmt::format("{} = {} is beyond the limit of ±{}{}", "xyz"[axis],
                                     value[axis], limit, unit));
        }
    }
    context.ClearField();
    return value;
}

// The field is cleared after a good read, so that a later failure on the same object is not blamed
// on this key.
template <class T>
T ReadKey(const nlohmann::json& description, const char* key, T fallback, ContentContext& context) {
    if (!description.contains(key)) {
        return fallback;
    }
    context.SetField(key);
    T value = FieldReader<T>::Read(description[key], context);
    context.ClearField();
    return value;
}
}  // namespace

ObjectBuilder::ObjectBuilder(ContentLibrary& library, Scene& scene, ContentContext& context,
                             int depth)
    : _library(library), _scene(scene), _context(context), _depth(depth) {}

GameObject& ObjectBuilder::Create(const nlohmann::json& description, GameObject* parent,
                                  const std::string& parentPath) {
    if (!description.is_object()) {
        _context.SetObject(parentPath);
        _context.Fail(
            fmt::format("expected an object description, got {}", detail::Describe(description)));
    }
    // A copy without a name of its own takes the template's name: { "template": "Enemy" } under
    // "Level" becomes "Level/Enemy". This provisional path is set first so that a bad "name" value
    // can already be reported against an object. A "template" that is not a string falls back here
    // and is refused in CreateFromTemplate.
    const std::string fallbackName =
        description.contains("template") && description["template"].is_string()
            ? description["template"].get<std::string>()
            : "GameObject";
    _context.SetObject(parentPath.empty() ? fallbackName : parentPath + "/" + fallbackName);
    const std::string name = ReadKey<std::string>(description, "name", fallbackName, _context);
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    _context.SetObject(path);

    GameObject* object = nullptr;
    if (description.contains("template")) {
        CheckKeys(description, TemplateCopyKeys, _context);
        object = &CreateFromTemplate(description, path);
        // The nested builder named the root from the template's own description, so the name
        // chosen for this copy has to be set afterwards.
        object->SetName(name);
    } else {
        CheckKeys(description, PlainObjectKeys, _context);
        object = &_scene.CreateObject(name);
    }
    _context.SetObject(path);
    _context.AddObject(ReadKey<std::string>(description, "id", "", _context), name, *object);
    if (parent != nullptr) {
        object->SetParent(parent, false);
    }
    // The object's current tag and active state serve as fallbacks, so a template copy that leaves
    // these keys out keeps what the template gave it.
    object->SetTag(ReadKey<std::string>(description, "tag", object->Tag(), _context));
    // Inactive before any component is attached, so that none of them wakes.
    object->SetActive(ReadKey<bool>(description, "active", object->ActiveSelf(), _context));
    ApplyTransform(*object, description);

    // A copy already has the components and children of its template, and TemplateCopyKeys refuses
    // both keys on it.
    if (!description.contains("template")) {
        if (description.contains("components")) {
            AddComponents(*object, description["components"], path);
        }
        if (description.contains("children")) {
            const nlohmann::json& children = description["children"];
            if (!children.is_array()) {
                _context.SetField("children");
                _context.Fail("expected a list of object descriptions");
            }
            for (const nlohmann::json& child : children) {
                // The child gets this object's path as its prefix, so nested failures read like
                // "Level/Enemy/Gun".
                Create(child, object, path);
            }
        }
    }
    return *object;
}

GameObject& ObjectBuilder::CreateFromTemplate(const nlohmann::json& description,
                                              const std::string& path) {
    _context.SetField("template");
    if (!description["template"].is_string()) {
        _context.Fail(fmt::format("expected a template name, got {}",
                                  detail::Describe(description["template"])));
    }
    // Each nested builder is one level deeper, so a template that contains itself would otherwise
    // recurse without end. A builder at depth 15 may still copy a template; the one it starts, at
    // depth 16, may not.
    if (_depth >= MaxTemplateDepth) {
        _context.Fail("templates nest too deep (does a template contain a copy of itself?)");
    }
    // This shared pointer keeps the template's JSON alive while the nested builder's pending
    // entries point into it, which is why builder.SetFields() must run before this method returns.
    TemplateRef source = _context.ResolveTemplate(description["template"].get<std::string>());
    _context.ClearField();

    // The template's own references resolve inside the copy.
    ContentContext inner(_library, source->FileName());
    ObjectBuilder builder(_library, _scene, inner, _depth + 1);
    // The root is made without a parent and with an empty path; Create attaches it to its parent
    // once it is back. Paths in the nested context therefore start at the template's root.
    GameObject& root = builder.Create(source->Description(), nullptr, "");
    builder.SetFields();
    // Taking over the nested list lets CheckRules of the outermost builder see these components
    // after all overrides are in. It also lets a template whose root is itself a copy have that
    // root's components overridden from further out.
    for (const Made& made : builder.MadeComponents()) {
        _made.push_back(made);
    }
    if (description.contains("overrides")) {
        QueueOverrides(root, builder.MadeComponents(), description["overrides"], path);
    }
    return root;
}

void ObjectBuilder::ApplyTransform(GameObject& object, const nlohmann::json& description) {
    object.SetLocalPosition(ReadBoundedVector(description, "position", object.LocalPosition(),
                                              ContentLimits::MaxCoordinate, " m", _context));
    // Without the key the current rotation stays, which for a copy is the template's; the zero
    // fallback below is therefore not reached.
    if (description.contains("rotation")) {
        const glm::vec3 degrees =
            ReadKey<glm::vec3>(description, "rotation", glm::vec3(0.0f), _context);
        const glm::vec3 radians = glm::radians(degrees);
        // The rightmost factor acts first: roll about Z, then pitch about X, then yaw about Y.
        // With [0, 90, 0] only the yaw counts, and it turns +Z to +X. Reordering the factors would
        // change every rotation that uses more than one axis.
        object.SetLocalRotation(glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) *
                                glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
                                glm::angleAxis(radians.z, glm::vec3(0, 0, 1)));
    }
    object.SetLocalScale(ReadBoundedVector(description, "scale", object.LocalScale(),
                                           ContentLimits::MaxScale, "", _context));
}

void ObjectBuilder::AddComponents(GameObject& object, const nlohmann::json& components,
                                  const std::string& path) {
    _context.SetField("components");
    if (!components.is_array()) {
        _context.Fail("expected a list of components");
    }
    for (const nlohmann::json& entry : components) {
        _context.SetField("components");
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            _context.Fail(fmt::format("expected a component {{\"type\": \"Name\", ...}}, got {}",
                                      detail::Describe(entry)));
        }
        const std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = _library.Registry().Find(typeName);
        if (type == nullptr) {
            _context.Fail(fmt::format("unknown component type '{}'", typeName));
        }
        // Every field name is checked now; values once all objects exist.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            // "type" picks the component and is not one of its fields, so it is exempt here and
            // skipped again in SetFields.
            if (it.key() != "type" && !type->HasField(it.key())) {
                _context.SetField(typeName + "." + it.key());
                _context.Fail(fmt::format("{} has no field '{}'", typeName, it.key()));
            }
        }
        Component& component = object.AttachComponent(type->Create());
        _made.push_back(Made{&object, &component, type});
        // The entry is kept by address, not copied, since its values may refer to objects that
        // Create has yet to make.
        _pending.push_back(PendingFields{path, &component, type, &entry});
    }
    _context.ClearField();
}

void ObjectBuilder::QueueOverrides(GameObject& root, const std::vector<Made>& made,
                                   const nlohmann::json& overrides, const std::string& path) {
    _context.SetField("overrides");
    if (!overrides.is_object()) {
        _context.Fail("expected { \"ComponentType\": { field: value } }");
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        _context.SetField("overrides." + it.key());
        const Made* target = nullptr;
        for (const Made& candidate : made) {
            // Only components on the root itself can be overridden; those on its children are
            // passed over. If the root has two of the same type, the first one made takes the
            // override.
            if (candidate.object == &root && candidate.type->Name() == it.key()) {
                target = &candidate;
                break;
            }
        }
        if (target == nullptr) {
            _context.Fail(
                fmt::format("the template's root object has no component '{}'", it.key()));
        }
        if (!it.value().is_object()) {
            _context.Fail("expected { field: value }");
        }
        _pending.push_back(PendingFields{path, target->component, target->type, &it.value()});
    }
    _context.ClearField();
}

void ObjectBuilder::SetFields() {
    for (const PendingFields& pending : _pending) {
        _context.SetObject(pending.objectPath);
        for (auto it = pending.fields->begin(); it != pending.fields->end(); ++it) {
            if (it.key() != "type") {
                pending.type->SetField(*pending.component, it.key(), it.value(), _context);
            }
        }
    }
    // Emptying the list makes a second call do nothing, and drops the pointers into the JSON once
    // they are used up.
    _pending.clear();
}

void ObjectBuilder::CheckRules() const {
    // This covers components taken over from template copies, which is why it belongs after
    // SetFields: a rule then judges the final values, overrides included.
    for (const Made& made : _made) {
        // A template's components too, named by where the copy sits in this file.
        _context.SetObject(ObjectPath(*made.object));
        made.type->CheckRules(*made.component, _context);
    }
    _context.ClearField();
}

}  // namespace engine
