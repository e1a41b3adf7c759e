#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/LogOnce.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class MeshRenderer;
class ParticleBurst;
class PrimitiveMeshes;
class Runtime;
class Texture;
class TextureLibrary;

// Turns the scene into a RenderFrame: finds the camera, sun and sky, throws out what the
// camera cannot see, and groups the rest into instanced batches (same mesh, material and
// texture: one draw), plus a shadow pass grouped by mesh alone. Transparent objects and
// particles are sorted back to front. It draws nothing itself.
class FrameBuilder {
public:
    FrameBuilder(PrimitiveMeshes& primitives, TextureLibrary& textures);
    ~FrameBuilder();

    void Build(Runtime& runtime, int width, int height, int shadowMapSize, RenderFrame& frame);

private:
    struct Item {
        const std::shared_ptr<Mesh>* mesh;
        const std::shared_ptr<Material>* material;
        const std::shared_ptr<Texture>* texture;
        bool receiveShadows;
        InstanceData instance;
        // From the camera for transparent items; across the world bounds for opaque ones.
        float distance;
    };

    void SetUpView(Runtime& runtime, Camera& camera, int shadowMapSize, RenderFrame& frame);
    void Collect(Runtime& runtime, RenderFrame& frame);
    void CollectParticles(Runtime& runtime, RenderFrame& frame);
    const std::shared_ptr<Mesh>* ResolveMesh(Runtime& runtime, MeshRenderer& renderer);
    const std::shared_ptr<Texture>* ResolveTexture(Runtime& runtime, Material& material);
    // A batch of `item`'s look whose instances begin with the next one the frame gets.
    static DrawBatch BatchStartingAt(const Item& item, const RenderFrame& frame);
    void EmitOpaque(RenderFrame& frame);
    void EmitTransparent(RenderFrame& frame);
    void EmitShadows(RenderFrame& frame);

    PrimitiveMeshes& _primitives;
    TextureLibrary& _textures;
    std::shared_ptr<Material> _defaultMaterial;
    std::shared_ptr<Texture> _noTexture;
    // Reused from frame to frame.
    std::vector<Item> _opaque;
    std::vector<Item> _transparent;
    std::vector<Item> _casters;
    std::unordered_map<const Material*, std::shared_ptr<Texture>> _frameTextures;
    std::vector<std::pair<float, DrawBatch>> _sizedBatches;
    // A problem is logged once per run, not once per frame.
    LogOnce _faults;
};

}  // namespace engine
