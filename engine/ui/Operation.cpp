/*
 * Matches a binding's argument against the one kind an operation accepts, then makes the call.
 * Check runs first and words the mismatch; Invoke repeats none of it and only turns an int into a
 * float where a float is wanted, so the two must agree on that one conversion.
 */
#include "engine/ui/Operation.h"

#include <fmt/format.h>

namespace engine {

namespace {
// The case numbers follow the order of the alternatives in OperationArgument, so a change to that
// order has to be made here too.
Operation::Parameter KindOf(const OperationArgument& argument) {
    switch (argument.index()) {
        case 1:
            return Operation::Parameter::Bool;
        case 2:
            return Operation::Parameter::Int;
        case 3:
            return Operation::Parameter::Float;
        case 4:
            return Operation::Parameter::Text;
        default:
            return Operation::Parameter::None;
    }
}
}  // namespace

const char* Operation::ParameterName(Parameter parameter) {
    switch (parameter) {
        case Parameter::None:
            return "no argument";
        case Parameter::Bool:
            return "true or false";
        case Parameter::Int:
            return "a whole number";
        case Parameter::Float:
            return "a number";
        case Parameter::Text:
            return "a text";
    }
    return "?";
}

std::string Operation::Check(const OperationArgument& argument) const {
    const Parameter given = KindOf(argument);
    if (given == _parameter || (given == Parameter::Int && _parameter == Parameter::Float)) {
        return {};
    }
    if (_parameter == Parameter::None) {
        return "the operation takes no argument";
    }
    return fmt::format("the operation takes {} as its argument", ParameterName(_parameter));
}

void Operation::Invoke(const OperationArgument& argument) const {
    // OperationTable's float wrapper reads the argument with std::get<float>, which throws on an
    // int, so a 3 has to become 3.0f first.
    if (_parameter == Parameter::Float && std::holds_alternative<int>(argument)) {
        _call(OperationArgument(static_cast<float>(std::get<int>(argument))));
        return;
    }
    _call(argument);
}

}  // namespace engine
