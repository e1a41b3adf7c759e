#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Operation.h"
#include "engine/ui/UiTint.h"

namespace engine {

// Makes its element pressable. A touch that begins and ends on it clicks it: the
// Clicked event is raised and the bound operation called. While held it looks pressed
// (a little smaller and darker); when not interactable it ignores touches and looks
// greyed. Both looks apply to everything under its object.
//
// A scene file binds the click to an operation of a component on the target object
// (see Bindable): "target": {"object": "id"}, "method": "Name", and for an operation
// with a parameter "argument": a number, true/false or a text. Every target also offers
// "SetActive" (true or false), which shows or hides it.
class Button : public Component {
public:
    bool interactable = true;

    Event<> Clicked;

    // Binds the click; returns why it cannot be (and then nothing is bound), or empty.
    // Without a method nothing is bound; a method without a target is bound when the
    // target is given.
    std::string Bind(Handle<GameObject> target, std::string method,
                     OperationArgument argument = {});
    const Handle<GameObject>& Target() const { return _target; }
    const std::string& Method() const { return _method; }
    const OperationArgument& Argument() const { return _argument; }
    bool IsBound() const { return _operation.has_value(); }

    // What a finger on the button does; the UI system calls it. Nothing happens when the
    // button is not interactable. A bound operation that throws is logged.
    void Click();

    bool IsPressed() const { return _pressed; }
    void SetPressed(bool pressed) { _pressed = pressed; }
    // The look of the current state, laid over the button's subtree.
    UiTint Tint() const;
    float PressedScale() const;

    void Awake() override;
    void OnDisable() override { _pressed = false; }

private:
    Handle<GameObject> _target;
    std::string _method;
    OperationArgument _argument;
    std::optional<Operation> _operation;
    bool _pressed = false;
};

}  // namespace engine
