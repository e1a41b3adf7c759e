/*
 * Sets component fields through the setters registered by name and checks rules, telling the
 * context the field concerned before anything can fail.
 */
#include "engine/content/ComponentRegistry.h"

namespace engine {

void ComponentType::SetField(Component& component, const std::string& field,
                             const nlohmann::json& value, ContentContext& context) const {
    // Comes before the lookup, so an unknown field is also reported by its path, such as
    // "Spinner.speed".
    context.SetField(_name + "." + field);
    auto found = _fields.find(field);
    if (found == _fields.end()) {
        context.Fail(fmt::format("{} has no field '{}'", _name, field));
    }
    // Reached only with a valid `found`: this relies on Fail not returning.
    found->second(component, value, context);
    context.ClearField();
}

void ComponentType::CheckRules(const Component& component, ContentContext& context) const {
    for (const Rule& rule : _rules) {
        if (std::optional<Breach> breach = rule(component)) {
            context.SetField(breach->field.empty() ? "components" : _name + "." + breach->field);
            context.Fail(breach->what);
        }
    }
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    // The map is ordered, so names come out sorted.
    for (const auto& entry : _types) {
        names.push_back(entry.first);
    }
    return names;
}

}  // namespace engine
