/*
 * Builds an animator controller from JSON in a fixed order: parameters, states, default state,
 * transitions. The order matters because conditions are checked against the parameters, and state
 * names against the states, that the controller already holds. The context's field path is moved
 * along before values are read, so a failure points at a spot such as "transitions[2].when[0]".
 * The code relies on Fail not returning: values are used right after a failed check would have
 * reported them.
 */
#include "engine/content/assets/AnimatorControllerAsset.h"

#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include "engine/content/ContentContext.h"
#include "engine/content/FieldReader.h"
#include "engine/core/DecimalText.h"

namespace engine {

namespace {
using Json = nlohmann::json;

// The controller's own checks, reported at the field being read.
template <class Build>
void Checked(ContentContext& context, Build&& build) {
    // Only std::invalid_argument becomes a content failure; other exceptions pass through. The
    // callable runs at once, so callers may capture locals by reference.
    try {
        build();
    } catch (const std::invalid_argument& error) {
        context.Fail(error.what());
    }
}

// The prefix is joined as it stands, so callers supply the dot: "states.Run." and "lenght" give
// "states.Run.lenght". The context's field changes only on failure.
void OnlyKeys(const Json& object, std::initializer_list<std::string_view> allowed,
              const std::string& prefix, ContentContext& context) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::string_view key : allowed) {
            known = known || key == it.key();
        }
        if (!known) {
            context.SetField(prefix + it.key());
            context.Fail("unknown field");
        }
    }
}

AnimatorParameter::Type ReadParameterType(const Json& value, ContentContext& context) {
    const std::string word = FieldReader<std::string>::Read(value, context);
    // Comparing with TypeName keeps one spelling for each type. A new type has to be added to this
    // list and to the message below.
    for (AnimatorParameter::Type type :
         {AnimatorParameter::Type::Bool, AnimatorParameter::Type::Float,
          AnimatorParameter::Type::Int, AnimatorParameter::Type::Trigger}) {
        if (word == TypeName(type)) {
            return type;
        }
    }
    context.Fail(
        fmt::format("expected bool, float, int or trigger, got {}", detail::Describe(value)));
}

// "isRunning": "bool" or "speed": { "type": "float", "default": 1 }.
AnimatorParameter ReadParameter(const std::string& name, const Json& value,
                                ContentContext& context) {
    const std::string field = "parameters." + name;
    context.SetField(field);
    AnimatorParameter parameter;
    parameter.name = name;
    if (value.is_string()) {
        parameter.type = ReadParameterType(value, context);
        // The short form carries no default, so defaultValue stays as AnimatorParameter
        // initialises it.
        return parameter;
    }
    if (!value.is_object() || !value.contains("type")) {
        context.Fail(
            fmt::format("expected a type word or {{\"type\": ..., \"default\": ...}}, got {}",
                        detail::Describe(value)));
    }
    OnlyKeys(value, {"type", "default"}, field + ".", context);
    context.SetField(field + ".type");
    parameter.type = ReadParameterType(value["type"], context);
    if (value.contains("default")) {
        context.SetField(field + ".default");
        const Json& initial = value["default"];
        // The type must be known before the default is read, as it decides both how the JSON is
        // read and which member is written. { "type": "float", "default": 1 } stores 1 in
        // floatValue; a trigger shares boolValue with bool.
        switch (parameter.type) {
            case AnimatorParameter::Type::Bool:
            case AnimatorParameter::Type::Trigger:
                parameter.defaultValue.boolValue = FieldReader<bool>::Read(initial, context);
                break;
            case AnimatorParameter::Type::Float:
                parameter.defaultValue.floatValue = FieldReader<float>::Read(initial, context);
                break;
            case AnimatorParameter::Type::Int:
                parameter.defaultValue.intValue = FieldReader<int>::Read(initial, context);
                break;
        }
    }
    return parameter;
}

