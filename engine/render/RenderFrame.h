#pragma once

#include <cstddef>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/render/DrawBatch.h"

namespace engine {

// Everything one frame draws, worked out from the scene before any GPU work: what the
// backend carries out, and what tests and benchmarks read.
struct RenderFrame {
    int width = 0;
    int height = 0;

    // Without a camera only the clear colour is drawn.
    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    // A daytime blue until a camera or sky says otherwise (a menu with no 3D scene).
    Color clearColor{0.42f, 0.71f, 0.95f, 1.0f};

    bool hasSky = false;
    Color skyTop;
    Color skyHorizon;
    Color skyBottom;
    // Distance haze towards the horizon colour; none when end <= start.
    Color fogColor;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;

    // Towards the light, normalised; lightColor already times the intensity.
    glm::vec3 toLight{0.0f, 1.0f, 0.0f};
    Color lightColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color ambientSky;
    Color ambientGround;

    bool shadows = false;
    float shadowStrength = 0.0f;
    float shadowDistance = 0.0f;
    glm::mat4 lightViewProjection{1.0f};
    // World size of one shadow-map texel, for the depth bias.
    float shadowTexelSize = 0.0f;

    std::vector<InstanceData> instances;
    std::vector<DrawBatch> shadowBatches;
    std::vector<DrawBatch> opaqueBatches;
    // Back to front.
    std::vector<DrawBatch> transparentBatches;

    std::size_t DrawCallCount() const {
        return shadowBatches.size() + opaqueBatches.size() + transparentBatches.size() +
               (hasSky ? 1 : 0);
    }
    std::size_t InstanceCount(const std::vector<DrawBatch>& batches) const {
        std::size_t total = 0;
        for (const DrawBatch& batch : batches) {
            total += batch.instanceCount;
        }
        return total;
    }
    // Keeps the lists' capacity for the next frame.
    void Clear() {
        std::vector<InstanceData> keptInstances = std::move(instances);
        std::vector<DrawBatch> keptShadow = std::move(shadowBatches);
        std::vector<DrawBatch> keptOpaque = std::move(opaqueBatches);
        std::vector<DrawBatch> keptTransparent = std::move(transparentBatches);
        *this = RenderFrame{};
        instances = std::move(keptInstances);
        shadowBatches = std::move(keptShadow);
        opaqueBatches = std::move(keptOpaque);
        transparentBatches = std::move(keptTransparent);
        instances.clear();
        shadowBatches.clear();
        opaqueBatches.clear();
        transparentBatches.clear();
    }
};

}  // namespace engine
