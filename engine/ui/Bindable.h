#pragma once

namespace engine {

class OperationTable;

// A component whose operations scene files may bind to by name, for example a button's
// click: {"type": "Button", "target": {"object": "menu"}, "method": "StartGame"}.
// The table is asked for when a binding is made, which for content is while the file
// loads, so an unknown name fails the load.
class Bindable {
public:
    virtual ~Bindable() = default;
    virtual void DeclareOperations(OperationTable& operations) = 0;
};

}  // namespace engine
