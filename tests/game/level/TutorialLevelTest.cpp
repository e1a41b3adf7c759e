/*
 * Loads the shipped tutorial level headless and inspects its objects without running a frame. The
 * fixture registers the game components, scans the content folder and loads the scene, in that
 * order, because the scene needs both to be built. The tests find the hints by tag through the
 * runtime, and the props and groups by component through the level, then compare their number,
 * places and parts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "game/enemies/EnemyGroupBehavior.h"
#include "game/level/HoverMarker.h"
#include "game/player/ThrowbableObject.h"

namespace gametest {
namespace {

// The shipped tutorial level, loaded on its own and not run: what its objects are, not
// what they do (the hiding itself belongs to the player's and the enemy count's tests).
class ShippedTutorial : public ::testing::Test {
protected:
    ShippedTutorial() {
        _platform.GetRuntime().GetLog().SetEchoToStandardError(false);
        game::RegisterGameComponents(_platform.Registry());
        _platform.Content().Scan(TOSSFALL_CONTENT_DIR);
        // The scene manager's scene, not a copy; the pointer is good only while the level stays
        // loaded.
        _level = &Scenes(_platform.GetRuntime()).LoadSceneImmediately("Level1");
    }

    engine::Runtime& Runtime() { return _platform.GetRuntime(); }

    // Goes through the level's objects in their stored order. An object with several components of
    // the type adds each of them, and no match gives an empty list.
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> found;
        for (const auto& object : _level->Objects()) {
            for (T* component : object->GetComponents<T>()) {
                found.push_back(component);
            }
        }
        return found;
    }

    // Distance on the ground plane, with height left out because a hint hangs above what it marks:
    // from (0, 0, 0) to (1, 3, 0) it is 1.
    static float Across(const engine::GameObject& a, const engine::GameObject& b) {
        const glm::vec3 d = a.Position() - b.Position();
        return glm::length(glm::vec2(d.x, d.z));
    }

private:
    engine::Platform _platform{engine::Platform::Output::Headless};
    engine::Scene* _level = nullptr;
};

TEST_F(ShippedTutorial, HasOnePickupHintOverAPropAndOneEnemyHintOverTheOnlyGroup) {
    const std::vector<engine::GameObject*> pickupHints = Runtime().FindAllWithTag("Pickup");
    const std::vector<engine::GameObject*> enemyHints = Runtime().FindAllWithTag("EnemyUI");
    // Asserted, not just expected, because the first element of both lists is read below.
    ASSERT_EQ(pickupHints.size(), 1u);
    ASSERT_EQ(enemyHints.size(), 1u);

    bool overAProp = false;
    for (const game::ThrowbableObject* prop : All<game::ThrowbableObject>()) {
        // One prop within 1 m of the hint is enough; the others may lie anywhere.
        overAProp = overAProp || Across(prop->GetGameObject(), *pickupHints[0]) < 1.0f;
    }
    EXPECT_TRUE(overAProp);

    const std::vector<game::EnemyGroupBehavior*> groups = All<game::EnemyGroupBehavior>();
    ASSERT_EQ(groups.size(), 1u);
    // One to three members: an empty group would leave the hint pointing at nobody.
    EXPECT_GE(groups[0]->_enemies.size(), 1u);
    EXPECT_LE(groups[0]->_enemies.size(), 3u);
    EXPECT_LT(Across(groups[0]->GetGameObject(), *enemyHints[0]), 3.0f);
}

TEST_F(ShippedTutorial, HintsAreOnlyPicturesThatMove) {
    for (const char* tag : {"Pickup", "EnemyUI"}) {
        SCOPED_TRACE(tag);
        engine::GameObject* hint = Runtime().FindWithTag(tag);
        // Stops here when the tag is gone, since the searches below go through the pointer.
        ASSERT_NE(hint, nullptr);
        // Nothing to bump into, stand on or carry: hiding one changes only the picture.
        std::vector<engine::Collider*> colliders;
        hint->GetComponentsInChildren(colliders, true);
        EXPECT_TRUE(colliders.empty());
        std::vector<game::ThrowbableObject*> throwables;
        hint->GetComponentsInChildren(throwables, true);
        EXPECT_TRUE(throwables.empty());
        std::vector<game::HoverMarker*> markers;
        hint->GetComponentsInChildren(markers, true);
        // The marker may sit on the hint itself or on a child, so one anywhere beneath it passes.
        EXPECT_FALSE(markers.empty());
    }
}

}  // namespace
}  // namespace gametest
