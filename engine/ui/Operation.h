#pragma once

#include <functional>
#include <string>
#include <variant>

namespace engine {

// What a binding in a scene file passes to an operation: nothing, or one value.
using OperationArgument = std::variant<std::monostate, bool, int, float, std::string>;

// One operation that content may bind to (a button's click): a call with at most one
// parameter, of a kind a file can write.
class Operation {
public:
    enum class Parameter { None, Bool, Int, Float, Text };

    Operation(Parameter parameter, std::function<void(const OperationArgument&)> call)
        : _parameter(parameter), _call(std::move(call)) {}

    Parameter GetParameter() const { return _parameter; }
    // Why the argument does not suit this operation; empty when it does. A whole number
    // suits a float parameter.
    std::string Check(const OperationArgument& argument) const;
    // Call with an argument that passed Check.
    void Invoke(const OperationArgument& argument) const;

    static const char* ParameterName(Parameter parameter);

private:
    Parameter _parameter;
    std::function<void(const OperationArgument&)> _call;
};

}  // namespace engine
