#include "tests/game/GameWorld.h"

#include <fstream>
#include <ostream>
#include <stdexcept>

#include "content/procedural/SoundLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/camera/CameraFollow.h"
#include "game/core/GameManager.h"
#include "game/core/SaveManager.h"
#include "game/cosmetics/DesignManager.h"
#include "game/player/PlayerController.h"
#include "tests/game/RecordingDesignManager.h"

namespace gametest {

namespace {
using nlohmann::json;

json Component(const std::string& type) {
    return {{"type", type}};
}

json Manager(const std::string& name, const std::string& type) {
    return {{"name", name}, {"components", json::array({Component(type)})}};
}

// Reads from the real content folder. A missing file ends in a parse exception, so the world fails
// to build instead of running with empty content.
json Shipped(const std::string& file) {
    std::ifstream in(std::filesystem::path(TOSSFALL_CONTENT_DIR) / file);
    return json::parse(in);
}

// The crate carries the level's name, as in "Level3 Crate", so a test can tell which level's
// objects are loaded.
json Level(const std::string& name) {
    return {
        {"objects", json::array({{{"name", "Ground"}, {"scale", {20, 1, 40}}},
                                 {{"name", name + " Crate"},
                                  {"position", {0, 0.5, 3}},
                                  {"components", json::array({Component("ThrowbableObject")})}}})}};
}

json DesignFields(const GameWorld::Setup& setup) {
    // The recorder is registered without the design manager's fields: it wears nothing.
    if (setup.recordSkyColours) {
        return Component("RecordingDesignManager");
    }
    json fields = {
        {"type", "DesignManager"},
        {"_playerTextures", {"skin_hero", "skin_tiger", "skin_zebra", "skin_polka", "skin_camo"}},
        {"_enemyTextures", {"skin_lava", "skin_ninja", "skin_robot", "skin_slime"}},
        {"_celebrationAnimations", {"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7"}},
        {"_dummyMaterial", {{"material", "Dummy"}}},
        {"_dummyAnimator", {{"object", "PreviewDummy"}}},
        {"_playerMaterial", {{"material", "Player"}}},
        {"_enemyMaterial", {{"material", "Enemy"}}},
        {"_skyboxMaterial", {{"material", "Sky"}}},
        {"horizonColors", {"#0000FF", "#00FF00", "#FF0000"}},
        {"bottomColors", {"#000080", "#008000", "#800000"}}};
    // Merged last, so a test's field replaces the default of the same name and an unknown one is
    // added.
    for (auto it = setup.design.begin(); it != setup.design.end(); ++it) {
        fields[it.key()] = it.value();
    }
    return fields;
}

// Hidden screens count too: a test looks at what is hidden as well as what is shown.
engine::GameObject* FindBelow(engine::GameObject& root, const std::string& name) {
    if (root.Name() == name) {
        return &root;
    }
    // The walk goes depth first in child order, so the first match wins when a name occurs twice.
    for (engine::GameObject* child : root.Children()) {
        if (engine::GameObject* found = FindBelow(*child, name)) {
            return found;
        }
    }
    return nullptr;
}
}  // namespace

void PrintTo(const StateChange& change, std::ostream* out) {
    *out << "(" << game::GameStateName(change.current) << ", "
         << game::GameStateName(change.previous) << ")";
}

// The list is the seven-day reward calendar, day 1 first. Whether adverts run is remembered
// because the destructor may only remove the services that were added.
GameWorld::GameWorld(const std::optional<std::filesystem::path>& dataDirectory, Setup setup)
    : _advertsRun(setup.adverts),
      _calendar({{"Coins", 100},
                 {"Coins", 300},
                 {"Coins", 500},
                 {"Coins", 1000},
                 {"Coins", 1500},
                 {"Coins", 2000},
                 {"Gems", 5}}) {
    engine::Runtime& runtime = Runtime();
    runtime.GetLog().SetEchoToStandardError(false);
    // Keeps every line for LogLinesWith. It is attached before the storage opens, so messages from
    // opening are caught as well.
    runtime.GetLog().AddListener([this](std::string_view line) { log.emplace_back(line); });
    // Without a folder the storage is never opened, which gives a test a world with no data
    // directory.
    if (dataDirectory) {
        engine::GetStorage(runtime).Open(*dataDirectory);
    }
    _platform.AddInputSource(_input);
    runtime.AddService(_analytics);
    runtime.AddService(_calendar);
    if (setup.adverts) {
        runtime.AddService(_ads);
    }

    // Templates and scenes name components by type string, so the types have to be registered
    // before anything is created from them.
    game::RegisterGameComponents(_platform.Registry());
    _platform.Registry().Register<RecordingDesignManager>("RecordingDesignManager");
    engine::ContentLibrary& content = Content();
    content::SoundLibrary::AddTo(content);

    for (const char* material : {"Dummy", "Player", "Enemy"}) {
        content.AddAsset("materials", material, {{"color", "#FFFFFF"}, {"texture", "skin_hero"}});
    }
    content.AddAsset("materials", "Sky",
                     {{"colors", {{"_SkyColor2", "#FFFFFF"}, {"_SkyColor3", "#FFFFFF"}}}});

    content.AddTemplate("SaveManager", Manager("SaveManager", "SaveManager"));
    // The shipped preview studio, with what it wears and how the dummy moves.
    for (const char* material : {"StageBackdrop", "StageGlow", "Stage", "StageRim"}) {
        content.AddAsset("materials", material,
                         Shipped(std::string("materials/") + material + ".json"));
    }
    content.AddAsset("animators", "Dummy", Shipped("animators/Dummy.json"));
    // Only the children come from the shipped file. The components are the test's own, so that
    // DesignFields can swap in the recorder or a test's overrides.
    content.AddTemplate(
        "DesignManager",
        {{"name", "DesignManager"},
         {"components",
          json::array(
              {{{"type", "AudioSource"}, {"clip", {{"clip", "CoinChime"}}}, {"playOnAwake", false}},
               DesignFields(setup)})},
         {"children", Shipped("templates/DesignManager.json")["children"]}});
    // Placed away from the origin on purpose, so that a player found at the origin proves the game
    // moved it there.
    content.AddTemplate("Player", {{"name", "Player"},
                                   {"tag", "Player"},
                                   {"position", {4, 0, 4}},
                                   {"components", json::array({Component("PlayerController")})}});
    // The shipped screens, so that the tests press the buttons a player sees.
    content.AddTemplate("UIManager", Shipped("templates/UIManager.json"));
    content.AddTemplate("Camera",
                        {{"name", "Camera"},
                         {"components", json::array({{{"type", "Camera"}, {"fieldOfView", 100}},
                                                     {{"type", "ZoomInZoomOut"}},
                                                     {{"type", "CameraFollow"},
                                                      {"_nOffset", {0, 12, -8}},
                                                      {"_nRotation", {40, 0, 0}},
                                                      {"_cOffset", {0, 2, 4}},
                                                      {"_cRotation", {15, 180, 0}},
                                                      {"_cameraTweenDuration", 1}}})}});
    // The manager refers to its prefabs by template name, so these names must match the templates
    // added above. The other managers stand as plain objects in the scene.
    content.AddScene(
        "_boot",
        {{"objects",
          json::array(
              {{{"name", "GameManager"},
                {"components",
                 json::array({{{"type", "GameManager"},
                               {"totalLevels", setup.totalLevels},
                               {"isTesting", setup.isTesting},
                               {"SystemPrefabs", json::array({{{"template", "SaveManager"}},
                                                              {{"template", "DesignManager"}}})},
                               {"PlayerPrefab", {{"template", "Player"}}},
                               {"CameraPrefab", {{"template", "Camera"}}}}})}},
               {{"template", "UIManager"}},
               Manager("ThirdPartyManager", "ThirdPartyManager"),
               Manager("AnalyticsManager", "AnalyticsManager"),
               Manager("AdsManager", "AdsManager")})}});
    // All twenty exist whatever totalLevels says, so a test with a small total can still load a
    // level beyond it.
    for (int level = 1; level <= 20; ++level) {
        const std::string name = "Level" + std::to_string(level);
        content.AddScene(name, Level(name));
    }
    for (const char* name : {"Level101", "TestScene"}) {
        content.AddScene(name, Level(name));
    }
}

// Scenes go first, while the services that their components may use on the way out are still
// registered. The services are then removed because they are members of this object and the
// runtime must not keep hold of them.
GameWorld::~GameWorld() {
    Scenes(Runtime()).UnloadAll();
    if (_advertsRun) {
        Runtime().RemoveService(_ads);
    }
    Runtime().RemoveService(_calendar);
    Runtime().RemoveService(_analytics);
    _platform.RemoveInputSource(_input);
}

void GameWorld::LoadBootScene() {
    engine::SceneManager& scenes = Scenes(Runtime());
    // The scene is loaded at once rather than over frames, so Game() can find its manager on the
    // next statement. Being permanent, it stays when levels change.
    scenes.SetPermanentScene(scenes.LoadSceneImmediately("_boot"));
    // Before the first frame, so that the BOOT announcement is seen too.
    Game().OnGameStateChange.Subscribe(_recorderLife, Runtime().GetLog(),
                                       [this](game::GameState current, game::GameState previous) {
                                           states.push_back({current, previous});
                                       });
}

void GameWorld::Boot() {
    LoadBootScene();
    if (!RunUntilState(game::GameState::MAINMENU)) {
        throw std::runtime_error("the game did not reach the main menu");
    }
}

void GameWorld::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        Runtime().RunFrame(1.0f / 60.0f);
    }
}

