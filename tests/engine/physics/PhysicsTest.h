#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"

namespace physicstest {

constexpr float FrameSeconds = 1.0f / 60.0f;

// A runtime with a physics world, run frame by frame as the game does, and builders for
// tiny scenes made in code. The ground is a static box whose top is at y = 0.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        _runtime.GetLog().SetEchoToStandardError(false);
        _runtime.GetLog().AddListener(
            [this](std::string_view line) { _logLines.emplace_back(line); });
        _runtime.AddService(_world);
    }
    ~PhysicsTest() override { _runtime.RemoveService(_world); }

    void RunSeconds(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / FrameSeconds));
        for (int i = 0; i < frames; ++i) {
            _runtime.RunFrame(FrameSeconds);
        }
    }

    engine::GameObject& StaticBox(const std::string& name, const glm::vec3& position,
                                  const glm::vec3& size) {
        engine::GameObject& object = _runtime.CreateObject(name);
        object.SetPosition(position);
        object.AddComponent<engine::BoxCollider>().SetSize(size);
        return object;
    }

    engine::GameObject& Ground() {
        return StaticBox("Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    }

    // A dynamic box of the given size and mass.
    engine::GameObject& Box(const std::string& name, const glm::vec3& position, float size = 1.0f,
                            float mass = 1.0f) {
        engine::GameObject& object = _runtime.CreateObject(name);
        object.SetPosition(position);
        object.AddComponent<engine::Rigidbody>().SetMass(mass);
        object.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(size));
        return object;
    }

    static engine::Rigidbody& BodyOf(engine::GameObject& object) {
        return *object.GetComponent<engine::Rigidbody>();
    }

    engine::Runtime _runtime;
    engine::SceneManager _scenes{_runtime};
    engine::PhysicsWorld _world{_runtime};
    std::vector<std::string> _logLines;
};

}  // namespace physicstest
