#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorParameter.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"

namespace engine {

// The description of a state machine shared by every animator that plays it: its
// parameters, states, default state and transitions. Read from content/animators/
// (see AnimatorControllerAsset.h) or built in code. It never changes while animators
// use it, so one copy serves every character.
//
// Building methods throw std::invalid_argument on a name that is unknown or taken, so a
// controller that exists is always consistent. Declare parameters and states first,
// then transitions.
class AnimatorController {
public:
    static constexpr int None = -1;

    explicit AnimatorController(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    void AddParameter(AnimatorParameter parameter);
    void AddBool(std::string name, bool defaultValue = false);
    void AddFloat(std::string name, float defaultValue = 0.0f);
    void AddInt(std::string name, int defaultValue = 0);
    void AddTrigger(std::string name);
    // The first state added is the default until SetDefaultState names another.
    void AddState(AnimatorState state);
    void SetDefaultState(std::string_view name);
    // Any-state transitions are checked before those of the current state; within each
    // group, in the order they were added.
    void AddTransition(AnimatorTransition transition);
    // Why the condition cannot be tested on this controller's parameters (unknown
    // parameter, a test that does not suit its type), or empty when it can.
    std::string ConditionProblem(const AnimatorCondition& condition) const;

    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
    int ParameterIndex(std::string_view name) const;
    int StateIndex(std::string_view name) const;
    // None only while the controller has no state.
    int DefaultState() const { return _defaultState; }

    // The transition to take from `state` with these parameter values (one per
    // parameter, in order) at this normalised time, or None.
    int ChooseTransition(int state, float normalizedTime,
                         const std::vector<AnimatorParameter::Value>& values) const;
    int TransitionTarget(int transition) const { return _routes[transition].to; }
    // Parameter indices of the triggers the transition tests, which firing it clears.
    const std::vector<int>& TransitionTriggers(int transition) const {
        return _routes[transition].triggers;
    }

private:
    // A transition with its names looked up once.
    struct Route {
        int from = None;
        int to = None;
        std::vector<int> except;
        std::vector<int> conditionParameters;
        std::vector<int> triggers;
    };

    bool CanTake(int transition, int state, float normalizedTime,
                 const std::vector<AnimatorParameter::Value>& values) const;
    int RequireState(std::string_view name, const char* role) const;

    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::vector<Route> _routes;
    int _defaultState = None;
};

}  // namespace engine