bool GameWorld::RunUntilState(game::GameState state, int maxFrames) {
    // A frame is run before each check, so a state that is already current still costs one frame.
    // The manager is looked up every time since it may not exist yet or may have been destroyed;
    // false means the frames ran out.
    for (int i = 0; i < maxFrames; ++i) {
        Runtime().RunFrame(1.0f / 60.0f);
        if (game::GameManager* manager = game::GameManager::Instance();
            manager != nullptr && manager->CurrentGameState() == state) {
            return true;
        }
    }
    return false;
}

void GameWorld::PlayLevel(int index) {
    // The start of a level takes several frames, so this returns only once RUNGAME is reached. A
    // level that does not start throws, which stops the test at once.
    Game().LoadNextLevel(true, index);
    if (!RunUntilState(game::GameState::RUNGAME)) {
        throw std::runtime_error("level " + std::to_string(index) + " did not start");
    }
}

game::GameManager& GameWorld::Game() {
    game::GameManager* manager = game::GameManager::Instance();
    if (manager == nullptr) {
        throw std::runtime_error("there is no game manager");
    }
    return *manager;
}

game::SaveManager& GameWorld::Saves() {
    game::SaveManager* saves = game::SaveManager::Instance();
    if (saves == nullptr) {
        throw std::runtime_error("there is no save manager");
    }
    return *saves;
}