AnimatorState ReadState(const std::string& name, const Json& value, ContentContext& context) {
    const std::string field = "states." + name;
    context.SetField(field);
    if (!value.is_object() || !value.contains("length")) {
        context.Fail(
            fmt::format("expected {{\"length\": seconds, \"loop\": ..., \"speed\": ...}}, got {}",
                        detail::Describe(value)));
    }
    OnlyKeys(value, {"length", "loop", "speed"}, field + ".", context);
    AnimatorState state;
    state.name = name;
    context.SetField(field + ".length");
    state.length = FieldReader<float>::Read(value["length"], context);
    // The isfinite test is needed for NaN, which would pass the second test because NaN <= 0 is
    // false. A length of exactly 0 is refused.
    if (!std::isfinite(state.length) || state.length <= 0.0f) {
        context.Fail("expected more than 0 seconds");
    }
    if (value.contains("loop")) {
        context.SetField(field + ".loop");
        state.loop = FieldReader<bool>::Read(value["loop"], context);
    }
    if (value.contains("speed")) {
        context.SetField(field + ".speed");
        state.speed = FieldReader<float>::Read(value["speed"], context);
        // Unlike the length, a speed of 0 is allowed.
        if (!std::isfinite(state.speed) || state.speed < 0.0f) {
            context.Fail("expected 0 or more");
        }
    }
    return state;
}

// The result is a view into the given text, so that text must outlive it. For " speed " the first
// kept index is 1 and the last is 5, giving 5 characters. Blank text gives an empty view; past
// that check the second search is bound to find something.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Refusing blanks and operator characters is what makes malformed conditions fail instead of
// naming an odd parameter: "!isRunning" and "is running" are both turned down.
bool IsName(std::string_view text) {
    return !text.empty() && text.find_first_of(" \t<>=!") == std::string_view::npos;
}

// "name", "not name", "name > 1.5", "name < 0", "name == 3".
AnimatorCondition ParseCondition(const Json& value, ContentContext& context) {
    const std::string text = FieldReader<std::string>::Read(value, context);
    // The views below point into text; names are copied into the condition before text goes away.
    const std::string_view whole = Trim(text);
    AnimatorCondition condition;
    struct Operator {
        std::string_view symbol;
        AnimatorCondition::Test test;
    };
    for (const Operator& op : {Operator{"==", AnimatorCondition::Test::Equals},
                               Operator{">", AnimatorCondition::Test::Greater},
                               Operator{"<", AnimatorCondition::Test::Less}}) {
        // For "speed > 1.5" the symbol is at index 6, which leaves "speed" before it and "1.5"
        // after it once trimmed.
        const auto at = whole.find(op.symbol);
        if (at == std::string_view::npos) {
            continue;
        }
        const std::string_view name = Trim(whole.substr(0, at));
        const std::string_view number = Trim(whole.substr(at + op.symbol.size()));
        float threshold = 0.0f;
        if (!IsName(name) || !ParseDecimal(number, threshold) || !std::isfinite(threshold)) {
            // A symbol was found but its sides do not fit, so no other symbol is tried. The symbol
            // is still in the text, so the plain-name branch below is skipped too and the
            // condition fails. "speed >= 3" goes this way, because "= 3" is not a number.
            break;
        }
        condition.parameter = std::string(name);
        condition.test = op.test;
        condition.threshold = threshold;
        return condition;
    }
    if (whole.find_first_of("<>=") == std::string_view::npos) {
        std::string_view name = whole;
        // A blank must follow "not", so "nothing" is still read as a plain parameter name. "not
        // isRunning" becomes isRunning with the IsFalse test; a plain name keeps the condition's
        // initial test.
        if (whole.substr(0, 4) == "not " || whole.substr(0, 4) == "not\t") {
            name = Trim(whole.substr(4));
            condition.test = AnimatorCondition::Test::IsFalse;
        }
        if (IsName(name)) {
            condition.parameter = std::string(name);
            return condition;
        }
    }
    context.Fail(
        fmt::format("expected \"name\", \"not name\" or \"name > number\" (or <, ==), got {}",
                    detail::Describe(value)));
}

