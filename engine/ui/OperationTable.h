/*
 * Turns component methods of five signatures into operations kept under a name. The Add overloads
 * pick the parameter kind from the method's signature and wrap it in a lambda that unpacks the
 * matching alternative; Insert ties that to a component handle and stores it. Those lambdas throw
 * std::bad_variant_access on another alternative, so an argument goes through Operation::Check and
 * Invoke first.
 */
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Operation.h"

namespace engine {

// The named operations one component offers to content bindings:
//   operations.Add("OpenMainPanel", *this, &MainMenu::OpenMainPanel);
// An entry holds a handle to its component, so calling it after the component is
// gone does nothing. The owner may be of a type derived from the method's class.
class OperationTable {
public:
    // type_identity_t keeps `owner` out of template deduction, so C comes from the method pointer
    // alone and a derived owner simply converts to C&.
    template <class C>
    void Add(std::string name, std::type_identity_t<C>& owner, void (C::*method)()) {
        Insert(std::move(name), Operation::Parameter::None, owner,
               [method](C& self, const OperationArgument&) { (self.*method)(); });
    }
    template <class C>
    void Add(std::string name, std::type_identity_t<C>& owner, void (C::*method)(bool)) {
        Insert(
            std::move(name), Operation::Parameter::Bool, owner,
            [method](C& self, const OperationArgument& a) { (self.*method)(std::get<bool>(a)); });
    }
    template <class C>
    void Add(std::string name, std::type_identity_t<C>& owner, void (C::*method)(int)) {
        Insert(std::move(name), Operation::Parameter::Int, owner,
               [method](C& self, const OperationArgument& a) { (self.*method)(std::get<int>(a)); });
    }
    template <class C>
    void Add(std::string name, std::type_identity_t<C>& owner, void (C::*method)(float)) {
        Insert(
            std::move(name), Operation::Parameter::Float, owner,
            [method](C& self, const OperationArgument& a) { (self.*method)(std::get<float>(a)); });
    }
    template <class C>
    void Add(std::string name, std::type_identity_t<C>& owner,
             void (C::*method)(const std::string&)) {
        Insert(std::move(name), Operation::Parameter::Text, owner,
               [method](C& self, const OperationArgument& a) {
                   (self.*method)(std::get<std::string>(a));
               });
    }

    const Operation* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    template <class C, class Call>
    void Insert(std::string name, Operation::Parameter parameter, C& owner, Call call) {
        static_assert(std::is_base_of_v<Component, C>, "operations belong to components");
        // The lambda below captures this handle by value and not `owner`, which may be destroyed
        // while the entry remains.
        Handle<C> handle(owner);
        // A name holds one operation: adding it again replaces the first, even when the parameter
        // kinds differ.
        _operations.insert_or_assign(
            std::move(name), Operation(parameter, [handle, call](const OperationArgument& a) {
                if (C* self = handle.Get()) {
                    call(*self, a);
                }
            }));
    }

    // std::less<> lets Find search with a string_view without building a std::string.
    std::map<std::string, Operation, std::less<>> _operations;
};

}  // namespace engine
