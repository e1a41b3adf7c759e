/*
 * Writes AudioSource components as scene JSON, loads them through a ContentLibrary and checks the
 * live component that results. The fixture registers the component types and the clip kind,
 * connects the library to the scene manager and adds one clip. Each test then hands a single
 * component to Load, which wraps it in a one-object room and loads that at once. The runtime and
 * the scene manager come from the base fixture.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSourceTest.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/assets/AudioClipAsset.h"
#include "engine/content/components/AudioComponents.h"
#include "engine/scene/SceneManager.h"

namespace audiotest {
namespace {

using engine::AudioSource;
using nlohmann::json;

// Scene files name clips like any other asset; the clip here is a one-note score.
class AudioSourceContentTest : public AudioSourceTest {
protected:
    // Members are built before this body runs, so _content is given the registry while it is still
    // empty and the component types are added afterwards.
    AudioSourceContentTest() {
        engine::RegisterAudioComponents(_registry);
        _content.RegisterAssetKind<engine::AudioClip>();
        _scenes.BuildScenesFrom(_content);
        // The only note ends at 0.3 seconds but the clip declares 0.5, so the length checked later
        // can only come from "seconds".
        _content.AddAsset("clips", "Beep",
                          {{"seconds", 0.5},
                           {"instruments", {{"tone", {{"wave", "sine"}}}}},
                           {"notes", {{{"instrument", "tone"}, {"at", 0}, {"for", 0.3}}}}});
    }

    engine::Scene& Load(json source) {
        _content.AddScene(
            "Room", {{"objects", {{{"name", "Speaker"}, {"components", {std::move(source)}}}}}});
        return Scenes(_runtime).LoadSceneImmediately("Room");
    }

    engine::ComponentRegistry _registry;
    // Must stay below _registry: members are constructed in declaration order, and the library
    // takes the registry as a constructor argument.
    engine::ContentLibrary _content{_runtime, _registry};
};

TEST_F(AudioSourceContentTest, FieldsComeFromTheSceneFileAndPlayOnAwakeStartsTheClip) {
    // The trace is opened before the load because playOnAwake starts the clip during it.
    ASSERT_TRUE(_runtime.GetTrace().Open(_tracePath.string()));
    Load({{"type", "AudioSource"},
          {"clip", {{"clip", "Beep"}}},
          {"volume", 0.5},
          {"loop", true},
          {"playOnAwake", true}});
    auto* source = _runtime.FindComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->Name(), "Beep");
    EXPECT_NEAR(source->clip->LengthSeconds(), 0.5, 1e-9);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    EXPECT_TRUE(source->Loop());
    EXPECT_TRUE(source->IsPlaying());
    const std::vector<json> events = SoundEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["clip"], "Beep");
    EXPECT_EQ(events[0]["object"], "Speaker");
}

TEST_F(AudioSourceContentTest, ASourceWaitsWhenNotToldToPlayOnAwake) {
    Load({{"type", "AudioSource"}, {"clip", {{"clip", "Beep"}}}, {"playOnAwake", false}});
    auto* source = _runtime.FindComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceContentTest, AClipThatDoesNotExistIsAContentErrorNamingTheField) {
    try {
        Load({{"type", "AudioSource"}, {"clip", {{"clip", "Missing"}}}});
        // FAIL returns from the test, so a load that raises no error is reported instead of
        // passing unnoticed.
        FAIL() << "the scene loaded";
    } catch (const engine::ContentError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("scenes/Room.json"), std::string::npos) << message;
        EXPECT_NE(message.find("field 'AudioSource.clip'"), std::string::npos) << message;
        EXPECT_NE(message.find("no clip 'Missing'"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace audiotest