// Accepts one name or a list and returns a list that is never empty, so callers may use front()
// unchecked. All states must be in the controller before this is called, or a valid name would be
// reported as missing.
std::vector<std::string> ReadStateNames(const Json& value, const AnimatorController& controller,
                                        bool allowAny, ContentContext& context) {
    std::vector<std::string> names;
    if (value.is_array()) {
        names = FieldReader<std::vector<std::string>>::Read(value, context);
        if (names.empty()) {
            context.Fail("expected at least one state");
        }
    } else {
        names.push_back(FieldReader<std::string>::Read(value, context));
    }
    for (const std::string& name : names) {
        const bool any = name == AnimatorTransition::AnyState;
        // "any" beside other names is refused even where it is allowed, so a caller can recognise
        // it by looking at the first name alone.
        if (any && (!allowAny || names.size() > 1)) {
            context.Fail("\"any\" stands alone, and only in \"from\"");
        }
        if (!any && controller.StateIndex(name) == AnimatorController::None) {
            context.Fail(fmt::format("there is no state '{}'", name));
        }
    }
    return names;
}

void ReadTransition(std::size_t index, const Json& value, AnimatorController& controller,
                    ContentContext& context) {
    const std::string field = fmt::format("transitions[{}]", index);
    context.SetField(field);
    if (!value.is_object() || !value.contains("from") || !value.contains("to")) {
        context.Fail(fmt::format("expected {{\"from\": ..., \"to\": ..., \"when\": [...]}}, got {}",
                                 detail::Describe(value)));
    }
    OnlyKeys(value, {"from", "to", "when", "exitTime", "duration", "except", "toSelf"}, field + ".",
             context);
    AnimatorTransition transition;
    context.SetField(field + ".to");
    const std::vector<std::string> to = ReadStateNames(value["to"], controller, false, context);
    // A list of one passes, so "to": ["Run"] means the same as "to": "Run".
    if (to.size() != 1) {
        context.Fail("expected one state");
    }
    transition.to = to.front();
    if (value.contains("when")) {
        context.SetField(field + ".when");
        if (!value["when"].is_array()) {
            context.Fail(fmt::format("expected a list of conditions, got {}",
                                     detail::Describe(value["when"])));
        }
        for (std::size_t i = 0; i < value["when"].size(); ++i) {
            context.SetField(fmt::format("{}.when[{}]", field, i));
            AnimatorCondition condition = ParseCondition(value["when"][i], context);
            // The returned text is empty when the condition fits the controller's parameters.
            // Asking here, while the field is still when[i], pins the message to the one condition
            // instead of the whole transition.
            if (std::string problem = controller.ConditionProblem(condition); !problem.empty()) {
                context.Fail(problem);
            }
            transition.conditions.push_back(std::move(condition));
        }
    }
    if (value.contains("exitTime")) {
        context.SetField(field + ".exitTime");
        // exitTime stays unset when the key is absent, and the check further down tells that apart
        // from a given 0.
        transition.exitTime = FieldReader<float>::Read(value["exitTime"], context);
        if (!std::isfinite(*transition.exitTime) || *transition.exitTime < 0.0f) {
            context.Fail("expected a normalised time of 0 or more (1 = the clip played once)");
        }
    }
    if (value.contains("duration")) {
        context.SetField(field + ".duration");
        transition.duration = FieldReader<float>::Read(value["duration"], context);
        if (!std::isfinite(transition.duration) || transition.duration < 0.0f) {
            context.Fail("expected 0 or more seconds");
        }
    }
    context.SetField(field + ".from");
    // "from" has to be read before "except" and "toSelf", since both are accepted only when the
    // source is "any".
    const std::vector<std::string> from = ReadStateNames(value["from"], controller, true, context);
    const bool fromAny = from.front() == AnimatorTransition::AnyState;
    if (value.contains("except")) {
        context.SetField(field + ".except");
        if (!fromAny) {
            context.Fail("only a transition from \"any\" has exceptions");
        }
        transition.except = ReadStateNames(value["except"], controller, false, context);
    }
    if (value.contains("toSelf")) {
        context.SetField(field + ".toSelf");
        if (!fromAny) {
            context.Fail("only a transition from \"any\" can be kept from its own state");
        }
        transition.toSelf = FieldReader<bool>::Read(value["toSelf"], context);
    }
    // The field goes back to the whole transition because the next failure is about two keys
    // together. An empty "when" list counts as having no conditions.
    context.SetField(field);
    if (transition.conditions.empty() && !transition.exitTime) {
        context.Fail("needs \"when\" conditions or an \"exitTime\": it would fire every frame");
    }
    // A list of sources is the same transition from each, in the listed order.
    for (const std::string& source : from) {
        transition.from = source;
        Checked(context, [&] { controller.AddTransition(transition); });
    }
}
}  // namespace

