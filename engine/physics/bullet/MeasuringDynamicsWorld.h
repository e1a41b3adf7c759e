#pragma once

#include <functional>
#include <utility>

#include <btBulletDynamicsCommon.h>

namespace engine {

// Bullet's dynamics world with one hook in its step: after the step has found its contacts
// and before the solver moves anything, where the contacts themselves are measured. The
// triggers, which are not in the world, measure there too.
class MeasuringDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void AfterCollisionDetection(std::function<void()> measure) { _measure = std::move(measure); }

    void performDiscreteCollisionDetection() override {
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
        if (_measure) {
            _measure();
        }
    }

private:
    std::function<void()> _measure;
};

}  // namespace engine
