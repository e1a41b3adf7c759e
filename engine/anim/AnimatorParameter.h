#pragma once

#include <string>

namespace engine {

// A named input of an animator controller, with the value every animator starts from
// and returns to on Rebind.
struct AnimatorParameter {
    enum class Type { Bool, Float, Int, Trigger };

    // Only the member matching the type is used; a trigger is a bool that the
    // transition it fires clears.
    struct Value {
        bool boolValue = false;
        float floatValue = 0.0f;
        int intValue = 0;
    };

    std::string name;
    Type type = Type::Bool;
    Value defaultValue;
};

// The word content files and log lines use for a parameter type.
inline const char* TypeName(AnimatorParameter::Type type) {
    switch (type) {
        case AnimatorParameter::Type::Bool:
            return "bool";
        case AnimatorParameter::Type::Float:
            return "float";
        case AnimatorParameter::Type::Int:
            return "int";
        case AnimatorParameter::Type::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace engine
