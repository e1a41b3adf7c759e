#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/scene/SceneManager.h"

namespace enginetest {

constexpr float NavFrame = 1.0f / 60.0f;

// A floor slab with its top at `top`, centred on (x, z).
inline void AddFloor(engine::NavGeometry& geometry, float halfX, float halfZ, float x = 0.0f,
                     float z = 0.0f, float top = 0.0f) {
    geometry.AddBox(glm::vec3(x, top - 0.5f, z), glm::vec3(halfX, 0.5f, halfZ));
}

// A 2 m tall box standing on the floor: too high to climb, cut out of the mesh.
inline void AddObstacle(engine::NavGeometry& geometry, float x, float z, float halfX, float halfZ) {
    geometry.AddBox(glm::vec3(x, 1.0f, z), glm::vec3(halfX, 1.0f, halfZ));
}

// How far a point is from an upright box's footprint, seen from above (0 inside).
inline float DistanceToFootprint(const glm::vec3& point, float x, float z, float halfX,
                                 float halfZ) {
    const float dx = std::max(std::abs(point.x - x) - halfX, 0.0f);
    const float dz = std::max(std::abs(point.z - z) - halfZ, 0.0f);
    return std::hypot(dx, dz);
}

inline float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A runtime with a navigation world, frames of 1/60 s, and the lines it logged.
class NavigationTest : public ::testing::Test {
protected:
    NavigationTest() {
        _runtime.GetLog().SetEchoToStandardError(false);
        _runtime.GetLog().AddListener(
            [this](std::string_view line) { _logged.emplace_back(line); });
        _runtime.AddService(_world);
    }

    engine::NavMeshAgent& SpawnAgent(const std::string& name, const glm::vec3& position) {
        engine::GameObject& object = _runtime.CreateObject(name);
        object.SetPosition(position);
        return object.AddComponent<engine::NavMeshAgent>();
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            _runtime.RunFrame(NavFrame);
        }
    }
    void RunSeconds(float seconds, const std::function<void()>& afterEachFrame = {}) {
        const int frames = static_cast<int>(std::lround(seconds / NavFrame));
        for (int i = 0; i < frames; ++i) {
            _runtime.RunFrame(NavFrame);
            if (afterEachFrame) {
                afterEachFrame();
            }
        }
    }
    // Frames until `done` holds; false when `seconds` ran out first.
    bool RunUntil(const std::function<bool()>& done, float seconds,
                  const std::function<void()>& afterEachFrame = {}) {
        for (float t = 0.0f; t < seconds; t += NavFrame) {
            _runtime.RunFrame(NavFrame);
            if (afterEachFrame) {
                afterEachFrame();
            }
            if (done()) {
                return true;
            }
        }
        return false;
    }

    engine::Runtime _runtime;
    engine::SceneManager _scenes{_runtime};
    engine::NavigationWorld _world{_runtime};
    std::vector<std::string> _logged;
};

}  // namespace enginetest
