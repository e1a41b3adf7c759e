/*
 * Gives render tests a complete runtime that needs no window or graphics device by default,
 * because a null backend stands in for the real one. Tests add a camera, a light and shapes, call
 * Frame, and then inspect the returned frame or the collected log lines. A test may pass its own
 * backend to the constructor instead.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"

namespace enginetest {

// A runtime with a renderer registered, and helpers that build a tiny scene in code: a
// camera at the origin looking along +Z, a sun, and objects in front of the camera.
class RenderTestScene {
public:
    explicit RenderTestScene(std::unique_ptr<engine::RenderBackend> backend =
                                 std::make_unique<engine::NullRenderBackend>())
        : renderer(std::move(backend)) {
        runtime.GetLog().SetEchoToStandardError(false);
        // The listener captures this, so the scene must stay at one address. Each line is copied
        // into a string because a string_view does not own its text.
        runtime.GetLog().AddListener([this](std::string_view line) { log.emplace_back(line); });
        runtime.AddService(renderer);
    }
    ~RenderTestScene() {
        // Scenes are unloaded while the renderer is still registered, so components go away with
        // their service in place. The renderer is then withdrawn before the members are destroyed,
        // as the runtime outlives it.
        Scenes(runtime).UnloadAll();
        runtime.RemoveService(renderer);
    }

    engine::Camera& AddCamera(const glm::vec3& position = glm::vec3(0.0f),
                              const glm::vec3& eulerDegrees = glm::vec3(0.0f)) {
        engine::GameObject& object = runtime.CreateObject("Camera");
        object.SetPosition(position);
        object.SetEulerAngles(eulerDegrees);
        return object.AddComponent<engine::Camera>();
    }

    engine::Light& AddSun(const glm::vec3& eulerDegrees = {50.0f, 30.0f, 0.0f}) {
        engine::GameObject& object = runtime.CreateObject("Sun");
        object.SetEulerAngles(eulerDegrees);
        return object.AddComponent<engine::Light>();
    }

    // The mesh comes from the filter and the material from the renderer component, both on the
    // same object. Passing one material pointer to several calls makes those shapes share it.
    engine::MeshRenderer& AddShape(engine::PrimitiveShape shape, const glm::vec3& position,
                                   std::shared_ptr<engine::Material> material,
                                   const std::string& name = "Shape") {
        engine::GameObject& object = runtime.CreateObject(name);
        object.SetPosition(position);
        object.AddComponent<engine::MeshFilter>().primitive = shape;
        engine::MeshRenderer& meshRenderer = object.AddComponent<engine::MeshRenderer>();
        meshRenderer.material = std::move(material);
        return meshRenderer;
    }

    static std::shared_ptr<engine::Material> MakeMaterial(const std::string& name,
                                                          const engine::Color& color = {}) {
        auto material = std::make_shared<engine::Material>(name);
        material->SetMainColor(color);
        return material;
    }

    // Each call advances the runtime by the same 1/60 s, whatever time has really passed, so
    // results do not depend on the speed of the machine.
    const engine::RenderFrame& Frame() {
        runtime.RunFrame(1.0f / 60.0f);
        return renderer.LastFrame();
    }

    // Declaration order matters: scenes is constructed from runtime, so runtime comes first and is
    // destroyed last.
    engine::Runtime runtime;
    engine::SceneManager scenes{runtime};
    engine::Renderer renderer;
    std::vector<std::string> log;
};

}  // namespace enginetest
