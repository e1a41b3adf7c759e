/*
 * Puts the real input, UI system and UI renderer on one runtime, with a backend that only records
 * what it is asked to draw. A test builds canvases and elements in code, queues finger actions,
 * runs frames, and then reads back the draw commands of the last frame by object name. Queued
 * actions wait in the feeder until a frame polls for platform events, so a touch has no effect
 * before RunFrames or Tap is called. Log lines are not echoed; a test that cares about them adds
 * its own listener.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/FrameService.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Bindable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/NullUiBackend.h"
#include "engine/ui/OperationTable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

// Pushes finger events into the input at frame step 1, as the window or a script would.
class FingerFeeder : public engine::FrameService {
public:
    explicit FingerFeeder(engine::Input& input) : _input(input) {}

    void Queue(std::function<void(engine::Input&)> action) { _queued.push_back(std::move(action)); }
    void PollPlatformEvents(engine::Runtime& /*runtime*/) override {
        std::vector<std::function<void(engine::Input&)>> now;
        // The queue is emptied before the actions run. An action that queues another one therefore
        // adds to the fresh _queued, not to the vector being looped over, and the new one waits
        // for the next frame.
        now.swap(_queued);
        for (auto& action : now) {
            action(_input);
        }
    }

private:
    engine::Input& _input;
    std::vector<std::function<void(engine::Input&)>> _queued;
};

// A game component with operations a button may be bound to.
class Menu : public engine::Component, public engine::Bindable {
public:
    int plays = 0;
    std::vector<int> pages;

    void Play() { ++plays; }
    void OpenPage(int page) { pages.push_back(page); }

    // The strings are the names a test hands to Button::Bind. OpenPage takes an int, so its
    // binding carries the argument too, as in Bind(handle, "OpenPage", 3), which ends as a 3 in
    // pages.
    void DeclareOperations(engine::OperationTable& operations) override {
        operations.Add("Play", *this, &Menu::Play);
        operations.Add("OpenPage", *this, &Menu::OpenPage);
    }
};

// The real input, UI system and UI renderer (headless backend) on one runtime, with
// helpers to build small screens in code.
class UiTestWorld {
public:
    UiTestWorld() {
        _runtime.GetLog().SetEchoToStandardError(false);
        _runtime.AddService(_input);
        _runtime.AddService(_feeder);
        _runtime.AddService(_system);
        auto backend = std::make_unique<engine::NullUiBackend>();
        // Taken before the move below, which hands ownership to the renderer. The raw pointer is
        // good for as long as _renderer lives.
        _backend = backend.get();
        _renderer = std::make_unique<engine::UiRenderer>(std::move(backend));
        _runtime.AddService(*_renderer);
    }
    ~UiTestWorld() {
        // The scenes go while the four services are still registered; the services then leave in
        // the reverse order of their adding. _runtime is the first member and so is destroyed
        // last, and without these removals it would outlive services it still knows.
        Scenes(_runtime).UnloadAll();
        _runtime.RemoveService(*_renderer);
        _runtime.RemoveService(_system);
        _runtime.RemoveService(_feeder);
        _runtime.RemoveService(_input);
    }

    engine::Canvas& MakeCanvas(const std::string& name, int sortOrder = 0) {
        engine::GameObject& object = _runtime.CreateObject(name);
        auto& canvas = object.AddComponent<engine::Canvas>();
        canvas.sortOrder = sortOrder;
        return canvas;
    }
    // An element with a RectTransform centred at `centre` (reference pixels).
    engine::GameObject& MakeElement(const std::string& name, engine::GameObject& parent,
                                    glm::vec2 centre, glm::vec2 size) {
        engine::GameObject& object = _runtime.CreateObject(name);
        object.SetParent(&parent, false);
        auto& rect = object.AddComponent<engine::RectTransform>();
        // Both anchors sit on the parent's (0, 0) corner, so the position counts from there. A 600
        // by 800 panel centred at (360, 640) has that corner at (60, 240), and a child at (450,
        // 150) in it lands at (510, 390).
        rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
        rect.anchoredPosition = centre;
        rect.size = size;
        return object;
    }
    engine::Button& MakeButton(const std::string& name, engine::GameObject& parent,
                               glm::vec2 centre, glm::vec2 size = {200.0f, 100.0f}) {
        engine::GameObject& object = MakeElement(name, parent, centre, size);
        object.AddComponent<engine::Image>();
        return object.AddComponent<engine::Button>();
    }

    // Down and up at a reference point; the input gives the up a frame of its own.
    void Tap(glm::vec2 point, int fingerId = 0) {
        _feeder.Queue([=](engine::Input& input) {
            input.FingerDown(fingerId, point);
            input.FingerUp(fingerId, point);
        });
        // The first frame takes the down, the second the up, and the third leaves one to spare for
        // the result to be drawn.
        RunFrames(3);
    }
    void Queue(std::function<void(engine::Input&)> action) { _feeder.Queue(std::move(action)); }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            _runtime.RunFrame(1.0f / 60.0f);
        }
    }

    // What the headless backend was asked to draw for an object in the last frame.
    std::vector<const engine::UiDrawCommand*> Drawn(const std::string& object) const {
        return _backend->LastFrame().ForObject(object);
    }
    // Gives the first command that carries a shape and passes over the others. Null means that no
    // shape was drawn for the object, which is how tests tell that it is hidden.
    const engine::UiShape* DrawnShape(const std::string& object) const {
        for (const engine::UiDrawCommand* command : Drawn(object)) {
            if (command->Shape() != nullptr) {
                return command->Shape();
            }
        }
        return nullptr;
    }

    engine::Runtime& GetRuntime() { return _runtime; }
    engine::UiSystem& System() { return _system; }
    engine::UiRenderer& Renderer() { return *_renderer; }
    engine::NullUiBackend& Backend() { return *_backend; }

private:
    // The order of these members matters: the log of _runtime is needed to make _input, and
    // _feeder keeps a reference to _input.
    engine::Runtime _runtime;
    engine::SceneManager _scenes{_runtime};
    engine::Input _input{_runtime.GetLog()};
    FingerFeeder _feeder{_input};
    engine::UiSystem _system{_runtime};
    engine::NullUiBackend* _backend = nullptr;
    std::unique_ptr<engine::UiRenderer> _renderer;
};

}  // namespace uitest