std::shared_ptr<AnimatorController> AssetTraits<AnimatorController>::Make(const std::string& name,
                                                                          const Json& file,
                                                                          ContentContext& context) {
    if (!file.is_object()) {
        context.Fail(
            "expected { \"parameters\": {...}, \"states\": {...}, \"default\": ..., "
            "\"transitions\": [...] }");
    }
    OnlyKeys(file, {"parameters", "states", "default", "transitions"}, "", context);
    auto controller = std::make_shared<AnimatorController>(name);

    // Parameters and transitions may be left out; states and the default may not.
    if (file.contains("parameters")) {
        context.SetField("parameters");
        if (!file["parameters"].is_object()) {
            context.Fail("expected { \"name\": \"bool\" | \"float\" | \"int\" | \"trigger\" }");
        }
        for (auto it = file["parameters"].begin(); it != file["parameters"].end(); ++it) {
            AnimatorParameter parameter = ReadParameter(it.key(), it.value(), context);
            Checked(context, [&] { controller->AddParameter(std::move(parameter)); });
        }
    }

    context.SetField("states");
    if (!file.contains("states") || !file["states"].is_object() || file["states"].empty()) {
        context.Fail("expected at least one state: { \"Name\": { \"length\": seconds } }");
    }
    // nlohmann::json walks an object's keys in sorted order by default, not as written: a file
    // listing Walk before Idle adds Idle first.
    for (auto it = file["states"].begin(); it != file["states"].end(); ++it) {
        // A state with this name could not be told apart from the marker that ReadStateNames looks
        // for.
        if (it.key() == AnimatorTransition::AnyState) {
            context.SetField("states." + it.key());
            context.Fail("\"any\" is kept for transitions from any state");
        }
        AnimatorState state = ReadState(it.key(), it.value(), context);
        Checked(context, [&] { controller->AddState(std::move(state)); });
    }

    // States are read in no particular order, so the default must be named.
    context.SetField("default");
    if (!file.contains("default")) {
        context.Fail("missing: name the state the animator starts in");
    }
    // The state must already exist, and "any" is refused because it is not a state to start in.
    const std::vector<std::string> initial =
        ReadStateNames(file["default"], *controller, false, context);
    if (initial.size() != 1) {
        context.Fail("expected one state");
    }
    controller->SetDefaultState(initial.front());

    if (file.contains("transitions")) {
        context.SetField("transitions");
        if (!file["transitions"].is_array()) {
            context.Fail("expected a list of transitions");
        }
        // Transitions sit in a JSON array, so unlike states they are added in the order written,
        // and the index in an error matches their place in the file.
        for (std::size_t i = 0; i < file["transitions"].size(); ++i) {
            ReadTransition(i, file["transitions"][i], *controller, context);
        }
    }
    // Without this, a later failure on the same context would be blamed on the last field read
    // here.
    context.ClearField();
    return controller;
}

}  // namespace engine
