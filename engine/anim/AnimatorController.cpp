/*
 * Building methods validate their input and turn names into vector positions; playing then works
 * on those indices alone. States, parameters and transitions are only appended, so an index stays
 * valid once given out. _transitions and _routes run in parallel: entry i of one describes the
 * same transition as entry i of the other. ChooseTransition reads both through CanTake and changes
 * nothing, leaving clocks and trigger clearing to its caller.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {

namespace {
// Expects a condition that Misfit accepted for this type: on a bool, for instance, a test other
// than IsTrue is treated as IsFalse.
bool Holds(const AnimatorCondition& condition, AnimatorParameter::Type type,
           const AnimatorParameter::Value& value) {
    using Test = AnimatorCondition::Test;
    switch (type) {
        case AnimatorParameter::Type::Bool:
        case AnimatorParameter::Type::Trigger:
            // IsFalse on a false value compares false with false and so holds.
            return (condition.test == Test::IsTrue) == value.boolValue;
        case AnimatorParameter::Type::Float:
        case AnimatorParameter::Type::Int: {
            // Ints are compared as floats, which are exact up to 16777216; 16777217 would compare
            // equal to it.
            const float number = type == AnimatorParameter::Type::Float
                                     ? value.floatValue
                                     : static_cast<float>(value.intValue);
            if (condition.test == Test::Greater) {
                return number > condition.threshold;
            }
            if (condition.test == Test::Less) {
                return number < condition.threshold;
            }
            // Equality has no tolerance: a float parameter at 0.999 does not equal a threshold of
            // 1.
            return number == condition.threshold;
        }
    }
    return false;
}

// Why the test cannot be made on a parameter of this type, or empty when it can.
std::string Misfit(const AnimatorCondition& condition, AnimatorParameter::Type type) {
    using Test = AnimatorCondition::Test;
    const bool onOff = condition.test == Test::IsTrue || condition.test == Test::IsFalse;
    switch (type) {
        case AnimatorParameter::Type::Bool:
            return onOff ? ""
                         : fmt::format("test it as \"{0}\" or \"not {0}\"", condition.parameter);
        case AnimatorParameter::Type::Trigger:
            // Since only IsTrue is accepted, each trigger that a taken transition tests was set
            // when it was chosen.
            return condition.test == Test::IsTrue
                       ? ""
                       : fmt::format("test it as \"{}\" (is set)", condition.parameter);
        case AnimatorParameter::Type::Float:
            return onOff ? "compare it with >, < or ==" : "";
        case AnimatorParameter::Type::Int:
            if (onOff) {
                return "compare it with >, < or ==";
            }
            // A threshold of 2.5 truncates to 2 and is refused, as no int could equal it, while 3
            // passes. NaN is refused too because it differs from itself.
            return std::trunc(condition.threshold) == condition.threshold
                       ? ""
                       : "compare it with a whole number";
    }
    return "unknown parameter type";
}
}  // namespace

// The position in _parameters becomes the parameter's index, and playback keeps its values in the
// same order. Names are unique across types, so a bool and a float cannot share one.
void AnimatorController::AddParameter(AnimatorParameter parameter) {
    if (parameter.name.empty()) {
        throw std::invalid_argument("a parameter needs a name");
    }
    if (ParameterIndex(parameter.name) != None) {
        throw std::invalid_argument(
            fmt::format("parameter '{}' is declared twice", parameter.name));
    }
    _parameters.push_back(std::move(parameter));
}

void AnimatorController::AddBool(std::string name, bool defaultValue) {
    AnimatorParameter::Value value;
    value.boolValue = defaultValue;
    AddParameter({std::move(name), AnimatorParameter::Type::Bool, value});
}

void AnimatorController::AddFloat(std::string name, float defaultValue) {
    AnimatorParameter::Value value;
    value.floatValue = defaultValue;
    AddParameter({std::move(name), AnimatorParameter::Type::Float, value});
}

void AnimatorController::AddInt(std::string name, int defaultValue) {
    AnimatorParameter::Value value;
    value.intValue = defaultValue;
    AddParameter({std::move(name), AnimatorParameter::Type::Int, value});
}

void AnimatorController::AddTrigger(std::string name) {
    AddParameter({std::move(name), AnimatorParameter::Type::Trigger, {}});
}

void AnimatorController::AddState(AnimatorState state) {
    // The AnyState word is reserved because AddTransition could not tell a state of that name from
    // the wildcard.
    if (state.name.empty() || state.name == AnimatorTransition::AnyState) {
        throw std::invalid_argument(fmt::format("'{}' cannot name a state", state.name));
    }
    if (StateIndex(state.name) != None) {
        throw std::invalid_argument(fmt::format("state '{}' is declared twice", state.name));
    }
    // Playback divides by the length, so zero must be kept out. The isfinite test is needed for
    // NaN, which would pass the comparison.
    if (!std::isfinite(state.length) || state.length <= 0.0f) {
        throw std::invalid_argument(
            fmt::format("state '{}' needs a length of more than 0 seconds", state.name));
    }
    // Speed 0 is allowed: the state's normalised time then stays at 0, so an exit time above 0 is
    // not reached there.
    if (!std::isfinite(state.speed) || state.speed < 0.0f) {
        throw std::invalid_argument(
            fmt::format("state '{}' needs a speed of 0 or more", state.name));
    }
    _states.push_back(std::move(state));
    if (_defaultState == None) {
        _defaultState = 0;
    }
}

void AnimatorController::SetDefaultState(std::string_view name) {
    // RequireState throws before the assignment, so an unknown name leaves the default as it was.
    _defaultState = RequireState(name, "default");
}

// Resolves the names into a local Route and stores nothing until all checks have passed, so a
// refused transition leaves the controller unchanged. The states and parameters it names must
// already have been added.
void AnimatorController::AddTransition(AnimatorTransition transition) {
    Route route;
    const bool fromAny = transition.from == AnimatorTransition::AnyState;
    // None marks a route from any state. It cannot also mean a missing state, because RequireState
    // throws for that.
    route.from = fromAny ? None : RequireState(transition.from, "from");
    route.to = RequireState(transition.to, "to");
    if (!fromAny && (!transition.except.empty() || transition.toSelf)) {
        throw std::invalid_argument("except and toSelf only apply to transitions from any state");
    }
    for (const std::string& name : transition.except) {
        route.except.push_back(RequireState(name, "except"));
    }
    if (transition.conditions.empty() && !transition.exitTime) {
        // It would fire on every evaluation.
        throw std::invalid_argument("a transition needs a condition or an exit time");
    }
    // The exit time counts clip lengths, not seconds. With 0 and no condition, the transition is
    // taken on the first evaluation in its source state.
    if (transition.exitTime &&
        (!std::isfinite(*transition.exitTime) || *transition.exitTime < 0.0f)) {
        throw std::invalid_argument("the exit time must be 0 or more");
    }
    if (!std::isfinite(transition.duration) || transition.duration < 0.0f) {
        throw std::invalid_argument("the duration must be 0 or more seconds");
    }
    for (const AnimatorCondition& condition : transition.conditions) {
        // Must come before the lookup below, which uses the index without testing it for None.
        if (std::string problem = ConditionProblem(condition); !problem.empty()) {
            throw std::invalid_argument(problem);
        }
        const int parameter = ParameterIndex(condition.parameter);
        // One index is added per condition, in the same order, because CanTake pairs the two lists
        // by position.
        route.conditionParameters.push_back(parameter);
        if (_parameters[parameter].type == AnimatorParameter::Type::Trigger) {
            route.triggers.push_back(parameter);
        }
    }
    // Both lists must grow together, since one index is used for both.
    _transitions.push_back(std::move(transition));
    _routes.push_back(std::move(route));
}

// Returns the reason as text instead of throwing, so a caller can add its own context. Testing a
// float named "speed" with IsTrue gives "'speed' is a float: compare it with >, < or ==".
std::string AnimatorController::ConditionProblem(const AnimatorCondition& condition) const {
    const int parameter = ParameterIndex(condition.parameter);
    if (parameter == None) {
        return fmt::format("there is no parameter '{}'", condition.parameter);
    }
    if (std::string misfit = Misfit(condition, _parameters[parameter].type); !misfit.empty()) {
        return fmt::format("'{}' is a {}: {}", condition.parameter,
                           TypeName(_parameters[parameter].type), misfit);
    }
    return "";
}

// Exact, case-sensitive linear search; AddParameter refuses duplicates, so the first match is the
// only one.
int AnimatorController::ParameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return None;
}

int AnimatorController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return None;
}

int AnimatorController::ChooseTransition(
    int state, float normalizedTime, const std::vector<AnimatorParameter::Value>& values) const {
    // The order true, false gives any-state routes priority over insertion order. If route 0 goes
    // from the current state, route 1 goes from any state and both can be taken, the result is 1.
    for (const bool anyStatePass : {true, false}) {
        for (std::size_t i = 0; i < _routes.size(); ++i) {
            const bool fromAny = _routes[i].from == None;
            if (fromAny == anyStatePass &&
                CanTake(static_cast<int>(i), state, normalizedTime, values)) {
                return static_cast<int>(i);
            }
        }
    }
    return None;
}

// Checks the source state first, then the exit time, then the conditions, all of which must hold.
// Triggers are only read here, so a rejected transition does not use them up.
bool AnimatorController::CanTake(int transition, int state, float normalizedTime,
                                 const std::vector<AnimatorParameter::Value>& values) const {
    const Route& route = _routes[transition];
    const AnimatorTransition& description = _transitions[transition];
    if (route.from == None) {
        // Without this, an any-state transition on a bool that stays true would restart its target
        // at each evaluation.
        if (route.to == state && !description.toSelf) {
            return false;
        }
        for (int excluded : route.except) {
            if (excluded == state) {
                return false;
            }
        }
    } else if (route.from != state) {
        return false;
    }
    // Normalised time does not wrap for loops, so an exit time once reached stays reached until
    // the state is left. At speed 1, an exit time of 0.9 on a 2-second clip is reached after 1.8
    // seconds.
    if (description.exitTime && normalizedTime < *description.exitTime) {
        return false;
    }
    // With no conditions the loop rejects nothing, and the exit time alone decides.
    for (std::size_t i = 0; i < description.conditions.size(); ++i) {
        const int parameter = route.conditionParameters[i];
        if (!Holds(description.conditions[i], _parameters[parameter].type, values[parameter])) {
            return false;
        }
    }
    return true;
}

// The role ("from", "to", "except" or "default") opens the message, so the error tells which name
// was wrong.
int AnimatorController::RequireState(std::string_view name, const char* role) const {
    const int index = StateIndex(name);
    if (index == None) {
        throw std::invalid_argument(fmt::format("{}: there is no state '{}'", role, name));
    }
    return index;
}

}  // namespace engine
