/*
 * Builds scenes of render components from JSON and checks that names, colours, numbers and
 * material references arrive as typed fields. The fixture registers the component types and adds
 * two materials, and Build turns a list of objects into a loaded scene and returns its first root.
 * One test sets fields on many components of a single object, and the other checks the error for a
 * shape name that does not exist.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/components/RenderComponents.h"
#include "engine/core/Runtime.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderTestScene.h"
#include "engine/render/Sky.h"

namespace enginetest {
namespace {

using nlohmann::json;

class RenderContentTest : public ::testing::Test {
protected:
    RenderContentTest() {
        engine::RegisterRenderComponents(_registry);
        _scene.scenes.BuildScenesFrom(_library);
        _library.AddAsset("materials", "Crate", {{"color", "#C08040"}, {"texture", "crate"}});
        _library.AddAsset("materials", "Sky", {{"colors", {{"_SkyColor1", "#3366FF"}}}});
    }

    // The list needs at least one object, because front() on an empty list of roots is undefined.
    // The returned object belongs to the loaded scene.
    engine::GameObject& Build(const json& objects) {
        _library.AddScene("Yard", {{"objects", objects}});
        engine::Scene& built = Scenes(_scene.runtime).LoadSceneImmediately("Yard");
        return *built.RootObjects().front();
    }

    RenderTestScene _scene;
    engine::ComponentRegistry _registry;
    engine::ContentLibrary _library{_scene.runtime, _registry};
};

TEST_F(RenderContentTest, ASceneFileSetsEveryRenderComponentsFields) {
    // json::array makes the list explicit, since a brace list around a single value can otherwise
    // be taken as that value instead of an array of one.
    engine::GameObject& root = Build(json::array({{
        {"name", "Crate"},
        {"components",
         {{{"type", "MeshFilter"}, {"mesh", "box"}},
          {{"type", "MeshRenderer"},
           {"material", {{"material", "Crate"}}},
           {"castShadows", false},
           {"receiveShadows", false},
           {"enabled", true},
           {"color", "#FF000080"}},
          {{"type", "Camera"}, {"fieldOfView", 45}, {"near", 0.5}, {"far", 90}},
          {{"type", "Light"}, {"intensity", 1.5}, {"shadowStrength", 0.5}, {"ambient", "#202020"}},
          {{"type", "Sky"}, {"material", {{"material", "Sky"}}}, {"fogEnd", 0}},
          {{"type", "ParticleBurst"},
           {"count", 5},
           {"shape", "coin"},
           {"playOnEnable", false},
           {"color", "#FFD700"}},
          {{"type", "CharacterRig"},
           {"material", {{"material", "Crate"}}},
           {"height", 2},
           {"pose", "Celebrate"},
           {"celebration", 4}}}},
    }}));

    const auto* filter = root.GetComponent<engine::MeshFilter>();
    EXPECT_EQ(filter->primitive, engine::PrimitiveShape::Box);
    const auto* meshRenderer = root.GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(meshRenderer->material);
    EXPECT_EQ(meshRenderer->material->MainTexture(), "crate");
    EXPECT_FALSE(meshRenderer->castShadows);
    EXPECT_FALSE(meshRenderer->receiveShadows);
    // The renderer's colour ends in alpha 80, which is 128 of 255 or about half, while the Crate
    // material's colour gives no alpha.
    EXPECT_TRUE(meshRenderer->IsTransparent());
    EXPECT_EQ(root.GetComponent<engine::Camera>()->fieldOfView, 45.0f);
    EXPECT_EQ(root.GetComponent<engine::Camera>()->farClip, 90.0f);
    EXPECT_EQ(root.GetComponent<engine::Light>()->intensity, 1.5f);
    // The bytes of #3366FF are 51, 102 and 255; divided by 255 they give 0.2, 0.4 and 1. With no
    // alpha digits in the text, alpha is 1.
    EXPECT_EQ(root.GetComponent<engine::Sky>()->Top(), (engine::Color{0.2f, 0.4f, 1.0f, 1.0f}));
    const auto* burst = root.GetComponent<engine::ParticleBurst>();
    EXPECT_EQ(burst->shape, engine::ParticleShape::Coin);
    // The burst would be free to start on load, so this shows that playOnEnable was read as false.
    EXPECT_FALSE(burst->IsPlaying());
    const auto* rig = root.GetComponent<engine::CharacterRig>();
    EXPECT_EQ(rig->height, 2.0f);
    EXPECT_EQ(rig->pose, "Celebrate");
    // Renderer and rig each name "Crate" separately, and both references must lead to the same
    // material.
    EXPECT_EQ(rig->WornMaterial(), meshRenderer->material);
}

TEST_F(RenderContentTest, AnUnknownShapeNameFailsWithTheChoices) {
    try {
        Build(json::array(
            {{{"name", "Thing"}, {"components", {{{"type", "MeshFilter"}, {"mesh", "teapot"}}}}}}));
        FAIL() << "expected a content error";
    } catch (const engine::ContentError& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find("Thing"), std::string::npos) << what;
        // The choices are searched for as one string, so their order and separators matter as
        // well; a new shape means changing this text.
        EXPECT_NE(what.find("box, sphere, capsule, cylinder, cone, plane"), std::string::npos)
            << what;
    }
}

}  // namespace
}  // namespace enginetest
