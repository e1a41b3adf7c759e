#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/ContentContext.h"
#include "engine/content/FieldReader.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

// One component type as content files know it: how to make one, and its fields.
class ComponentType {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using FieldSetter = std::function<void(Component&, const nlohmann::json&, ContentContext&)>;

    ComponentType(std::string name, Factory factory)
        : _name(std::move(name)), _factory(std::move(factory)) {}

    const std::string& Name() const { return _name; }
    std::unique_ptr<Component> Create() const { return _factory(); }

    void AddField(std::string name, FieldSetter setter) {
        _fields[std::move(name)] = std::move(setter);
    }
    bool HasField(std::string_view name) const { return _fields.find(name) != _fields.end(); }
    // Sets one field from its file value; fails through the context on an unknown field
    // or a value of the wrong type.
    void SetField(Component& component, const std::string& field, const nlohmann::json& value,
                  ContentContext& context) const;
    const std::map<std::string, FieldSetter, std::less<>>& Fields() const { return _fields; }

    // A rule the component relies on once it runs, which no one field can check as it is
    // read: another component the object must have, a reference that must be set. A run
    // that meets a broken one logs it and goes on without; the validator refuses it.
    struct Breach {
        // The field at fault, or empty when the object lacks a component.
        std::string field;
        std::string what;
    };
    using Rule = std::function<std::optional<Breach>(const Component&)>;
    void AddRule(Rule rule) { _rules.push_back(std::move(rule)); }
    // Fails through the context, at the field at fault, on the first rule broken.
    void CheckRules(const Component& component, ContentContext& context) const;

private:
    std::string _name;
    Factory _factory;
    std::map<std::string, FieldSetter, std::less<>> _fields;
    std::vector<Rule> _rules;
};

// Declares the fields of component type C:
//   registry.Register<Spinner>("Spinner").Field("speed", &Spinner::speed);
template <class C>
class ComponentTypeBuilder {
public:
    using Breach = ComponentType::Breach;

    explicit ComponentTypeBuilder(ComponentType& type) : _type(type) {}

    // Any member of C or of a base of C, of a type FieldReader knows.
    template <class F, class Owner>
    ComponentTypeBuilder& Field(std::string name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>,
                      "the field must belong to the component or a base of it");
        _type.AddField(std::move(name), [member](Component& component, const nlohmann::json& value,
                                                 ContentContext& context) {
            static_cast<C&>(component).*member = FieldReader<F>::Read(value, context);
        });
        return *this;
    }

    // An enumeration written as one of the given words.
    template <class E, class Owner>
    ComponentTypeBuilder& Enum(std::string name, E Owner::*member,
                               std::vector<std::pair<std::string, E>> words) {
        static_assert(std::is_enum_v<E>);
        _type.AddField(std::move(name), [member, words = std::move(words)](
                                            Component& component, const nlohmann::json& value,
                                            ContentContext& context) {
            if (value.is_string()) {
                for (const auto& [word, enumerator] : words) {
                    if (word == value.get<std::string>()) {
                        static_cast<C&>(component).*member = enumerator;
                        return;
                    }
                }
            }
            std::string allowed;
            for (const auto& entry : words) {
                allowed += (allowed.empty() ? "" : ", ") + entry.first;
            }
            context.Fail(
                fmt::format("expected one of {}, got {}", allowed, detail::Describe(value)));
        });
        return *this;
    }

    // The object must also have an R, named `requiredName` in files; `why` says what the
    // component does with it.
    template <class R>
    ComponentTypeBuilder& Requires(std::string requiredName, std::string why) {
        return Rule([requiredName = std::move(requiredName), why = std::move(why),
                     typeName = _type.Name()](const C& component) -> std::optional<Breach> {
            if (component.GetGameObject().template GetComponent<R>() != nullptr) {
                return std::nullopt;
            }
            return Breach{"", fmt::format("{} needs a {} on the same object: {}", typeName,
                                          requiredName, why)};
        });
    }

    // The reference `name` (a template, an object or a component) must be set.
    template <class F, class Owner>
    ComponentTypeBuilder& Needs(std::string name, F Owner::*member, std::string why) {
        static_assert(std::is_base_of_v<Owner, C>,
                      "the field must belong to the component or a base of it");
        return Rule([name = std::move(name), member,
                     why = std::move(why)](const C& component) -> std::optional<Breach> {
            if (component.*member) {
                return std::nullopt;
            }
            return Breach{name, "must be set: " + why};
        });
    }

    // Any other rule, on the component as its fields left it.
    ComponentTypeBuilder& Rule(std::function<std::optional<Breach>(const C&)> rule) {
        _type.AddRule([rule = std::move(rule)](const Component& component) {
            return rule(static_cast<const C&>(component));
        });
        return *this;
    }

    // Takes over every field already declared for the base type B.
    ComponentTypeBuilder& Inherits(const ComponentType& base) {
        for (const auto& [name, setter] : base.Fields()) {
            _type.AddField(name, setter);
        }
        return *this;
    }

private:
    ComponentType& _type;
};

// Every component type that scene and template files may name.
class ComponentRegistry {
public:
    template <class C>
    ComponentTypeBuilder<C> Register(std::string name) {
        static_assert(std::is_base_of_v<Component, C>);
        auto type = std::make_unique<ComponentType>(name, [] { return std::make_unique<C>(); });
        ComponentType& added = *type;
        _types[std::move(name)] = std::move(type);
        return ComponentTypeBuilder<C>(added);
    }

    const ComponentType* Find(std::string_view name) const {
        auto found = _types.find(name);
        return found == _types.end() ? nullptr : found->second.get();
    }
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> _types;
};

}  // namespace engine
