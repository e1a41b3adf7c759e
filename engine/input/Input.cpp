/*
 * Turns pushed finger, button and wheel events into a state that stays readable for a whole frame.
 * BeginFrame closes the last frame: it drops finished touches, clears the one-frame marks and
 * replays what had to wait. Pushed finger and button events go through Apply, which either changes
 * the state or puts the event in _deferred when it would hide a down or up that game code has not
 * had a frame to see. The mouse position and wheel skip that queue and change at once.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

Input::Input(Log& log) : _log(log) {}

Touch Input::GetTouch(int index) const {
    // With no touches, any index lands here. The caller gets a default Touch, so a bad index costs
    // a log entry and not a read outside the vector.
    if (index < 0 || index >= TouchCount()) {
        _faults.Error(_log, fmt::format("Input: GetTouch({}) with {} touches on the screen", index,
                                        TouchCount()));
        return Touch{};
    }
    return _touches[static_cast<std::size_t>(index)].touch;
}

bool Input::GetMouseButtonDown(int button) const {
    if (button < 0 || button >= ButtonCount) {
        _faults.Error(_log, fmt::format("Input: there is no mouse button {}", button));
        return false;
    }
    return _buttons[static_cast<std::size_t>(button)].down;
}

bool Input::GetMouseButton(int button) const {
    if (button < 0 || button >= ButtonCount) {
        _faults.Error(_log, fmt::format("Input: there is no mouse button {}", button));
        return false;
    }
    return _buttons[static_cast<std::size_t>(button)].held;
}

bool Input::GetMouseButtonUp(int button) const {
    if (button < 0 || button >= ButtonCount) {
        _faults.Error(_log, fmt::format("Input: there is no mouse button {}", button));
        return false;
    }
    return _buttons[static_cast<std::size_t>(button)].up;
}

float Input::GetAxis(std::string_view name) const {
    if (name == ScrollWheelAxis) {
        return _wheel;
    }
    _faults.Error(_log, fmt::format("Input: there is no axis '{}'; it reads 0", name));
    return 0.0f;
}

void Input::FingerDown(int fingerId, glm::vec2 position) {
    // The listener is told before Apply decides, so it hears the event when it is pushed, even if
    // the state shows it a frame later or ignores it.
    Tell(InputEvent::Kind::FingerDown, fingerId, position);
    Apply({Deferred::Kind::FingerDown, fingerId, position});
}

void Input::FingerMove(int fingerId, glm::vec2 position) {
    Tell(InputEvent::Kind::FingerMove, fingerId, position);
    Apply({Deferred::Kind::FingerMove, fingerId, position});
}

void Input::FingerUp(int fingerId, glm::vec2 position) {
    Tell(InputEvent::Kind::FingerUp, fingerId, position);
    Apply({Deferred::Kind::FingerUp, fingerId, position});
}

void Input::FingerCancel(int fingerId, glm::vec2 position) {
    Tell(InputEvent::Kind::FingerCancel, fingerId, position);
    Apply({Deferred::Kind::FingerCancel, fingerId, position});
}

void Input::MouseButtonDown(int button) {
    // Apply indexes _buttons without a check, so ids outside 0 to 4 must be stopped here. They are
    // dropped without a log entry.
    if (button >= 0 && button < ButtonCount) {
        Apply({Deferred::Kind::ButtonDown, button, {}});
    }
}

void Input::MouseButtonUp(int button) {
    if (button >= 0 && button < ButtonCount) {
        Apply({Deferred::Kind::ButtonUp, button, {}});
    }
}

void Input::MouseMove(glm::vec2 position) {
    _mousePosition = position;
}

void Input::MouseWheel(float delta) {
    Tell(InputEvent::Kind::Wheel, 0, _mousePosition, delta);
    // Steps within a frame add up: two of 1 read as 2 until BeginFrame sets the sum back to 0.
    _wheel += delta;
}

void Input::Tell(InputEvent::Kind kind, int fingerId, glm::vec2 position, float wheel) const {
    if (_listener) {
        _listener(InputEvent{kind, fingerId, position, wheel});
    }
}

void Input::PollPlatformEvents(Runtime& /*runtime*/) {
    // This has to run before the sources push. Events that came earlier in the same frame would
    // lose their Began, down or up marks before game code could read them.
    BeginFrame();
}

