/*
 * Checks the object tree: how local and world transforms relate, what reparenting does to pose,
 * active state and scene, and how lookups walk children and loaded scenes. Scene tests first
 * register a builder under a name and then load it, so the objects are found again by name or by
 * component type. Where hooks matter, a Recorder writes them to the fixture's log.
 */
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/HookRecorder.h"
#include "engine/scene/SceneManager.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::Scene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Same orientation, whichever sign the quaternion has.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
    // A quaternion and its negative describe the same rotation, so for unit quaternions the dot
    // product is 1 or -1 when they agree; the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

// Two empty types, so a search by type can be seen to return one and not the other.
class Marker : public engine::Component {};
class OtherMarker : public engine::Component {};

using HierarchyTest = RuntimeTest;

// A child's world position is its local one scaled, rotated and then moved by the parent: (1, 0,
// 0) becomes (2, 0, 0), then (0, 0, -2), then (10, 0, -2).
TEST_F(HierarchyTest, ChildWorldTransformComposesParentPositionRotationAndScale) {
    GameObject& parent = _runtime.CreateObject("P");
    parent.SetLocalPosition({10.0f, 0.0f, 0.0f});
    parent.SetEulerAngles({0.0f, 90.0f, 0.0f});
    parent.SetLocalScale(glm::vec3(2.0f));
    GameObject& child = _runtime.CreateObject("C");
    child.SetParent(&parent, false);
    child.SetLocalPosition({1.0f, 0.0f, 0.0f});
    child.SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));

    // Yaw 90 turns +X to -Z; the parent's scale doubles the offset.
    ExpectNear(child.Position(), {10.0f, 0.0f, -2.0f});
    // Both rotations are about Y, so the angles simply add: 90 + 30.
    EXPECT_NEAR(child.EulerAngles().y, 120.0f, 1e-3f);
    ExpectNear(child.Forward(), child.Rotation() * glm::vec3(0, 0, 1));

    // The way back: the world offset from the parent is (0, 4, 0), the yaw leaves it as it is, and
    // dividing by the scale of 2 gives a local (0, 2, 0).
    child.SetPosition({10.0f, 4.0f, 0.0f});
    ExpectNear(child.Position(), {10.0f, 4.0f, 0.0f});
    ExpectNear(child.LocalPosition(), {0.0f, 2.0f, 0.0f});
}

// By default SetParent recomputes the local pose so that the object stays where it is in the
// world. With false the local values are kept and the object moves along with its new parent.
TEST_F(HierarchyTest, SetParentKeepsWorldPoseOrLocalPoseAsAsked) {
    GameObject& parent = _runtime.CreateObject("P");
    parent.SetLocalPosition({1.0f, 2.0f, 3.0f});
    parent.SetEulerAngles({0.0f, 45.0f, 0.0f});

    GameObject& kept = _runtime.CreateObject("Kept");
    kept.SetLocalPosition({5.0f, 5.0f, 5.0f});
    kept.SetEulerAngles({0.0f, 10.0f, 0.0f});
    const glm::quat keptRotation = kept.Rotation();
    kept.SetParent(&parent);
    EXPECT_EQ(kept.Parent(), &parent);
    ExpectNear(kept.Position(), {5.0f, 5.0f, 5.0f});
    ExpectSameRotation(kept.Rotation(), keptRotation);

    GameObject& local = _runtime.CreateObject("Local");
    local.SetLocalPosition({1.0f, 0.0f, 0.0f});
    local.SetParent(&parent, false);
    ExpectNear(local.LocalPosition(), {1.0f, 0.0f, 0.0f});
    // The local offset of one unit along X lies along the parent's right axis, as the parent is
    // turned but not scaled.
    ExpectNear(local.Position(), parent.Position() + parent.Right());
}

TEST_F(HierarchyTest, DetachKeepsWorldPosition) {
    GameObject& parent = _runtime.CreateObject("P");
    parent.SetLocalPosition({0.0f, 10.0f, 0.0f});
    parent.SetEulerAngles({0.0f, 90.0f, 0.0f});
    GameObject& child = _runtime.CreateObject("C");
    child.SetParent(&parent, false);
    child.SetLocalPosition({0.0f, 0.0f, 3.0f});
    // The yaw of 90 turns the local +Z offset to +X, which puts the child at (3, 10, 0).
    const glm::vec3 world = child.Position();

    child.SetParent(nullptr);

    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_THAT(parent.Children(), IsEmpty());
    ExpectNear(child.Position(), world);
    // Without a parent, local and world position are the same thing.
    ExpectNear(child.LocalPosition(), world);
}

