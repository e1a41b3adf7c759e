/*
 * Checks how objects and components are destroyed and what handles report afterwards. Destroy only
 * records a request; the hooks run and handles go empty at the end of a frame, so the tests call
 * RunFrames or RunFrame before looking at the result. Recorders write their hooks to a shared log,
 * and handles watch targets whose plain references would dangle. The last tests cover objects kept
 * alive while their scene is unloaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Handle.h"
#include "engine/core/HookRecorder.h"
#include "engine/scene/SceneManager.h"

namespace enginetest {
namespace {

using engine::Component;
using engine::GameObject;
using engine::Handle;
using engine::HandleCast;
using engine::Scene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An empty second component type, so that handle casts have something to tell apart from Recorder.
class Marker : public engine::Component {};

using DestroyTest = RuntimeTest;

TEST_F(DestroyTest, DestroyWaitsForTheEndOfTheFrame) {
    Recorder& killer = Spawn("Killer");
    Recorder& victim = Spawn("Victim");
    Recorder& witness = Spawn("Witness");
    Handle<GameObject> victimObject = victim.GetGameObject().GetHandle();
    Handle<Recorder> victimComponent(victim);
    RunFrames(1);
    // Asks for the victim's destruction in the middle of Update, while the victim's own Update and
    // the whole LateUpdate pass are still to come.
    killer.onUpdate = [&](Recorder& self) { self.GetRuntime().Destroy(*victimObject); };
    bool validInLateUpdate = false;
    witness.onLateUpdate = [&](Recorder&) {
        // Both handles and the lookup by name must still work here, later in the same frame as the
        // request.
        validInLateUpdate =
            victimObject && victimComponent && _runtime.FindByName("Victim") == victimObject.Get();
    };
    _log.clear();

    RunFrames(1);

    EXPECT_TRUE(validInLateUpdate);
    // The victim completes the frame like the others, and only then gets OnDisable followed by
    // OnDestroy.
    EXPECT_THAT(_log, ElementsAre("Update:Killer", "Update:Victim", "Update:Witness",
                                  "LateUpdate:Killer", "LateUpdate:Victim", "LateUpdate:Witness",
                                  "OnDisable:Victim", "OnDestroy:Victim"));
    EXPECT_FALSE(victimObject);
    EXPECT_FALSE(victimComponent);
    EXPECT_EQ(victimObject, nullptr);
    EXPECT_EQ(_runtime.FindByName("Victim"), nullptr);
    EXPECT_EQ(_runtime.LiveComponentCount(), 2u);
}

TEST_F(DestroyTest, DestroyAfterADelayCountsScaledTime) {
    Recorder& victim = Spawn("Victim");
    Handle<GameObject> handle = victim.GetGameObject().GetHandle();
    // The delay falls due on the 30th frame that moves scaled time. After 29 the object is alive,
    // 100 frames at time scale zero add nothing, and one more at normal speed destroys it.
    _runtime.Destroy(victim.GetGameObject(), 0.5f);

    RunFrames(29);
    EXPECT_TRUE(handle);
    _runtime.GetTime().SetTimeScale(0.0f);
    RunFrames(100);
    EXPECT_TRUE(handle);
    _runtime.GetTime().SetTimeScale(1.0f);
    RunFrames(1);

    EXPECT_FALSE(handle);
    EXPECT_EQ(Count(_log, "OnDestroy:Victim"), 1);
}

TEST_F(DestroyTest, ChildrenAreDestroyedBeforeTheirParents) {
    Recorder& parent = Spawn("P");
    Recorder& child = Spawn("C");
    Recorder& grandchild = Spawn("G");
    Recorder& sibling = Spawn("S");
    child.GetGameObject().SetParent(&parent.GetGameObject());
    grandchild.GetGameObject().SetParent(&child.GetGameObject());
    sibling.GetGameObject().SetParent(&parent.GetGameObject());
    Handle<GameObject> grandchildHandle = grandchild.GetGameObject().GetHandle();
    // Only the root is named; the three objects below it go with it.
    _runtime.Destroy(parent.GetGameObject());
    _log.clear();

    RunFrames(1);

    const int g = IndexOf(_log, "OnDestroy:G");
    const int c = IndexOf(_log, "OnDestroy:C");
    const int s = IndexOf(_log, "OnDestroy:S");
    const int p = IndexOf(_log, "OnDestroy:P");
    ASSERT_TRUE(g >= 0 && c >= 0 && s >= 0 && p >= 0);
    // The order is fixed from leaf to root: G before C, and C and S before P. No order is asked
    // for between the siblings C and S.
    EXPECT_LT(g, c);
    EXPECT_LT(c, p);
    EXPECT_LT(s, p);
    EXPECT_LT(IndexOf(_log, "OnDisable:G"), g);
    EXPECT_FALSE(grandchildHandle);
    EXPECT_EQ(_runtime.LiveComponentCount(), 0u);
}

TEST_F(DestroyTest, DestroyingAChildUnlinksItFromItsParent) {
    Recorder& parent = Spawn("P");
    Recorder& child = Spawn("C");
    child.GetGameObject().SetParent(&parent.GetGameObject());

    // The parent lives on, so its child list must drop the entry or it would hold a destroyed
    // object.
    _runtime.Destroy(child.GetGameObject());
    RunFrames(1);

    EXPECT_THAT(parent.GetGameObject().Children(), IsEmpty());
    EXPECT_EQ(Count(_log, "OnDestroy:P"), 0);
}

TEST_F(DestroyTest, DestroyRequestedTwiceRunsTheHooksOnce) {
    Recorder& victim = Spawn("Victim");
    _runtime.Destroy(victim.GetGameObject());
    _runtime.Destroy(victim.GetGameObject());
    // The delayed request is still pending when the object goes in the first frame. It must then
    // find nothing to do, and 120 frames run well past its one second.
    _runtime.Destroy(victim.GetGameObject(), 1.0f);

    RunFrames(120);

    EXPECT_EQ(Count(_log, "OnDestroy:Victim"), 1);
}

TEST_F(DestroyTest, DestroyRequestedByOnDestroyRunsInTheSamePass) {
    Recorder& first = Spawn("First");
    Recorder& second = Spawn("Second");
    Handle<GameObject> secondObject = second.GetGameObject().GetHandle();
    // Adds a request while the destroy pass is already under way. The pass has to pick it up
    // before it ends, since just one frame is run.
    first.onDestroy = [&](Recorder& self) { self.GetRuntime().Destroy(*secondObject); };
    _runtime.Destroy(first.GetGameObject());

    RunFrames(1);

    EXPECT_FALSE(secondObject);
    EXPECT_EQ(Count(_log, "OnDestroy:Second"), 1);
}

// OnDestroy pairs with Awake: a component on an object that was never shown goes away without any
// hook.
TEST_F(DestroyTest, ComponentThatNeverWokeGetsNoOnDestroy) {
    GameObject& object = _runtime.CreateObject("Hidden");
    object.SetActive(false);
    object.AddComponent<Recorder>(_log, "Hidden");

    _runtime.Destroy(object);
    RunFrames(1);

    EXPECT_THAT(_log, IsEmpty());
}

TEST_F(DestroyTest, DestroyingAComponentLeavesItsObject) {
    GameObject& object = _runtime.CreateObject("O");
    Recorder& doomed = object.AddComponent<Recorder>(_log, "Doomed");
    object.AddComponent<Recorder>(_log, "Kept");
    Handle<Recorder> doomedHandle(doomed);
    RunFrames(1);
    _log.clear();

    _runtime.Destroy(doomed);
    // Destroying a single component is put off to the end of the frame just as it is for an
    // object.
    EXPECT_TRUE(doomedHandle);
    RunFrames(1);

    EXPECT_FALSE(doomedHandle);
    EXPECT_EQ(Count(_log, "OnDestroy:Doomed"), 1);
    // The object keeps its other component and can still be found by name.
    EXPECT_EQ(object.Components().size(), 1u);
    EXPECT_EQ(object.GetComponent<Recorder>()->Name(), "Kept");
    EXPECT_EQ(_runtime.FindByName("O"), &object);
}

TEST(HandleTest, HandlesReadAsNoneOnceTheTargetIsGone) {
    engine::Runtime runtime;
    GameObject& object = runtime.CreateObject("O");
    Marker& marker = object.AddComponent<Marker>();
    Handle<GameObject> objectHandle = object.GetHandle();
    Handle<Marker> markerHandle(marker);
    // A handle converts to one of a base type without a cast and still follows the same target;
    // going back down takes HandleCast.
    Handle<Component> asBase = markerHandle;
    const Handle<Marker> copy = markerHandle;
    EXPECT_EQ(asBase, markerHandle);
    EXPECT_EQ(objectHandle, &object);
    EXPECT_FALSE(Handle<Marker>());
    // A default handle and one made from null both read as none, the same as one whose target has
    // gone.
    EXPECT_FALSE(Handle<Marker>(nullptr));

    runtime.Destroy(object);
    runtime.RunFrame(FrameSeconds);

    EXPECT_FALSE(objectHandle);
    EXPECT_FALSE(markerHandle);
    EXPECT_FALSE(asBase);
    EXPECT_FALSE(copy);
    EXPECT_EQ(markerHandle.Get(), nullptr);
    EXPECT_EQ(markerHandle, nullptr);
    // Casting a handle whose target is gone gives an empty handle, so callers need not check
    // first.
    EXPECT_EQ(HandleCast<Marker>(asBase), nullptr);
}

TEST(HandleTest, HandleCastChecksTheType) {
    HookLog log;
    engine::Runtime runtime;
    GameObject& object = runtime.CreateObject("O");
    // Both are held as the base type, so the cast has to look at the real component and not at the
    // handle's type.
    Handle<Component> marker(&object.AddComponent<Marker>());
    Handle<Component> recorder(&object.AddComponent<Recorder>(log, "R"));

    EXPECT_EQ(HandleCast<Marker>(marker).Get(), object.GetComponent<Marker>());
    EXPECT_FALSE(HandleCast<Recorder>(marker));
    EXPECT_EQ(HandleCast<Recorder>(recorder)->Name(), "R");
    EXPECT_FALSE(HandleCast<Marker>(Handle<Component>()));
    // A cast handle watches the same target.
    Handle<Marker> cast = HandleCast<Marker>(marker);
    // Removes the marker alone; the recorder on the same object must remain reachable through its
    // handle.
    runtime.Destroy(*object.GetComponent<Marker>());
    runtime.RunFrame(FrameSeconds);
    EXPECT_FALSE(cast);
    EXPECT_TRUE(HandleCast<Recorder>(recorder));
}

TEST_F(DestroyTest, KeepAliveMovesTheRootToThePermanentSceneAndSurvivesUnload) {
    Scenes(_runtime).RegisterScene("Boot", [](Scene&) {});
    Scenes(_runtime).RegisterScene("Level", [this](Scene& scene) {
        Recorder& player = SpawnIn(scene, "Player");
        SpawnIn(scene, "Hat").GetGameObject().SetParent(&player.GetGameObject());
        SpawnIn(scene, "Enemy");
    });
    Scene& boot = Scenes(_runtime).LoadSceneImmediately("Boot");
    // Chosen before KeepAlive is called, so that the kept objects land in this scene.
    Scenes(_runtime).SetPermanentScene(boot);
    Scenes(_runtime).LoadSceneImmediately("Level");
    GameObject& hat = *_runtime.FindByName("Hat");
    GameObject& player = *_runtime.FindByName("Player");
    // A handle, because this object is destroyed with its scene. The other two are plain
    // references, as they must survive at the same address.
    Handle<GameObject> enemy = _runtime.FindByName("Enemy")->GetHandle();

    // Called on the child, yet the whole tree moves: Player, its root, changes scene too and the
    // parent link stays intact.
    _runtime.KeepAlive(hat);

    EXPECT_EQ(&player.OwnerScene(), &boot);
    EXPECT_EQ(&hat.OwnerScene(), &boot);
    EXPECT_EQ(hat.Parent(), &player);
    // Only starts the unloading, which is finished after the two frames that follow.
    ASSERT_NE(Scenes(_runtime).UnloadSceneAsync("Level"), nullptr);
    RunFrames(2);
    EXPECT_EQ(Scenes(_runtime).GetSceneByName("Level"), nullptr);
    EXPECT_FALSE(enemy);
    EXPECT_EQ(Count(_log, "OnDestroy:Enemy"), 1);
    EXPECT_EQ(Count(_log, "OnDestroy:Player"), 0);
    EXPECT_EQ(Count(_log, "OnDestroy:Hat"), 0);
    EXPECT_EQ(_runtime.FindByName("Hat"), &hat);
    // One Update for each of the two frames, so moving scene and losing the old one costs the
    // player no update.
    EXPECT_EQ(Count(_log, "Update:Player"), 2);
}

TEST_F(DestroyTest, KeepAliveWithoutABootSceneUsesASceneOfItsOwn) {
    Scenes(_runtime).RegisterScene("Level", [this](Scene& scene) { SpawnIn(scene, "Player"); });
    Scene& level = Scenes(_runtime).LoadSceneImmediately("Level");
    GameObject& player = *_runtime.FindByName("Player");

    // No permanent scene was chosen here, so the runtime has to supply one that is not the level
    // about to be unloaded.
    _runtime.KeepAlive(player);

    EXPECT_NE(&player.OwnerScene(), &level);
    EXPECT_EQ(&player.OwnerScene(), &_runtime.PermanentScene());
    Scenes(_runtime).UnloadSceneAsync("Level");
    RunFrames(2);
    EXPECT_EQ(Count(_log, "OnDestroy:Player"), 0);
    EXPECT_EQ(_runtime.FindByName("Player"), &player);
}

}  // namespace
}  // namespace enginetest