void Input::BeginFrame() {
    // An ended touch has been readable for its frame by now. The remaining touches keep their
    // order, so GetTouch still follows the order in which fingers went down.
    _touches.erase(std::remove_if(_touches.begin(), _touches.end(),
                                  [](const TrackedTouch& tracked) {
                                      return tracked.touch.phase == TouchPhase::Ended ||
                                             tracked.touch.phase == TouchPhase::Canceled;
                                  }),
                   _touches.end());
    for (TrackedTouch& tracked : _touches) {
        tracked.touch.phase = TouchPhase::Stationary;
        tracked.touch.deltaPosition = glm::vec2(0.0f);
        // Moves during the coming frame are measured from here.
        tracked.startOfFrame = tracked.touch.position;
    }
    // Only the edges are cleared; held lasts until the release is applied.
    for (ButtonState& button : _buttons) {
        button.down = false;
        button.up = false;
    }
    _wheel = 0.0f;
    // What had to wait for this frame comes first, in the order it happened.
    std::vector<Deferred> waiting;
    // Apply may put events back into _deferred, so the loop needs a list of its own. Press,
    // release, press within one frame shows as down in the first, up in the second and down again
    // in the third.
    waiting.swap(_deferred);
    for (const Deferred& event : waiting) {
        Apply(event);
    }
}

void Input::Apply(const Deferred& event) {
    using Kind = Deferred::Kind;
    // Once one event of a finger or button waits, the later ones wait behind it.
    if (HasDeferred(event)) {
        _deferred.push_back(event);
        return;
    }
    if (!IsFinger(event.kind)) {
        ButtonState& button = _buttons[static_cast<std::size_t>(event.id)];
        const bool press = event.kind == Kind::ButtonDown;
        // A repeated press or release changes nothing and makes no new edge.
        if (button.held == press) {
            return;
        }
        // A release in the frame of the press (or the reverse) shows next frame.
        if (button.down || button.up) {
            _deferred.push_back(event);
            return;
        }
        button.held = press;
        button.down = press;
        button.up = !press;
        return;
    }
    TrackedTouch* tracked = FindTouch(event.id);
    const bool gone = tracked != nullptr && (tracked->touch.phase == TouchPhase::Ended ||
                                             tracked->touch.phase == TouchPhase::Canceled);
    const bool began = tracked != nullptr && tracked->touch.phase == TouchPhase::Began;
    switch (event.kind) {
        case Kind::FingerDown:
            // The finger's ended touch stays listed until the next BeginFrame. Adding the new one
            // now would leave two touches with the same id, and FindTouch would return the old
            // one.
            if (gone) {
                _deferred.push_back(event);
            } else if (tracked == nullptr) {
                _touches.push_back({{event.id, TouchPhase::Began, event.position, glm::vec2(0.0f)},
                                    event.position});
            } else {
                // A second down without an up in between: the finger is still there.
                Apply({Kind::FingerMove, event.id, event.position});
            }
            return;
        case Kind::FingerMove:
            // Moving now would replace Began with Moved before game code has seen it.
            if (began) {
                _deferred.push_back(event);
            } else if (tracked != nullptr && !gone) {
                tracked->touch.position = event.position;
                // Measured from the start of the frame, not from the last event: moves from x 10
                // to 12 and then 15 give 5. A finger that returns to where it started counts as
                // Stationary.
                tracked->touch.deltaPosition = event.position - tracked->startOfFrame;
                const bool moved = tracked->touch.deltaPosition != glm::vec2(0.0f);
                tracked->touch.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
            }
            return;
        case Kind::FingerUp:
        case Kind::FingerCancel:
            // A tap within one frame is Began in that frame and Ended in the next, and is removed
            // at the start of the one after.
            if (began) {
                _deferred.push_back(event);
            } else if (tracked != nullptr && !gone) {
                tracked->touch.position = event.position;
                tracked->touch.deltaPosition = event.position - tracked->startOfFrame;
                tracked->touch.phase =
                    event.kind == Kind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            return;
        default:
            return;
    }
}

bool Input::HasDeferred(const Deferred& event) const {
    const bool finger = IsFinger(event.kind);
    return std::any_of(_deferred.begin(), _deferred.end(), [&](const Deferred& waiting) {
        // Fingers and buttons share the id field, so finger 0 must not be held up by a waiting
        // event of button 0.
        return waiting.id == event.id && IsFinger(waiting.kind) == finger;
    });
}

bool Input::IsFinger(Deferred::Kind kind) {
    return kind != Deferred::Kind::ButtonDown && kind != Deferred::Kind::ButtonUp;
}

Input::TrackedTouch* Input::FindTouch(int fingerId) {
    for (TrackedTouch& tracked : _touches) {
        if (tracked.touch.fingerId == fingerId) {
            return &tracked;
        }
    }
    return nullptr;
}

}  // namespace engine
