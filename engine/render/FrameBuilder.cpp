/*
 * Turns the scene's active components into a RenderFrame: camera and light values, plus batches
 * that each cover a range of one shared instance array. Build settles the view and light first,
 * because Collect culls against their matrices, then gathers items, adds particles and emits
 * shadow, opaque and transparent batches. Items hold pointers to the shared_ptrs of filters,
 * renderers, primitives and _frameTextures instead of copies, so they are good only within one
 * Build, while the scene stays unchanged. Each emit step sorts its own list and opens a batch
 * where the key changes, just before that instance is appended.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <tuple>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/ShadowProjection.h"
#include "engine/render/Sky.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

namespace {
glm::vec4 ToVector(const Color& color) {
    return {color.r, color.g, color.b, color.a};
}

Color Scaled(const Color& color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

// Takes the first match in the order FindComponents gives, so a second active camera, sky or light
// is ignored; null when there is none.
template <class T>
T* FirstActive(Runtime& runtime) {
    for (T* component : runtime.FindComponents<T>()) {
        if (component->IsActiveAndEnabled()) {
            return component;
        }
    }
    return nullptr;
}

// Batches form from runs of equal keys.
auto BatchKey(const std::shared_ptr<Mesh>* mesh, const std::shared_ptr<Material>* material,
              const std::shared_ptr<Texture>* texture, bool receiveShadows) {
    // Compares addresses: two materials with equal settings still make two batches. The texture
    // argument itself must not be null, though the shared_ptr it points to may be empty.
    return std::make_tuple(material->get(), texture->get(), mesh->get(), receiveShadows);
}

glm::vec4 TilingOf(const Material& material) {
    // The tiling is kept in a colour property, with r, g, b, a carrying x, y, z, w; a material
    // without it gets the same default as DrawBatch.
    if (!material.HasColor(Material::TilingProperty)) {
        return {1.0f, 1.0f, 0.0f, 0.0f};
    }
    return ToVector(material.GetColor(Material::TilingProperty));
}
}  // namespace

FrameBuilder::FrameBuilder(PrimitiveMeshes& primitives, TextureLibrary& textures)
    : _primitives(primitives),
      _textures(textures),
      _defaultMaterial(std::make_shared<Material>("Default")) {}

FrameBuilder::~FrameBuilder() = default;

void FrameBuilder::Build(Runtime& runtime, int width, int height, int shadowMapSize,
                         RenderFrame& frame) {
    frame.Clear();
    frame.width = width;
    frame.height = height;
    _frameTextures.clear();

    Camera* camera = FirstActive<Camera>(runtime);
    Sky* sky = FirstActive<Sky>(runtime);
    if (sky != nullptr && sky->material) {
        // The sky is drawn only with a camera, but its colours are filled in regardless, so a
        // frame without a camera still has the horizon as its clear colour.
        frame.hasSky = camera != nullptr;
        frame.skyTop = sky->Top();
        frame.skyHorizon = sky->Horizon();
        frame.skyBottom = sky->Bottom();
        frame.fogColor = frame.skyHorizon;
        frame.fogStart = sky->fogStart;
        frame.fogEnd = sky->fogEnd;
        frame.clearColor = frame.skyHorizon;
    }
    if (camera == nullptr) {
        return;
    }
    if (!frame.hasSky) {
        frame.clearColor = camera->clearColor;
    }
    SetUpView(runtime, *camera, shadowMapSize, frame);
    Collect(runtime, frame);
    // Has to follow Collect, which empties the transparent list that the particles join.
    CollectParticles(runtime, frame);
    EmitShadows(frame);
    EmitOpaque(frame);
    EmitTransparent(frame);
}

void FrameBuilder::SetUpView(Runtime& runtime, Camera& camera, int shadowMapSize,
                             RenderFrame& frame) {
    // Comes before ProjectionMatrix, which reads the aspect. A target of 1280 by 720 gives 1.78; a
    // height of 0 gives 1 instead of a division by zero.
    camera.SetAspect(frame.height > 0 ? static_cast<float>(frame.width) / frame.height : 1.0f);
    frame.hasCamera = true;
    frame.view = camera.ViewMatrix();
    frame.projection = camera.ProjectionMatrix();
    frame.viewProjection = frame.projection * frame.view;
    frame.cameraPosition = camera.GetGameObject().Position();

    Light* light = FirstActive<Light>(runtime);
    if (light == nullptr) {
        // Unlit scenes still show their colours.
        frame.ambientSky = {0.9f, 0.9f, 0.9f, 1.0f};
        frame.ambientGround = {0.7f, 0.7f, 0.7f, 1.0f};
        return;
    }
    // Forward is the way the light travels; negated, it points from the scene back to the light.
    frame.toLight = -glm::normalize(light->GetGameObject().Forward());
    frame.lightColor = Scaled(light->color, std::max(light->intensity, 0.0f));
    frame.ambientSky = light->ambientColor;
    // Light bounced off the ground is dimmer and warmer than the sky's.
    frame.ambientGround = {light->ambientColor.r * 0.62f, light->ambientColor.g * 0.56f,
                           light->ambientColor.b * 0.5f, 1.0f};
    // Needs the light's switch, a strength above 0 and a shadow map with a size. Collect gathers
    // casters only when this is set.
    frame.shadows = light->shadows && light->shadowStrength > 0.0f && shadowMapSize > 0;
    if (frame.shadows) {
        frame.shadowStrength = std::min(light->shadowStrength, 1.0f);
        frame.shadowDistance = std::max(light->shadowDistance, 1.0f);
        const ShadowProjection::Fit fit =
            ShadowProjection::Around(camera, frame.toLight, frame.shadowDistance, shadowMapSize);
        frame.lightViewProjection = fit.viewProjection;
        frame.shadowTexelSize = fit.texelSize;
    }
}

// Returns null when there is nothing to draw. A mesh set on the filter wins over its primitive,
// and the result points at the owner's shared_ptr, which spares a reference count change per
// renderer.
const std::shared_ptr<Mesh>* FrameBuilder::ResolveMesh(Runtime& runtime, MeshRenderer& renderer) {
    MeshFilter* filter = renderer.Filter();
    if (filter == nullptr) {
        return nullptr;
    }
    const std::shared_ptr<Mesh>* mesh = &filter->mesh;
    if (!*mesh) {
        mesh = &_primitives.Get(filter->primitive);
        if (!*mesh) {
            return nullptr;
        }
    }
    if (!(*mesh)->IsDrawable()) {
        // An empty mesh is a normal state (a cone not built yet); a broken one is not.
        if ((*mesh)->VertexCount() > 0) {
            _faults.Error(runtime.GetLog(),
                          fmt::format("render: mesh '{}' on '{}' is not drawn: {}", (*mesh)->Name(),
                                      renderer.GetGameObject().Name(), (*mesh)->Problem()));
        }
        return nullptr;
    }
    return mesh;
}

const std::shared_ptr<Texture>* FrameBuilder::ResolveTexture(Runtime& runtime, Material& material) {
    // The lookup runs once per material and frame; a texture that was not found stays in the map
    // as null, so the next renderer does not search for it again.
    auto [slot, added] = _frameTextures.try_emplace(&material);
    if (added) {
        if (material.MainTextureObject()) {
            slot->second = material.MainTextureObject();
        } else if (!material.MainTexture().empty()) {
            slot->second = _textures.Find(material.MainTexture());
            if (!slot->second) {
                _faults.Error(
                    runtime.GetLog(),
                    fmt::format("render: material '{}' names texture '{}', which does not "
                                "exist; drawing it untextured",
                                material.Name(), material.MainTexture()));
            }
        }
    }
    // Items keep this pointer until the batches are emitted, so entries must stay where they are
    // while the map grows.
    return &slot->second;
}

void FrameBuilder::Collect(Runtime& runtime, RenderFrame& frame) {
    _opaque.clear();
    _transparent.clear();
    _casters.clear();
    const Frustum view(frame.viewProjection);
    const Frustum light(frame.lightViewProjection);
    for (MeshRenderer* renderer : runtime.FindComponents<MeshRenderer>()) {
        if (!renderer->IsVisible()) {
            continue;
        }
        const std::shared_ptr<Mesh>* mesh = ResolveMesh(runtime, *renderer);
        if (mesh == nullptr) {
            continue;
        }
        const std::shared_ptr<Material>* material =
            renderer->material ? &renderer->material : &_defaultMaterial;
        const glm::mat4 model = renderer->GetGameObject().LocalToWorld();
        const Bounds bounds = (*mesh)->GetBounds().Transformed(model);
        const bool transparent = renderer->IsTransparent();
        Item item{
            mesh, material, nullptr, renderer->receiveShadows, {model, ToVector(renderer->color)},
            0.0f};
        // Comes before the view test, since an object outside the picture can still throw its
        // shadow into it. The copy is taken while the texture pointer is null; EmitShadows reads
        // only the mesh and the instance.
        if (frame.shadows && renderer->castShadows && !transparent && light.Intersects(bounds)) {
            _casters.push_back(item);
        }
        if (!view.Intersects(bounds)) {
            continue;
        }
        item.texture = ResolveTexture(runtime, **material);
        if (transparent) {
            // For transparent items the distance is the way to the camera, which gives the
            // back-to-front order.
            item.distance = glm::length(bounds.Center() - frame.cameraPosition);
            _transparent.push_back(item);
        } else {
            // For opaque items the same field holds the box's diagonal: 3 by 4 by 0 gives 5.
            // EmitOpaque orders its batches by it.
            item.distance = glm::length(bounds.Size());
            _opaque.push_back(item);
        }
    }
}

// Particles are not tested against the view and share the default material; transform and colour
// come with each instance. All of them join the transparent list, to be sorted by depth among the
// other see-through things.
void FrameBuilder::CollectParticles(Runtime& runtime, RenderFrame& frame) {
    for (ParticleBurst* burst : runtime.FindComponents<ParticleBurst>()) {
        if (!burst->IsActiveAndEnabled() || !burst->IsPlaying()) {
            continue;
        }
        const std::shared_ptr<Mesh>* mesh = &_primitives.Get(
            burst->shape == ParticleShape::Coin ? PrimitiveShape::Cylinder : PrimitiveShape::Box);
        const std::shared_ptr<Texture>* texture = ResolveTexture(runtime, *_defaultMaterial);
        for (const ParticleBurst::Particle& particle : burst->Particles()) {
            _transparent.push_back(
                Item{mesh,
                     &_defaultMaterial,
                     texture,
                     false,
                     {burst->ParticleTransform(particle), ToVector(burst->ParticleColor(particle))},
                     glm::length(particle.position - frame.cameraPosition)});
        }
    }
}

void FrameBuilder::EmitOpaque(RenderFrame& frame) {
    // Equal keys end up side by side, so one pass finds the batches: A, B, A becomes A, A, B, with
    // ranges of 2 and 1 instances.
    std::sort(_opaque.begin(), _opaque.end(), [](const Item& a, const Item& b) {
        return BatchKey(a.mesh, a.material, a.texture, a.receiveShadows) <
               BatchKey(b.mesh, b.material, b.texture, b.receiveShadows);
    });
    // Each batch with the size of its largest instance.
    _sizedBatches.clear();
    for (std::size_t i = 0; i < _opaque.size(); ++i) {
        const Item& item = _opaque[i];
        if (i == 0 || BatchKey(item.mesh, item.material, item.texture, item.receiveShadows) !=
                          BatchKey(_opaque[i - 1].mesh, _opaque[i - 1].material,
                                   _opaque[i - 1].texture, _opaque[i - 1].receiveShadows)) {
            // Runs before the push below, so that firstInstance is the index this instance is
            // about to get.
            _sizedBatches.emplace_back(0.0f, BatchStartingAt(item, frame));
        }
        frame.instances.push_back(item.instance);
        auto& [largest, batch] = _sizedBatches.back();
        ++batch.instanceCount;
        largest = std::max(largest, item.distance);
    }
    // Small things first, the ground and walls last: what stands in front hides much of
    // them, and hidden pixels are dropped before they are shaded.
    std::stable_sort(_sizedBatches.begin(), _sizedBatches.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The batches have changed places but the instances have not; each batch still finds its own
    // through firstInstance.
    for (auto& sized : _sizedBatches) {
        frame.opaqueBatches.push_back(std::move(sized.second));
    }
    _sizedBatches.clear();
}

// Takes what the batch shares from its first item and leaves instanceCount at 0 for the caller to
// count up. It reads item.texture, so items from _casters cannot go through here.
DrawBatch FrameBuilder::BatchStartingAt(const Item& item, const RenderFrame& frame) {
    const Material& material = **item.material;
    DrawBatch batch;
    batch.mesh = *item.mesh;
    batch.material = *item.material;
    batch.texture = *item.texture;
    batch.color = material.GetMainColor();
    batch.tiling = TilingOf(material);
    batch.worldTextureSpace = material.GetTextureSpace() == Material::TextureSpace::World;
    batch.receiveShadows = item.receiveShadows;
    batch.firstInstance = static_cast<std::uint32_t>(frame.instances.size());
    return batch;
}

void FrameBuilder::EmitTransparent(RenderFrame& frame) {
    // Stable, so equal distances keep scene order and do not flicker.
    std::stable_sort(_transparent.begin(), _transparent.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    // Only neighbours merge: A at 9 m, B at 7 and A at 5 stay three batches, since joining the two
    // As would draw one of them out of order.
    for (std::size_t i = 0; i < _transparent.size(); ++i) {
        const Item& item = _transparent[i];
        // Neighbours in depth order with the same look draw as one instanced call; the
        // instances keep their order, so blending stays back to front.
        if (i == 0 ||
            BatchKey(item.mesh, item.material, item.texture, item.receiveShadows) !=
                BatchKey(_transparent[i - 1].mesh, _transparent[i - 1].material,
                         _transparent[i - 1].texture, _transparent[i - 1].receiveShadows)) {
            frame.transparentBatches.push_back(BatchStartingAt(item, frame));
        }
        frame.instances.push_back(item.instance);
        ++frame.transparentBatches.back().instanceCount;
    }
}

void FrameBuilder::EmitShadows(RenderFrame& frame) {
    if (!frame.shadows) {
        return;
    }
    // Depth only: the material does not matter, so one call per mesh.
    std::sort(_casters.begin(), _casters.end(),
              [](const Item& a, const Item& b) { return a.mesh->get() < b.mesh->get(); });
    for (std::size_t i = 0; i < _casters.size(); ++i) {
        const Item& item = _casters[i];
        // Three boxes in three different materials make one batch of 3 here, though EmitOpaque
        // would split them.
        if (i == 0 || item.mesh->get() != _casters[i - 1].mesh->get()) {
            DrawBatch batch;
            batch.mesh = *item.mesh;
            batch.firstInstance = static_cast<std::uint32_t>(frame.instances.size());
            frame.shadowBatches.push_back(std::move(batch));
        }
        frame.instances.push_back(item.instance);
        ++frame.shadowBatches.back().instanceCount;
    }
    // With no caster in the light's view there is nothing to draw into the shadow map, so the
    // frame goes on as one without shadows.
    if (frame.shadowBatches.empty()) {
        frame.shadows = false;
    }
}

}  // namespace engine
