/*
 * Checks which scenes the content validator accepts once the game's components are registered.
 * Small JSON scenes go through Validate, which turns the validator's ContentError into a string
 * and gives an empty one for a sound scene. One test feeds it scenes with a missing or conflicting
 * part and looks for the object, field and reason in the message; the other feeds it scenes whose
 * parts sit in less obvious but valid places and expects no message.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/platform/Platform.h"
#include "game/GameComponents.h"

namespace gametest {
namespace {

// Validation of one scene, with the game's components and one spare template; the
// message of the first error, empty when the scene is sound.
std::string Validate(const std::string& scene) {
    // A new platform for each call, so that no scene or template from an earlier case is left to
    // collide with Level1 or to be validated again.
    engine::Platform platform{engine::Platform::Output::Headless};
    platform.GetRuntime().GetLog().SetEchoToStandardError(false);
    // Has to come before ValidateAll, which can check component types and their needs only once
    // they are registered.
    game::RegisterGameComponents(platform.Registry());
    // Gives scenes a template they can name, as the boss in the passing scenes does for
    // _bossSpawn.
    platform.Content().AddTemplate("Minion", nlohmann::json::parse(R"({"name": "Minion"})"));
    platform.Content().AddScene("Level1", nlohmann::json::parse(scene));
    // Only validation is inside the try. A typing mistake in a test's JSON makes parse throw past
    // it and fails the test, instead of passing for a refusal.
    try {
        platform.Content().ValidateAll();
    } catch (const engine::ContentError& error) {
        return error.what();
    }
    return {};
}

// The parts an enemy of each kind needs, after its own component.
const char* const EnemyParts =
    R"({"type": "Rigidbody"}, {"type": "CapsuleCollider"}, {"type": "NavMeshAgent"})";

// The components come as JSON text, separated by commas and without the outer brackets. The object
// is nested under Props so that messages have to give the full path, 'Props/Thing', and not just a
// name.
std::string OneObject(const std::string& components) {
    return R"({"objects": [{"name": "Props", "children": [{"name": "Thing", "components": [)" +
           components + "]}]}]}";
}

TEST(ContentRulesTest, WhatARunOnlyLogsTheValidatorRefuses) {
    // The label is printed on failure, and every entry of mentions must occur somewhere in the one
    // message, in any order.
    struct Case {
        const char* what;
        std::string scene;
        std::vector<std::string> mentions;
    };
    // Since only the first error is reported, each scene has a single thing wrong. The boss, for
    // example, gets all of EnemyParts so that nothing but _bossSpawn is missing. In the mesh case
    // three vertices allow indices 0 to 2, so 3 is the first one out of range; the last case uses
    // a correct mesh, which leaves the Rigidbody beside it as the only reason to refuse.
    const Case cases[] = {
        {"a throwable without a body",
         OneObject(R"({"type": "BoxCollider"}, {"type": "ThrowbableObject"})"),
         {"scenes/Level1.json: object 'Props/Thing': field 'components': ThrowbableObject needs "
          "a Rigidbody on the same object"}},
        {"an enemy without a body",
         OneObject(R"({"type": "NavMeshAgent"}, {"type": "EnemyBehavior"})"),
         {"'Props/Thing'", "'components'", "EnemyBehavior needs a Rigidbody"}},
        {"an enemy that cannot move",
         OneObject(R"({"type": "Rigidbody"}, {"type": "EnemyBehavior"})"),
         {"'Props/Thing'", "'components'", "EnemyBehavior needs a NavMeshAgent", "never moves"}},
        {"a minion that cannot move",
         OneObject(R"({"type": "Rigidbody"}, {"type": "BossSmall"})"),
         {"BossSmall needs a NavMeshAgent"}},
        {"a boss with no minions to release",
         OneObject(std::string(EnemyParts) + R"(, {"type": "Boss"})"),
         {"'Props/Thing'", "field 'Boss._bossSpawn': must be set"}},
        {"a minion group without a body",
         OneObject(R"({"type": "BossGroupBehaviour"})"),
         {"BossGroupBehaviour needs a Rigidbody"}},
        {"a player without a body",
         OneObject(R"({"type": "PlayerController"})"),
         {"PlayerController needs a Rigidbody"}},
        {"a zoom without a camera",
         OneObject(R"({"type": "ZoomInZoomOut"})"),
         {"ZoomInZoomOut needs a Camera"}},
        {"a camera rig without a camera",
         OneObject(R"({"type": "CameraFollow"})"),
         {"CameraFollow needs a Camera on its object or a child"}},
        {"a view cone with nothing to draw into",
         OneObject(R"({"type": "FOVBuilder"})"),
         {"FOVBuilder needs a MeshFilter"}},
        {"a button whose method has no target",
         OneObject(R"({"type": "Button", "method": "SetActive"})"),
         {"'Props/Thing'", "field 'Button.target': must be set: method 'SetActive'"}},
        {"a mesh collider with a triangle past its vertices",
         OneObject(R"({"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]],
                       "triangles": [0, 1, 3]})"),
         {"field 'MeshCollider.triangles'", "index 3 is out of range"}},
        {"a mesh collider inside a body",
         OneObject(R"({"type": "Rigidbody"}, {"type": "MeshCollider",
                       "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 1, 2]})"),
         {"'components'", "a MeshCollider cannot move with a Rigidbody"}},
    };
    for (const Case& c : cases) {
        const std::string message = Validate(c.scene);
        // An accepted scene ends the test here, as there would be no message to search.
        ASSERT_FALSE(message.empty()) << c.what;
        for (const std::string& mention : c.mentions) {
            EXPECT_NE(message.find(mention), std::string::npos) << c.what << ": " << message;
        }
    }
}

TEST(ContentRulesTest, PartsFoundWhereTheComponentsLookForThemPass) {
    // The counterpart of the refusals above: a need may be met by a reference or by a child
    // object. The enemy has no NavMeshAgent of its own but names the one on the object with id
    // legs, and the rig has no Camera but its child Eye does. A rule that looked only at the
    // component's own object would refuse both.
    const std::string scenes[] = {
        // An enemy moved by an agent it names; a boss with its minions' template.
        R"({"objects": [{"name": "Legs", "id": "legs", "components": [{"type": "NavMeshAgent"}]},
            {"name": "Enemy", "components": [{"type": "Rigidbody"},
                {"type": "EnemyBehavior", "_navAgent": {"object": "legs"}}]},
            {"name": "Boss", "components": [{"type": "Rigidbody"}, {"type": "NavMeshAgent"},
                {"type": "Boss", "_bossSpawn": {"template": "Minion"}}]}]})",
        // A camera rig whose camera sits on a child; a button with its target.
        R"({"objects": [{"name": "Rig", "components": [{"type": "CameraFollow"}],
              "children": [{"name": "Eye", "components": [{"type": "Camera"}]}]},
            {"name": "Panel", "id": "panel"},
            {"name": "Close", "components": [
                {"type": "Button", "target": {"object": "panel"}, "method": "SetActive",
                 "argument": false}]}]})",
    };
    for (const std::string& scene : scenes) {
        // Comparing with an empty string, rather than testing for emptiness, prints the
        // validator's message when a scene is refused.
        EXPECT_EQ(Validate(scene), "");
    }
}

}  // namespace
}  // namespace gametest
