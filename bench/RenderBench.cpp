// The renderer's cost per frame on a large level: working out the batches (headless),
// and a whole frame on the GPU at the reference 720 × 1280 (skipped without GL).
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/platform/sdl/OffscreenGlContext.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sky.h"
#include "engine/scene/SceneManager.h"

namespace {

using engine::PrimitiveShape;

// Makes a new material on each call, even for a repeated name. Objects share one only when they
// are given the same pointer, as the crates and barrels are.
std::shared_ptr<engine::Material> MakeMaterial(const char* name, engine::Color color) {
    auto material = std::make_shared<engine::Material>(name);
    material->SetMainColor(color);
    return material;
}

void AddShape(engine::Runtime& runtime, PrimitiveShape shape, const glm::vec3& at,
              const glm::vec3& scale, const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& object = runtime.CreateObject("Prop");
    object.SetPosition(at);
    object.SetLocalScale(scale);
    object.AddComponent<engine::MeshFilter>().primitive = shape;
    object.AddComponent<engine::MeshRenderer>().material = material;
}

// A 20 × 40 m level seen from the game's camera: ground, 300 props, 30 rigged characters
// in three skins, guards' view cones, sky and sun.
void BuildLevel(engine::Runtime& runtime) {
    engine::GameObject& camera = runtime.CreateObject("Camera");
    camera.SetPosition({0, 12, -14});
    camera.SetEulerAngles({40, 0, 0});
    camera.AddComponent<engine::Camera>();
    // AddComponent returns the light, so the chain goes back through its object to turn the sun.
    runtime.CreateObject("Sun").AddComponent<engine::Light>().GetGameObject().SetEulerAngles(
        {50, 60, 0});
    runtime.CreateObject("Sky").AddComponent<engine::Sky>().material =
        MakeMaterial("Sky", {1, 1, 1, 1});
    AddShape(runtime, PrimitiveShape::Plane, {0, 0, 0}, {20, 1, 40},
             MakeMaterial("Ground", {0.5f, 0.8f, 0.4f, 1}));
    const auto crate = MakeMaterial("Crate", {0.8f, 0.5f, 0.3f, 1});
    const auto barrel = MakeMaterial("Barrel", {0.7f, 0.4f, 0.2f, 1});
    for (int i = 0; i < 300; ++i) {
        // Lays the props out in 20 rows of 15. For i = 17 the column is 2 and the row is 1, giving
        // x = 2 * 1.3 - 9 = -6.4 and z = 1.9 - 18 = -16.1.
        const glm::vec3 at{(i % 15) * 1.3f - 9.0f, 0.5f, (i / 15) * 1.9f - 18.0f};
        // A row has an odd number of props, so the alternation carries over from row to row and
        // makes a chequerboard of 150 boxes and 150 cylinders, each half sharing one material.
        if (i % 2 == 0) {
            AddShape(runtime, PrimitiveShape::Box, at, glm::vec3(1.0f), crate);
        } else {
            AddShape(runtime, PrimitiveShape::Cylinder, at, {0.8f, 0.5f, 0.8f}, barrel);
        }
    }
    const auto cone = MakeMaterial("ViewCone", {1, 0.3f, 0.3f, 0.4f});
    for (int i = 0; i < 30; ++i) {
        engine::GameObject& character = runtime.CreateObject("Character");
        // Five rows of six: i = 8 stands at column 2, row 1, so x = 6 - 7.5 = -1.5 and z = 7 - 14
        // = -7.
        character.SetPosition({(i % 6) * 3.0f - 7.5f, 0.0f, (i / 6) * 7.0f - 14.0f});
        // Each character gets its own material object, and the thirty objects carry only three
        // names between them. Hoisting them out of the loop would change how many distinct
        // materials the renderer is given.
        character.AddComponent<engine::CharacterRig>().material =
            MakeMaterial(i % 3 == 0   ? "Skin0"
                         : i % 3 == 1 ? "Skin1"
                                      : "Skin2",
                         {1, 1, 1, 1});
        // The cone is flattened to almost nothing in height and lifted 0.03 off the ground so that
        // it does not lie in the same plane. It is centred 3 units ahead of the character.
        AddShape(runtime, PrimitiveShape::Cone, character.Position() + glm::vec3(0, 0.03f, 3),
                 {4, 0.01f, 6}, cone);
    }
}

void RenderLevelHeadless(benchmark::State& state) {
    engine::Runtime runtime;
    engine::SceneManager scenes(runtime);
    runtime.GetLog().SetEchoToStandardError(false);
    engine::Renderer renderer(std::make_unique<engine::NullRenderBackend>());
    // The level is built once, before the loop, so the timing covers Render alone.
    BuildLevel(runtime);
    for (auto _ : state) {
        renderer.Render(runtime);
    }
    // This is the count from the last frame rendered, not a sum over the iterations.
    state.counters["drawCalls"] = static_cast<double>(renderer.LastDrawCallCount());
    scenes.UnloadAll();
}
BENCHMARK(RenderLevelHeadless)->Unit(benchmark::kMicrosecond);

void RenderLevelOnGpu(benchmark::State& state) {
    std::string error;
    // The context comes before the backend, which needs GL, and being declared first it is also
    // destroyed last, after the renderer that takes over the backend.
    auto context = engine::OffscreenGlContext::Create(720, 1280, error);
    if (!context) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    engine::GlRenderBackend::Settings settings;
    // The two ranges follow the order of each Args pair: shadow map size, then samples.
    settings.shadowMapSize = static_cast<int>(state.range(0));
    settings.samples = static_cast<int>(state.range(1));
    auto backend = engine::GlRenderBackend::Create(error, settings);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Runtime runtime;
    engine::SceneManager scenes(runtime);
    runtime.GetLog().SetEchoToStandardError(false);
    {
        // The renderer takes the backend, leaving the local pointer empty. The inner block ends
        // the renderer's life before the scenes, the runtime and the GL context go.
        engine::Renderer renderer(std::move(backend));
        BuildLevel(runtime);
        for (auto _ : state) {
            renderer.Render(runtime);
            // Wait for the GPU so that the time is the whole frame's.
            benchmark::DoNotOptimize(context->ReadPixels().size());
        }
        state.counters["drawCalls"] = static_cast<double>(renderer.LastDrawCallCount());
        // The level is unloaded while the renderer still exists.
        scenes.UnloadAll();
    }
}
// The game's settings (2048 shadow map, 4× multisampling), then neither.
BENCHMARK(RenderLevelOnGpu)->Args({2048, 4})->Args({0, 1})->Unit(benchmark::kMillisecond);

}  // namespace
