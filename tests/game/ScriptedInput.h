#pragma once

#include <functional>
#include <vector>

#include "engine/core/FrameService.h"
#include "engine/input/Input.h"

namespace gametest {

// Feeds the input at the start of the next frame, where a window or a script would: what
// is given to the input between frames is otherwise cleared when the frame begins.
class ScriptedInput : public engine::FrameService {
public:
    explicit ScriptedInput(engine::Input& input) : _input(input) {}

    void Next(std::function<void(engine::Input&)> action) { _pending.push_back(std::move(action)); }

    void PollPlatformEvents(engine::Runtime& /*runtime*/) override {
        std::vector<std::function<void(engine::Input&)>> actions;
        actions.swap(_pending);
        for (auto& action : actions) {
            action(_input);
        }
    }

private:
    engine::Input& _input;
    std::vector<std::function<void(engine::Input&)>> _pending;
};

}  // namespace gametest
