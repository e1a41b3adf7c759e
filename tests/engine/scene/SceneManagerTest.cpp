/*
 * Loads, unloads and reloads scenes and checks which ones exist afterwards, which hooks ran and in
 * what order. An asynchronous request only returns an operation, or null when it is refused, and
 * the work is done in a later RunFrames. So the tests make a request, run a frame, and then look
 * at the operation, the list of loaded scenes and the hook log. The registered builders fill that
 * log: they spawn recorders that write entries such as "Awake:Level1.Thing".
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/HookRecorder.h"
#include "engine/scene/SceneManager.h"

namespace enginetest {
namespace {

using engine::AsyncOperation;
using engine::GameObject;
using engine::Handle;
using engine::Scene;
using engine::SceneManager;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two tiny levels, each with one recorded object named after the level.
class SceneManagerTest : public RuntimeTest {
protected:
    // Registering only stores the builders; they run when a scene is loaded. They capture name by
    // value because the loop variable is gone by then, and the string literal it points to lives
    // as long as the program.
    SceneManagerTest() {
        for (const char* name : {"Boot", "Level1", "Level2"}) {
            Scenes().RegisterScene(
                name, [this, name](Scene& scene) { SpawnIn(scene, std::string(name) + ".Thing"); });
        }
    }

    SceneManager& Scenes() { return _scenes; }

    // Counts instead of looking up by name, since two scenes of the same name can be loaded at
    // once and a lookup would show only one. Gives 0 when there is none.
    int SceneCount(const std::string& name) {
        int count = 0;
        for (Scene* scene : Scenes().LoadedScenes()) {
            count += scene->Name() == name ? 1 : 0;
        }
        return count;
    }
};

TEST_F(SceneManagerTest, LoadOfAnUnknownNameIsRefused) {
    std::vector<std::string> lines;
    // The view is copied into a string, so the line can be read after the logging call has
    // returned.
    _runtime.GetLog().AddListener([&](std::string_view line) { lines.emplace_back(line); });

    EXPECT_EQ(Scenes().LoadSceneAsync("Nowhere"), nullptr);

    // A refused load must leave nothing queued, besides returning null and logging one line with
    // the name.
    EXPECT_FALSE(Scenes().HasPendingOperations());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Nowhere"), std::string::npos);
}

TEST_F(SceneManagerTest, LoadCompletesOnALaterFrameRightAfterPlatformEvents) {
    RecordingService service(_log);
    _runtime.AddService(service);
    Spawn("Early");
    // Gets Early through its first frame, so that the next one is frame 2, the frame the hook
    // waits for.
    RunFrames(1);
    std::shared_ptr<AsyncOperation> load;
    bool awokenInHandler = false;
    bool startedInHandler = true;
    std::size_t objectsInHandler = 0;
    // The request is made from inside an Update, in the middle of a frame, to show that it is not
    // carried out in that same frame.
    _runtime.FindByName("Early")->GetComponent<Recorder>()->onUpdate = [&](Recorder& self) {
        if (self.GetTime().FrameCount() != 2) {
            return;
        }
        load = Scenes().LoadSceneAsync("Level1");
        load->OnCompleted([&](AsyncOperation& done) {
            _log.push_back("Loaded");
            // The builder spawns a single object, so the front one is the level's recorder.
            Recorder* thing = done.LoadedScene()->Objects().front()->GetComponent<Recorder>();
            awokenInHandler = thing->HasAwoken();
            startedInHandler = thing->HasStarted();
            objectsInHandler = done.LoadedScene()->ObjectCount();
        });
    };
    _log.clear();

    RunFrames(1);
    ASSERT_NE(load, nullptr);
    // This frame contained the request, so the operation is still open and the scene cannot be
    // found yet.
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(Count(_log, "Loaded"), 0);
    EXPECT_EQ(Scenes().GetSceneByName("Level1"), nullptr);
    _log.clear();

    RunFrames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(load->LoadedScene(), Scenes().GetSceneByName("Level1"));
    // The handler runs between the two hooks: the new objects are awake but have not started.
    EXPECT_TRUE(awokenInHandler);
    EXPECT_FALSE(startedInHandler);
    EXPECT_EQ(objectsInHandler, 1u);
    // Only the first five entries are compared, and whatever the frame logs after them is ignored.
    // "Poll" comes from the recording service and marks the platform events at the start of the
    // frame.
    EXPECT_THAT(std::vector<std::string>(_log.begin(), _log.begin() + 5),
                ElementsAre("Poll", "Awake:Level1.Thing", "OnEnable:Level1.Thing", "Loaded",
                            "Start:Level1.Thing"));
}

TEST_F(SceneManagerTest, HandlerAddedAfterCompletionRunsAtOnce) {
    auto load = Scenes().LoadSceneAsync("Level1");
    RunFrames(1);
    int calls = 0;
    // The operation is already done, so the handler runs inside this call. The extra frame below
    // shows that it is not kept and run a second time.
    load->OnCompleted([&](AsyncOperation&) { ++calls; });
    EXPECT_EQ(calls, 1);
    RunFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SceneManagerTest, OperationRequestedByAHandlerWaitsForTheNextFrame) {
    std::shared_ptr<AsyncOperation> second;
    // The returned pointer is dropped after this statement, so the handler can only run if the
    // operation is kept alive until it finishes.
    Scenes().LoadSceneAsync("Level1")->OnCompleted(
        [&](AsyncOperation&) { second = Scenes().LoadSceneAsync("Level2"); });

    RunFrames(1);
    ASSERT_NE(second, nullptr);
    // Level2 was requested while the first frame was completing Level1. It must wait for the
    // second frame instead of joining the work in progress.
    EXPECT_FALSE(second->IsDone());
    RunFrames(1);
    EXPECT_TRUE(second->IsDone());
}

TEST_F(SceneManagerTest, FirstLoadedSceneTakesRunTimeObjects) {
    Scenes().LoadSceneAsync("Level1");
    RunFrames(1);

    // No SetActiveScene call was made: the first scene loaded becomes the place for new objects by
    // itself.
    EXPECT_EQ(&_runtime.CreateObject("Spawned").OwnerScene(), Scenes().GetSceneByName("Level1"));
}

TEST_F(SceneManagerTest, UnloadDestroysTheObjectsOnALaterFrame) {
    Scenes().LoadSceneAsync("Level1");
    RunFrames(1);
    GameObject& spawned = _runtime.CreateObject("Spawned");
    spawned.AddComponent<Recorder>(_log, "Spawned");
    // A handle turns false when its object is destroyed, so it can still be asked after the
    // unload, when a plain pointer would dangle.
    Handle<GameObject> thing = _runtime.FindByName("Level1.Thing")->GetHandle();
    std::vector<std::string> unloadedNames;
    _runtime.LoadedScenes().SceneUnloaded.Subscribe(
        [&](const std::string& name) { unloadedNames.push_back(name); });
    _log.clear();

    auto unload = Scenes().UnloadSceneAsync("Level1");
    ASSERT_NE(unload, nullptr);
    bool handlerRan = false;
    unload->OnCompleted([&](AsyncOperation&) {
        handlerRan = true;
        // Checked inside the handler to fix the order: the objects are destroyed before the
        // operation reports completion. handlerRan guards against this check being skipped
        // silently.
        EXPECT_EQ(Count(_log, "OnDestroy:Level1.Thing"), 1);
    });
    // The request alone changes nothing: the object lives on and no hook has run.
    EXPECT_TRUE(thing);
    EXPECT_THAT(_log, IsEmpty());

    RunFrames(1);

    EXPECT_TRUE(handlerRan);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(thing);
    EXPECT_EQ(Count(_log, "OnDestroy:Level1.Thing"), 1);
    // Spawned was created at run time but belongs to Level1, so it goes with the level.
    EXPECT_EQ(Count(_log, "OnDestroy:Spawned"), 1);
    // The unload comes before the updates of its frame, so the level's object gets no last Update.
    EXPECT_EQ(Count(_log, "Update:Level1.Thing"), 0);
    EXPECT_EQ(Scenes().GetSceneByName("Level1"), nullptr);
    EXPECT_THAT(unloadedNames, ElementsAre("Level1"));
    EXPECT_EQ(_runtime.LiveComponentCount(), 0u);
}

TEST_F(SceneManagerTest, UnloadOfANameNeitherLoadedNorLoadingIsRefused) {
    // Level1 is registered but not loaded, while Nowhere is not even registered. Both are refused
    // alike.
    EXPECT_EQ(Scenes().UnloadSceneAsync("Level1"), nullptr);
    EXPECT_EQ(Scenes().UnloadSceneAsync("Nowhere"), nullptr);
    EXPECT_FALSE(Scenes().HasPendingOperations());
}

// Reload the level in one frame: unload then load, or load then unload.
TEST_F(SceneManagerTest, ReloadInOneFrameLeavesExactlyTheNewCopy) {
    for (const bool unloadFirst : {true, false}) {
        SCOPED_TRACE(unloadFirst ? "unload, then load" : "load, then unload");
        // Each order gets its own log, runtime and manager, so nothing carries over. Locals are
        // destroyed in reverse, so the log outlives the runtime whose hooks write to it.
        HookLog log;
        engine::Runtime runtime;
        SceneManager scenes(runtime);
        scenes.RegisterScene("Level1", [&](Scene& scene) {
            scene.CreateObject("Thing").AddComponent<Recorder>(log, "Thing");
        });
        scenes.LoadSceneAsync("Level1");
        runtime.RunFrame(FrameSeconds);
        Handle<GameObject> oldThing = runtime.FindByName("Thing")->GetHandle();

        std::shared_ptr<AsyncOperation> load;
        std::shared_ptr<AsyncOperation> unload;
        // In both orders the unload must hit the old copy and never the one being loaded.
        if (unloadFirst) {
            unload = scenes.UnloadSceneAsync("Level1");
            load = scenes.LoadSceneAsync("Level1");
        } else {
            load = scenes.LoadSceneAsync("Level1");
            unload = scenes.UnloadSceneAsync("Level1");
        }
        ASSERT_NE(load, nullptr);
        ASSERT_NE(unload, nullptr);
        // Loading first, both copies exist while the load's handler runs.
        Scene* foundInHandler = nullptr;
        load->OnCompleted(
            [&](AsyncOperation&) { foundInHandler = scenes.GetSceneByName("Level1"); });
        runtime.RunFrame(FrameSeconds);

        int copies = 0;
        for (Scene* scene : scenes.LoadedScenes()) {
            copies += scene->Name() == "Level1" ? 1 : 0;
        }
        EXPECT_EQ(copies, 1);
        ASSERT_NE(load->LoadedScene(), nullptr);
        EXPECT_EQ(scenes.GetSceneByName("Level1"), load->LoadedScene());
        // With the load first, two scenes called Level1 exist at this moment, and the lookup has
        // to return the newer one.
        EXPECT_EQ(foundInHandler, load->LoadedScene());
        EXPECT_FALSE(oldThing);
        // Two copies woke and one was destroyed. With the dead handle above, this shows that the
        // old one went.
        EXPECT_EQ(Count(log, "OnDestroy:Thing"), 1);
        EXPECT_EQ(Count(log, "Awake:Thing"), 2);
        ASSERT_NE(runtime.FindByName("Thing"), nullptr);
        EXPECT_EQ(&runtime.FindByName("Thing")->OwnerScene(), load->LoadedScene());
        // The level is still where new objects go.
        EXPECT_EQ(&runtime.CreateObject("Spawned").OwnerScene(), load->LoadedScene());
    }
}

TEST_F(SceneManagerTest, SwitchingLevelsHandsRunTimeObjectsToTheNewLevel) {
    Scene& boot = Scenes().LoadSceneImmediately("Boot");
    Scenes().SetPermanentScene(boot);
    Scenes().LoadSceneAsync("Level1");
    RunFrames(1);
    // Makes Level1 the target for new objects, so the test starts from a level that is about to
    // vanish.
    Scenes().SetActiveScene("Level1");

    auto load = Scenes().LoadSceneAsync("Level2");
    Scenes().UnloadSceneAsync("Level1");
    RunFrames(1);

    // Boot is still loaded and nobody named Level2 as active, yet new objects must go to Level2
    // and not fall back to the permanent scene.
    EXPECT_EQ(&_runtime.CreateObject("Spawned").OwnerScene(), load->LoadedScene());
}

TEST_F(SceneManagerTest, UnloadRequestedWhileLoadingUnloadsOnceArrived) {
    auto load = Scenes().LoadSceneAsync("Level1");
    // No Level1 is loaded yet, but the pending load is enough for the request to be accepted.
    auto unload = Scenes().UnloadSceneAsync("Level1");
    ASSERT_NE(unload, nullptr);
    bool loadHandlerSawScene = false;
    // Keeps only whether the pointer was set, because the scene itself is gone when the frame
    // ends.
    load->OnCompleted([&](AsyncOperation& done) { loadHandlerSawScene = done.LoadedScene(); });

    RunFrames(1);

    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(unload->IsDone());
    EXPECT_TRUE(loadHandlerSawScene);
    EXPECT_EQ(SceneCount("Level1"), 0);
    // After the unload the operation gives null, not a pointer to the destroyed scene.
    EXPECT_EQ(load->LoadedScene(), nullptr);
    EXPECT_EQ(Count(_log, "Awake:Level1.Thing"), 1);
    EXPECT_EQ(Count(_log, "OnDestroy:Level1.Thing"), 1);
    EXPECT_EQ(Count(_log, "Update:Level1.Thing"), 0);
    // Two more frames show that the level does not come back later.
    RunFrames(2);
    EXPECT_EQ(SceneCount("Level1"), 0);
}

TEST_F(SceneManagerTest, TwoUnloadsOfOneLoadingSceneClaimItOnce) {
    Scenes().LoadSceneAsync("Level1");
    // The first unload claims the pending load, so the second finds nothing left to unload and is
    // refused.
    EXPECT_NE(Scenes().UnloadSceneAsync("Level1"), nullptr);
    EXPECT_EQ(Scenes().UnloadSceneAsync("Level1"), nullptr);
}

TEST_F(SceneManagerTest, ThePermanentSceneCannotBeUnloaded) {
    Scene& boot = Scenes().LoadSceneImmediately("Boot");
    Scenes().SetPermanentScene(boot);

    EXPECT_EQ(Scenes().UnloadSceneAsync("Boot"), nullptr);
    // Runs on for two frames, so an unload that was only delayed would show up too.
    RunFrames(2);
    EXPECT_EQ(Scenes().GetSceneByName("Boot"), &boot);
    EXPECT_EQ(&Scenes().PermanentScene(), &boot);
    EXPECT_EQ(Count(_log, "OnDestroy:Boot.Thing"), 0);
}

TEST_F(SceneManagerTest, FallbackPermanentSceneCannotBeUnloadedEither) {
    // SetPermanentScene was never called here, yet a permanent scene exists and has the same
    // protection.
    Scene& permanent = Scenes().PermanentScene();
    EXPECT_EQ(Scenes().UnloadSceneAsync(permanent.Name()), nullptr);
}

TEST_F(SceneManagerTest, SceneLoadedEventFiresForEveryBuiltScene) {
    std::vector<std::string> loaded;
    _runtime.LoadedScenes().SceneLoaded.Subscribe(
        [&](Scene& scene) { loaded.push_back(scene.Name()); });

    // This load finishes inside the call, while the asynchronous one below needs a frame. Both
    // have to raise the event.
    Scenes().LoadSceneImmediately("Boot");
    Scenes().LoadSceneAsync("Level1");
    RunFrames(1);

    EXPECT_THAT(loaded, ElementsAre("Boot", "Level1"));
}

TEST_F(SceneManagerTest, UnloadAllRunsEveryDestructionHook) {
    Scene& boot = Scenes().LoadSceneImmediately("Boot");
    Scenes().SetPermanentScene(boot);
    Scenes().LoadSceneImmediately("Level1");

    // Takes the permanent scene as well, unlike UnloadSceneAsync, and does its work at once
    // without a frame.
    Scenes().UnloadAll();

    EXPECT_THAT(Scenes().LoadedScenes(), IsEmpty());
    EXPECT_EQ(Count(_log, "OnDestroy:Boot.Thing"), 1);
    EXPECT_EQ(Count(_log, "OnDestroy:Level1.Thing"), 1);
}

TEST_F(SceneManagerTest, ContentScenesAreKnownByNameAndACodeBuilderComesFirst) {
    engine::ComponentRegistry registry;
    engine::ContentLibrary content(_runtime, registry);
    // The inner braces make one JSON object with a name, so the scene has a single root to check.
    content.AddScene("Yard", {{"objects", nlohmann::json::array({{{"name", "Gate"}}})}});
    content.AddScene("Level1", {{"objects", nlohmann::json::array({{{"name", "FromFile"}}})}});
    EXPECT_FALSE(Scenes().IsKnownScene("Yard"));

    Scenes().BuildScenesFrom(content);
    // Added after the library was handed over and still expected to be known, so names are looked
    // up in the library when asked for, not copied once.
    content.AddScene("Annex", {{"objects", nlohmann::json::array()}});

    EXPECT_TRUE(Scenes().IsKnownScene("Yard"));
    EXPECT_TRUE(Scenes().IsKnownScene("Annex"));
    EXPECT_EQ(Scenes().LoadSceneImmediately("Yard").RootObjects().front()->Name(), "Gate");
    // Level1 exists both in the library and as a registered builder. The name Level1.Thing shows
    // that the builder won over FromFile.
    EXPECT_EQ(Scenes().LoadSceneImmediately("Level1").RootObjects().front()->Name(),
              "Level1.Thing");
    // The library and registry are locals and die before the fixture, so the scenes are unloaded
    // while both still exist.
    Scenes().UnloadAll();
}

TEST_F(SceneManagerTest, SceneEventsAreTraced) {
    // The process id keeps test runs going on at the same time from writing to one file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("tossfall-scene-trace-" + std::to_string(::getpid()) + ".jsonl");
    ASSERT_TRUE(_runtime.GetTrace().Open(path.string()));
    Scenes().LoadSceneAsync("Level1");
    RunFrames(1);
    Scenes().UnloadSceneAsync("Level1");
    RunFrames(1);
    Scenes().LoadSceneImmediately("Level2");
    // Closed before reading, so that everything written has reached the file.
    _runtime.GetTrace().Close();

    std::vector<std::pair<std::string, std::string>> events;
    std::vector<int> frames;
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) {
        const nlohmann::json line = nlohmann::json::parse(text);
        // The trace holds one JSON object per line and may contain other kinds of event, which are
        // skipped.
        if (line["ev"] == "scene") {
            events.emplace_back(line["action"], line["name"]);
            frames.push_back(line["frame"]);
        }
    }
    std::filesystem::remove(path);

    using Event = std::pair<std::string, std::string>;
    EXPECT_THAT(events, ElementsAre(Event{"load", "Level1"}, Event{"loaded", "Level1"},
                                    Event{"unload", "Level1"}, Event{"load", "Level2"},
                                    Event{"loaded", "Level2"}));
    // Level1 is requested before any frame (0) and arrives in frame 1. Its unload is traced when
    // requested, still at 1, and is carried out in frame 2 without a further scene event. Level2
    // loads at once, so both its events carry 2.
    EXPECT_THAT(frames, ElementsAre(0, 1, 1, 2, 2));
}

}  // namespace
}  // namespace enginetest
