#include "engine/content/ComponentRegistry.h"

namespace engine {

void ComponentType::SetField(Component& component, const std::string& field,
                             const nlohmann::json& value, ContentContext& context) const {
    context.SetField(_name + "." + field);
    auto found = _fields.find(field);
    if (found == _fields.end()) {
        context.Fail(fmt::format("{} has no field '{}'", _name, field));
    }
    found->second(component, value, context);
    context.ClearField();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : _types) {
        names.push_back(entry.first);
    }
    return names;
}

}  // namespace engine
