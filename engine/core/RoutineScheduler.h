#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Log;
class Time;

using RoutineId = std::uint64_t;

// Runs the timed routines of all components. A routine belongs to one owner and stops
// for good when that owner is destroyed.
class RoutineScheduler {
public:
    RoutineScheduler(const Time& time, Log& log) : _time(time), _log(log) {}

    RoutineId Start(const Object& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAllOf(const Object& owner);
    bool IsRunning(RoutineId id) const;

    // Frame step: carries on every routine whose wait is over, in the order they started.
    void Run();

    std::size_t RunningCount() const;

private:
    struct Running {
        RoutineId id;
        std::weak_ptr<LifeToken> ownerLife;
        const Object* owner;
        std::vector<Routine::Step> steps;
        std::size_t next = 0;
        double resumeAt = 0.0;  // on the clock of the current wait
        std::int64_t waitBeganFrame = 0;
        bool finished = false;
    };

    // Runs actions until the next wait or the end; returns false when finished.
    bool Advance(Running& routine);
    bool WaitIsOver(const Running& routine) const;
    bool OwnerIsAlive(const Running& routine) const;

    const Time& _time;
    Log& _log;
    std::vector<std::unique_ptr<Running>> _routines;
    RoutineId _lastId = 0;
};

}  // namespace engine