// Neither a descendant nor the object itself is accepted as parent. Both calls leave the tree as
// it was, so the walk up from "B" still ends at "A".
TEST_F(HierarchyTest, ParentingThatWouldMakeACycleIsRefused) {
    GameObject& a = _runtime.CreateObject("A");
    GameObject& b = _runtime.CreateObject("B");
    b.SetParent(&a);

    a.SetParent(&b);
    a.SetParent(&a);

    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(&b.Root(), &a);
}

// Being active depends on the ancestors too. "A" is never switched off itself, yet moving under a
// hidden parent disables it at once, and moving out enables it again without a second Awake.
TEST_F(HierarchyTest, ReparentingUnderHiddenParentDisablesAndBackEnables) {
    GameObject& hidden = _runtime.CreateObject("Hidden");
    hidden.SetActive(false);
    Recorder& a = Spawn("A");
    _log.clear();

    a.GetGameObject().SetParent(&hidden);
    EXPECT_THAT(_log, ElementsAre("OnDisable:A"));
    a.GetGameObject().SetParent(nullptr);
    EXPECT_THAT(_log, ElementsAre("OnDisable:A", "OnEnable:A"));
}

// A subtree belongs to the scene of its parent. Moving "Mover" takes its child along, so the first
// scene drops from 2 objects to 0 and the second grows from 1 to 3.
TEST_F(HierarchyTest, ParentingToAnObjectOfAnotherSceneMovesTheSubtree) {
    Scenes(_runtime).RegisterScene("First", [](Scene& scene) {
        GameObject& mover = scene.CreateObject("Mover");
        scene.CreateObject("MoverChild").SetParent(&mover);
    });
    Scenes(_runtime).RegisterScene("Second", [](Scene& scene) { scene.CreateObject("Anchor"); });
    Scene& first = Scenes(_runtime).LoadSceneImmediately("First");
    Scene& second = Scenes(_runtime).LoadSceneImmediately("Second");
    GameObject& mover = *_runtime.FindByName("Mover");
    GameObject& moverChild = *_runtime.FindByName("MoverChild");
    // Makes a wrongful destruction visible, as it would log OnDestroy during the unload below.
    mover.AddComponent<Recorder>(_log, "Mover");

    mover.SetParent(_runtime.FindByName("Anchor"));

    EXPECT_EQ(&mover.OwnerScene(), &second);
    EXPECT_EQ(&moverChild.OwnerScene(), &second);
    EXPECT_EQ(first.ObjectCount(), 0u);
    EXPECT_EQ(second.ObjectCount(), 3u);

    // Unloading the old scene leaves the moved subtree alone.
    Scenes(_runtime).UnloadSceneAsync("First");
    // The unload is asynchronous and needs frames to run before the scene is gone.
    RunFrames(2);
    EXPECT_EQ(Scenes(_runtime).GetSceneByName("First"), nullptr);
    EXPECT_EQ(Count(_log, "OnDestroy:Mover"), 0);
    EXPECT_EQ(_runtime.FindByName("MoverChild"), &moverChild);
}

// The hidden enemy is in the scene loaded first, so it would be the first hit if hidden objects
// were not skipped. The visible ones come back in creation order.
TEST_F(HierarchyTest, FindWithTagLooksInEveryLoadedSceneAndSkipsHiddenObjects) {
    Scenes(_runtime).RegisterScene("First", [](Scene& scene) {
        GameObject& hidden = scene.CreateObject("HiddenEnemy");
        hidden.SetTag("Enemy");
        hidden.SetActive(false);
    });
    Scenes(_runtime).RegisterScene("Second", [](Scene& scene) {
        scene.CreateObject("Enemy1").SetTag("Enemy");
        scene.CreateObject("Player").SetTag("Player");
        scene.CreateObject("Enemy2").SetTag("Enemy");
    });
    Scenes(_runtime).LoadSceneImmediately("First");
    Scenes(_runtime).LoadSceneImmediately("Second");

    ASSERT_NE(_runtime.FindWithTag("Player"), nullptr);
    EXPECT_EQ(_runtime.FindWithTag("Player")->Name(), "Player");
    EXPECT_TRUE(_runtime.FindWithTag("Player")->CompareTag("Player"));
    EXPECT_EQ(_runtime.FindWithTag("Enemy")->Name(), "Enemy1");
    std::vector<std::string> enemies;
    for (GameObject* enemy : _runtime.FindAllWithTag("Enemy")) {
        enemies.push_back(enemy->Name());
    }
    EXPECT_THAT(enemies, ElementsAre("Enemy1", "Enemy2"));
    EXPECT_EQ(_runtime.FindWithTag("Nobody"), nullptr);
    // The lookup by name skips hidden objects as well.
    EXPECT_EQ(_runtime.FindByName("HiddenEnemy"), nullptr);
}

