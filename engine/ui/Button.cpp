/*
 * Resolves a method name on a target object to an operation once, in Bind, so that a click only
 * has to invoke what was found. Bind reports a bad name or argument as text and returns an empty
 * string otherwise, including when there is nothing to bind. Click raises the Clicked event first
 * and then runs the operation if the target still exists. The tint and scale are worked out from
 * the interactable and pressed states.
 */
#include "engine/ui/Button.h"

#include <exception>

#include <fmt/format.h>

#include "engine/core/LocatedError.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Bindable.h"
#include "engine/ui/OperationTable.h"

namespace engine {

namespace {
constexpr UiTint PressedTint{0.86f, 1.0f, 1.0f};
constexpr UiTint DisabledTint{0.8f, 0.15f, 0.75f};
constexpr float PressedScaleFactor = 0.94f;
constexpr const char* SetActiveOperation = "SetActive";

std::string Join(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined;
}
}  // namespace

std::string Button::Bind(Handle<GameObject> target, std::string method,
                         OperationArgument argument) {
    _target = std::move(target);
    _method = std::move(method);
    _argument = std::move(argument);
    // Dropped before anything can fail, so a failed rebind does not leave the previous operation
    // to be called with the new argument.
    _operation.reset();
    GameObject* object = _target.Get();
    // Not an error here: a button may have no method, and Awake logs a method whose target is
    // missing.
    if (_method.empty() || object == nullptr) {
        return {};
    }
    std::vector<std::string> offered;
    for (const auto& component : object->Components()) {
        auto* bindable = dynamic_cast<Bindable*>(component.get());
        if (bindable == nullptr) {
            continue;
        }
        OperationTable table;
        bindable->DeclareOperations(table);
        if (const Operation* operation = table.Find(_method)) {
            // The first component that offers the name decides. If the argument does not fit,
            // later components are not tried.
            if (std::string wrong = operation->Check(_argument); !wrong.empty()) {
                return fmt::format("'{}' of '{}': {}", _method, object->Name(), wrong);
            }
            // Copied, because the table that owns the operation ends with this loop pass.
            _operation = *operation;
            return {};
        }
        // Collected only for the error message, which lists what the object does offer.
        for (std::string& name : table.Names()) {
            offered.push_back(std::move(name));
        }
    }
    // Every object can be shown or hidden by a button, as a close button hides its panel.
    if (_method == SetActiveOperation) {
        // The handle is captured and looked up at each call, so a target destroyed after binding
        // is skipped. std::get throws on a non-bool argument, which is why Check runs before the
        // operation is kept.
        Operation setActive(Operation::Parameter::Bool,
                            [target = _target](const OperationArgument& a) {
                                if (GameObject* shown = target.Get()) {
                                    shown->SetActive(std::get<bool>(a));
                                }
                            });
        if (std::string wrong = setActive.Check(_argument); !wrong.empty()) {
            return fmt::format("'{}' of '{}': {}", _method, object->Name(), wrong);
        }
        _operation = std::move(setActive);
        return {};
    }
    offered.emplace_back(SetActiveOperation);
    return fmt::format("object '{}' offers no operation '{}' (it offers {})", object->Name(),
                       _method, Join(offered));
}

void Button::Awake() {
    if (!_method.empty() && !_target) {
        GetRuntime().GetLog().Error(
            fmt::format("Button '{}': method '{}' has no target object, so a click calls nothing",
                        GetGameObject().Name(), _method));
    }
}

void Button::Click() {
    if (!interactable) {
        return;
    }
    Clicked.Raise();
    // Tested after the event, since a listener may have destroyed the target or bound the button
    // anew.
    if (_operation && _target) {
        try {
            _operation->Invoke(_argument);
        } catch (const LocatedError&) {
            // A level that cannot be built stops the run, wherever it was asked for.
            throw;
        } catch (const std::exception& error) {
            // Other exceptions end here as a log line, so one failing operation does not stop the
            // run.
            GetRuntime().GetLog().Error(fmt::format("Button '{}': {} failed: {}",
                                                    GetGameObject().Name(), _method, error.what()));
        }
    }
}

UiTint Button::Tint() const {
    // Disabled wins over pressed, so a button disabled while held down shows the disabled tint;
    // PressedScale likewise returns to 1.
    if (!interactable) {
        return DisabledTint;
    }
    return _pressed ? PressedTint : UiTint{};
}

float Button::PressedScale() const {
    return interactable && _pressed ? PressedScaleFactor : 1.0f;
}

}  // namespace engine
