/*
 * Feeds arbitrary bytes through JSON parsing, registration in the content library and building
 * into a scratch scene. The platform and its loaded content are set up once in the constructor and
 * shared by all inputs, while the scene lasts for one call. A ContentError is an accepted outcome
 * if its message begins with the file name; other exceptions are not caught here.
 */
#include "fuzz/inputs/ContentInput.h"

#include <string>

#include "content/procedural/IconSet.h"
#include "content/procedural/ProceduralTextures.h"
#include "content/procedural/SoundLibrary.h"
#include "engine/content/ContentError.h"
#include "engine/core/Scene.h"
#include "fuzz/inputs/Require.h"
#include "game/GameComponents.h"

namespace fuzz {

namespace {
// Names no shipped file uses, so a fuzzed file never replaces a real one.
const std::string FuzzedScene = "FuzzedScene";
const std::string FuzzedTemplate = "FuzzedTemplate";

void RequireLocatedMessage(const engine::ContentError& error, const std::string& fileName) {
    const std::string message = error.what();
    Require(message.starts_with(fileName), "a content error names the file");
}
}  // namespace

ContentInput::ContentInput(const std::filesystem::path& contentRoot) {
    _platform.GetRuntime().GetLog().SetEchoToStandardError(false);
    // Components, sounds, textures and icons are registered before the scan, so they are in place
    // when the content files are taken in.
    game::RegisterGameComponents(_platform.Registry());
    content::SoundLibrary::AddTo(_platform.Content());
    content::RegisterProceduralTextures(_platform.GetRenderer().Textures());
    content::IconSet::AddTo(_platform.Ui().Sprites());
    _platform.Content().Scan(contentRoot);
}

void ContentInput::FeedScene(std::string_view bytes) {
    // Only a label for error messages: the JSON comes from `bytes`, not from a file of this name.
    const std::string fileName = "scenes/" + FuzzedScene + ".json";
    engine::ContentLibrary& content = _platform.Content();
    engine::Scene scratch(_platform.GetRuntime(), FuzzedScene);
    // Has to come before the build, so that the components are created in a scene that is already
    // inert.
    scratch.MakeInert();
    try {
        content.AddScene(FuzzedScene, engine::ContentLibrary::ParseJson(bytes, fileName));
        content.BuildScene(FuzzedScene, scratch);
    } catch (const engine::ContentError& error) {
        RequireLocatedMessage(error, fileName);
    }
}

void ContentInput::FeedTemplate(std::string_view bytes) {
    const std::string fileName = "templates/" + FuzzedTemplate + ".json";
    engine::ContentLibrary& content = _platform.Content();
    engine::Scene scratch(_platform.GetRuntime(), FuzzedTemplate);
    scratch.MakeInert();
    try {
        content.AddTemplate(FuzzedTemplate, engine::ContentLibrary::ParseJson(bytes, fileName));
        // Reached only if parsing and AddTemplate did not throw, so the template just added is
        // there to be found.
        content.FindTemplate(FuzzedTemplate)->InstantiateInto(scratch);
    } catch (const engine::ContentError& error) {
        RequireLocatedMessage(error, fileName);
    }
}

}  // namespace fuzz