// The default search covers every loaded scene but leaves out hidden objects; passing true adds
// them. The results are compared without regard to order.
TEST_F(HierarchyTest, FindComponentsSearchesAllScenesAndHiddenOnlyWhenAsked) {
    Scenes(_runtime).RegisterScene("First", [](Scene& scene) {
        scene.CreateObject("M1").AddComponent<Marker>();
        GameObject& hidden = scene.CreateObject("M2");
        hidden.AddComponent<Marker>();
        hidden.SetActive(false);
    });
    Scenes(_runtime).RegisterScene("Second", [](Scene& scene) {
        scene.CreateObject("M3").AddComponent<Marker>();
        scene.CreateObject("Other").AddComponent<OtherMarker>();
    });
    Scenes(_runtime).LoadSceneImmediately("First");
    Scenes(_runtime).LoadSceneImmediately("Second");

    auto names = [](const std::vector<Marker*>& found) {
        std::vector<std::string> result;
        for (Marker* marker : found) {
            result.push_back(marker->GetGameObject().Name());
        }
        return result;
    };
    EXPECT_THAT(names(_runtime.FindComponents<Marker>()), UnorderedElementsAre("M1", "M3"));
    EXPECT_THAT(names(_runtime.FindComponents<Marker>(true)),
                UnorderedElementsAre("M1", "M2", "M3"));
    ASSERT_NE(_runtime.FindComponent<OtherMarker>(), nullptr);
    EXPECT_EQ(_runtime.FindComponent<OtherMarker>()->GetGameObject().Name(), "Other");

    // A component whose object is being destroyed is not found any more.
    _runtime.Destroy(_runtime.FindByName("Other")->GetComponent<OtherMarker>()->GetGameObject());
    // Destroy is deferred, so a frame has to pass before the component is checked to be gone.
    RunFrames(1);
    EXPECT_EQ(_runtime.FindComponent<OtherMarker>(), nullptr);
}

TEST_F(HierarchyTest, GetComponentInChildrenSearchesDepthFirstAndSkipsHiddenUnlessAsked) {
    GameObject& root = _runtime.CreateObject("Root");
    GameObject& hiddenBranch = _runtime.CreateObject("HiddenBranch");
    hiddenBranch.SetParent(&root);
    GameObject& hiddenLeaf = _runtime.CreateObject("HiddenLeaf");
    hiddenLeaf.SetParent(&hiddenBranch);
    hiddenLeaf.AddComponent<Marker>();
    // Only the branch is switched off, not the leaf that carries the Marker. The default search
    // must still pass over the leaf, because it is hidden through its parent.
    hiddenBranch.SetActive(false);
    GameObject& branch = _runtime.CreateObject("Branch");
    branch.SetParent(&root);
    GameObject& leaf = _runtime.CreateObject("Leaf");
    leaf.SetParent(&branch);
    leaf.AddComponent<Marker>();

    ASSERT_NE(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(&root.GetComponentInChildren<Marker>()->GetGameObject(), &leaf);
    // With hidden objects included, the leaf of the branch that was attached first wins.
    EXPECT_EQ(&root.GetComponentInChildren<Marker>(true)->GetGameObject(), &hiddenLeaf);
    EXPECT_EQ(root.GetComponentInChildren<OtherMarker>(true), nullptr);
    std::vector<Marker*> all;
    root.GetComponentsInChildren<Marker>(all, true);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(root.FindChild("Branch"), &branch);
    // FindChild looks at direct children only, and "Leaf" is a grandchild.
    EXPECT_EQ(root.FindChild("Leaf"), nullptr);
}

// Loading a second scene does not make it the active one: new objects keep going to the first
// until SetActiveScene is called. An unknown name returns false and leaves the active scene
// unchanged.
TEST_F(HierarchyTest, ObjectsCreatedAtRunTimeGoToTheActiveScene) {
    Scenes(_runtime).RegisterScene("First", [](Scene&) {});
    Scenes(_runtime).RegisterScene("Second", [](Scene&) {});
    Scene& first = Scenes(_runtime).LoadSceneImmediately("First");
    Scene& second = Scenes(_runtime).LoadSceneImmediately("Second");

    EXPECT_EQ(&_runtime.CreateObject("InFirst").OwnerScene(), &first);
    ASSERT_TRUE(Scenes(_runtime).SetActiveScene("Second"));
    EXPECT_EQ(&_runtime.CreateObject("InSecond").OwnerScene(), &second);
    EXPECT_FALSE(Scenes(_runtime).SetActiveScene("Missing"));
    EXPECT_EQ(&Scenes(_runtime).ActiveScene(), &second);
}

}  // namespace
}  // namespace enginetest
