/*
 * Keeps started routines in a list and moves each along its steps from one wait to the next. Start
 * copies the steps and runs the leading actions through Advance, which stops at the first wait and
 * notes when it ends. Run tests that wait in later frames and calls Advance again. Stopping or
 * finishing only sets a flag, and Run alone erases entries, so actions may start or stop routines
 * while the list is being walked.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/GuardedCall.h"
#include "engine/core/Time.h"

namespace engine {

RoutineId RoutineScheduler::Start(const Object& owner, Routine routine) {
    auto running = std::make_unique<Running>();
    running->id = ++_lastId;
    running->ownerLife = owner.Life();
    running->owner = &owner;
    running->steps = routine.Steps();
    // The reference stays good if an action starts another routine and the vector grows, because
    // each Running has its own heap block.
    Running& added = *running;
    _routines.push_back(std::move(running));
    // Leading actions run now, as part of the caller's own step.
    if (!Advance(added)) {
        added.finished = true;
    }
    return added.id;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& routine : _routines) {
        if (routine->id == id) {
            routine->finished = true;
        }
    }
}

void RoutineScheduler::StopAllOf(const Object& owner) {
    for (auto& routine : _routines) {
        if (routine->owner == &owner) {
            routine->finished = true;
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (const auto& routine : _routines) {
        if (routine->id == id) {
            return !routine->finished && OwnerIsAlive(*routine);
        }
    }
    return false;
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(_routines.begin(), _routines.end(),
                      [this](const auto& r) { return !r->finished && OwnerIsAlive(*r); }));
}

bool RoutineScheduler::OwnerIsAlive(const Running& routine) const {
    // Both tests are needed: a handle elsewhere can keep the token alive after the owner has gone,
    // and then only its cleared target tells.
    const auto life = routine.ownerLife.lock();
    return life && life->target != nullptr;
}

bool RoutineScheduler::WaitIsOver(const Running& routine) const {
    const Routine::Step& wait = routine.steps[routine.next];
    switch (wait.kind) {
        case Routine::StepKind::WaitScaled:
            return _time.Now() >= routine.resumeAt;
        case Routine::StepKind::WaitUnscaled:
            return _time.UnscaledNow() >= routine.resumeAt;
        case Routine::StepKind::WaitUntil:
            return wait.condition();
        case Routine::StepKind::Action:
            break;
    }
    return true;
}

bool RoutineScheduler::Advance(Running& routine) {
    while (routine.next < routine.steps.size()) {
        const Routine::Step& step = routine.steps[routine.next];
        if (step.kind != Routine::StepKind::Action) {
            // A wait never ends in the frame it began in, even a wait of 0 s.
            routine.waitBeganFrame = _time.FrameCount();
            // With Now() at 10.0, a Wait of 0.2 ends in the first Run at 10.2 or later.
            routine.resumeAt = step.kind == Routine::StepKind::WaitUnscaled
                                   ? _time.UnscaledNow() + step.seconds
                                   : _time.Now() + step.seconds;
            return true;
        }
        // Moves past the action before calling it, so a throw does not leave the routine pointing
        // at it again.
        ++routine.next;
        if (step.action) {
            GuardedCall(_log, "A timed routine", "", step.action);
        }
        // The action may have stopped its own routine or destroyed its owner.
        if (routine.finished || !OwnerIsAlive(routine)) {
            return false;
        }
    }
    return false;
}

void RoutineScheduler::Run() {
    // Routines started during this pass wait for the next frame.
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& routine = *_routines[i];
        if (routine.finished || !OwnerIsAlive(routine)) {
            routine.finished = true;
            continue;
        }
        if (routine.waitBeganFrame == _time.FrameCount() || !WaitIsOver(routine)) {
            continue;
        }
        ++routine.next;
        if (!Advance(routine)) {
            routine.finished = true;
        }
    }
    _routines.erase(std::remove_if(_routines.begin(), _routines.end(),
                                   [](const auto& r) { return r->finished; }),
                    _routines.end());
}

}  // namespace engine
