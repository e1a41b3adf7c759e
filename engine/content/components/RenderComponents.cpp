/*
 * Describes the render components to the registry, tying each JSON key to a member. Field entries
 * read a value by the member's type, while Enum entries translate a fixed set of words into enum
 * values. The key strings are the file format and need not match the member names, so a member can
 * be renamed without touching content files.
 */
#include "engine/content/components/RenderComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/MaterialAsset.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Sky.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    // "near" and "far" fill nearClip and farClip.
    registry.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("near", &Camera::nearClip)
        .Field("far", &Camera::farClip)
        .Field("clearColor", &Camera::clearColor);
    // "ambient" fills ambientColor, so it takes a colour and not a strength like "intensity".
    registry.Register<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadows", &Light::shadows)
        .Field("shadowDistance", &Light::shadowDistance)
        .Field("ambient", &Light::ambientColor);
    // "mesh" picks one of the built-in primitive shapes by word; it does not name a mesh asset. A
    // new PrimitiveShape needs a word here before files can use it.
    registry.Register<MeshFilter>("MeshFilter")
        .Enum("mesh", &MeshFilter::primitive,
              {{"box", PrimitiveShape::Box},
               {"sphere", PrimitiveShape::Sphere},
               {"capsule", PrimitiveShape::Capsule},
               {"cylinder", PrimitiveShape::Cylinder},
               {"cone", PrimitiveShape::Cone},
               {"plane", PrimitiveShape::Plane}});
    registry.Register<MeshRenderer>("MeshRenderer")
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows)
        .Field("enabled", &MeshRenderer::enabled)
        .Field("transparent", &MeshRenderer::transparent)
        .Field("color", &MeshRenderer::color);
    registry.Register<Sky>("Sky")
        .Field("material", &Sky::material)
        .Field("fogStart", &Sky::fogStart)
        .Field("fogEnd", &Sky::fogEnd);
    // "shape" uses its own words and enum, so the "box" of a MeshFilter is not valid here, where
    // the word is "cube".
    registry.Register<ParticleBurst>("ParticleBurst")
        .Field("count", &ParticleBurst::count)
        .Field("speed", &ParticleBurst::speed)
        .Field("lifetime", &ParticleBurst::lifetime)
        .Field("color", &ParticleBurst::color)
        .Field("gravity", &ParticleBurst::gravity)
        .Field("size", &ParticleBurst::size)
        .Field("spread", &ParticleBurst::spread)
        .Field("playOnEnable", &ParticleBurst::playOnEnable)
        .Enum("shape", &ParticleBurst::shape,
              {{"cube", ParticleShape::Cube},
               {"coin", ParticleShape::Coin},
               {"quad", ParticleShape::Quad}});
    // These are plain fields with no rule between them, so nothing here checks that one fits
    // another.
    registry.Register<CharacterRig>("CharacterRig")
        .Field("material", &CharacterRig::material)
        .Field("height", &CharacterRig::height)
        .Field("pose", &CharacterRig::pose)
        .Field("celebration", &CharacterRig::celebration)
        .Field("celebrationScale", &CharacterRig::celebrationScale);
}

}  // namespace engine