game::DesignManager& GameWorld::Design() {
    game::DesignManager* design = game::DesignManager::Instance();
    if (design == nullptr) {
        throw std::runtime_error("there is no design manager");
    }
    return *design;
}

game::PlayerController& GameWorld::Player() {
    return *Game().Player();
}

game::CameraFollow& GameWorld::Rig() {
    game::CameraFollow* rig = Game().Camera();
    if (rig == nullptr) {
        throw std::runtime_error("there is no camera rig");
    }
    return *rig;
}

std::vector<std::string>& GameWorld::SkyColours() {
    // The recorder exists only in worlds set up with recordSkyColours; in others the design
    // manager is of the ordinary type and the cast gives null.
    auto* recorder = dynamic_cast<RecordingDesignManager*>(&Design());
    if (recorder == nullptr) {
        throw std::runtime_error("the sky colours are not recorded in this world");
    }
    return recorder->colours;
}

engine::GameObject& GameWorld::Object(const std::string& name) {
    engine::GameObject* object = Runtime().FindByName(name);
    if (object == nullptr) {
        // Tried only when the runtime's own lookup finds nothing; the walk through the screens
        // also reaches the hidden ones.
        if (engine::GameObject* screens = Runtime().FindByName("UIManager")) {
            object = FindBelow(*screens, name);
        }
    }
    if (object == nullptr) {
        throw std::runtime_error("there is no object " + name);
    }
    return *object;
}

void GameWorld::Press(const std::string& name) {
    auto* button = Object(name).GetComponent<engine::Button>();
    // A press counts only if a player could make it: the button must be interactable and each of
    // its parents active. Otherwise a test could click through a hidden screen unnoticed.
    if (button == nullptr || !button->interactable || !Object(name).ActiveInHierarchy()) {
        throw std::runtime_error(name + " cannot be pressed");
    }
    button->Click();
}

std::string GameWorld::TextOf(const std::string& name) {
    auto* text = Object(name).GetComponent<engine::Text>();
    if (text == nullptr) {
        throw std::runtime_error(name + " has no text");
    }
    return text->GetText();
}

bool GameWorld::PlayOffered() {
    // Looks at the button's own flag, not its parents', so the answer does not depend on whether
    // its screen is being shown.
    return Object("PlayButton").ActiveSelf();
}

int GameWorld::LogLinesWith(const std::string& text) const {
    int count = 0;
    for (const std::string& line : log) {
        // Counts lines, not occurrences: a line with the text twice adds one.
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

std::vector<nlohmann::json> GameWorld::AnalyticsEvents() const {
    std::vector<nlohmann::json> events;
    // Read from disk on every call, so the result includes events of earlier worlds on the same
    // folder. If the lines cannot be read the list is empty, and a line that is not valid JSON
    // throws.
    const std::optional<std::vector<std::string>> lines =
        engine::Files(_platform.GetRuntime()).ReadLines(engine::LocalAnalyticsService::FileName);
    for (const std::string& line : lines.value_or(std::vector<std::string>{})) {
        events.push_back(nlohmann::json::parse(line));
    }
    return events;
}

}  // namespace gametest
