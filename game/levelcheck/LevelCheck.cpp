/*
 * Loads the game's levels one after another and throws a ContentError at the first one that could
 * not be played through. Run first reads the list of levels from the boot scene's game manager,
 * then checks each of them fully and merely loads the remaining scenes to see that their
 * navigation bakes. A full check gathers the level's enemies and props into a roster, builds the
 * reach of the player over the navigation mesh, and compares the two. Each check starts and ends
 * with no scene loaded, so the levels cannot influence one another.
 */
#include "game/levelcheck/LevelCheck.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/scene/SceneManager.h"
#include "game/core/BootScene.h"
#include "game/core/GameManager.h"
#include "game/levelcheck/LevelCheckReach.h"
#include "game/levelcheck/LevelCheckRoster.h"

namespace game {

namespace {
// Unloads every scene on the way out, also when a check fails, so that no level of the
// check outlives it.
class LoadedForCheck {
public:
    // Unloading at the start matters too: the reach is built from all loaded scenes, so a leftover
    // one would be mixed into the level being checked.
    explicit LoadedForCheck(engine::SceneManager& scenes) : _scenes(scenes) { _scenes.UnloadAll(); }
    ~LoadedForCheck() { _scenes.UnloadAll(); }
    // A copy would unload the scenes when it is destroyed, while the original is still guarding
    // them.
    LoadedForCheck(const LoadedForCheck&) = delete;
    LoadedForCheck& operator=(const LoadedForCheck&) = delete;

private:
    engine::SceneManager& _scenes;
};

std::string FileOf(const std::string& sceneName) {
    return fmt::format("scenes/{}.json", sceneName);
}

void CheckCountedEnemies(const LevelCheckRoster& roster, const LevelCheckReach& reach,
                         const std::string& fileName) {
    for (const LevelCheckRoster::CountedEnemy& enemy : roster.CountedEnemies()) {
        // A minion released by the boss has no place of its own in the level, so the message adds
        // the point that was tested.
        const std::string which = enemy.IsReleased()
                                      ? fmt::format("{}, released at {} where the boss stands,",
                                                    enemy.kind, DescribeLevelPoint(enemy.place))
                                      : std::string(enemy.kind);
        // Standing on the mesh is tested before reach, so that an enemy off the mesh is reported
        // as such and not as a blocked way.
        if (!reach.AgentStands(enemy.place)) {
            throw engine::ContentError(fmt::format(
                "{}: object '{}': the {} does not stand on the navigation mesh, so it could "
                "not chase the player",
                fileName, DescribeLevelObject(*enemy.object), which));
        }
        if (!reach.PlayerReaches(enemy.place)) {
            throw engine::ContentError(fmt::format(
                "{}: object '{}': the player cannot run from the start at the origin to the "
                "{} (a wall, a gap narrower than him or a step higher than {} m is in the way), "
                "so the level could never be completed",
                fileName, DescribeLevelObject(*enemy.object), which, LevelCheckReach::PlayerClimb));
        }
    }
}

void CheckLooseProps(const LevelCheckRoster& roster, const LevelCheckReach& reach,
                     const std::string& fileName) {
    const int needed = roster.PropsNeeded();
    const auto reachable = std::count_if(
        roster.LooseProps().begin(), roster.LooseProps().end(),
        [&](const engine::GameObject* prop) { return reach.PlayerTouches(prop->Position()); });
    // With 5 loose props of which 2 can be reached and 3 needed, this throws and reports "2 of 5";
    // props out of reach do not count towards the need.
    if (reachable < needed) {
        throw engine::ContentError(fmt::format(
            "{}: {} of {} loose props can be reached from the start at the origin, but the "
            "level needs {}: one per enemy group ({}){}",
            fileName, reachable, roster.LooseProps().size(), needed, roster.GroupCount(),
            roster.HasBoss()
                ? fmt::format(", at least {} in a boss level", LevelCheckRoster::PropsInABossLevel)
                : ""));
    }
}
}  // namespace

void LevelCheck::Run(engine::ContentLibrary& content) {
    const std::vector<Level> levels = ReachableLevels(content);
    for (const Level& level : levels) {
        CheckLevel(content, level);
    }
    // Any other scene can still be opened on its own (--scene): its navigation bake must
    // not be refused either.
    for (const std::string& sceneName : content.SceneNames()) {
        const bool checked = std::any_of(levels.begin(), levels.end(), [&](const Level& level) {
            return level.sceneName == sceneName;
        });
        // The boot scene is left out because it is loaded along with each of the others.
        if (!checked && sceneName != BootSceneName) {
            CheckBake(content, sceneName);
        }
    }
}

void LevelCheck::CheckBake(engine::ContentLibrary& content, const std::string& sceneName) {
    engine::SceneManager& scenes = Scenes(content.GetRuntime());
    // The variable is never read; its lifetime is what counts. An unnamed temporary would unload
    // at the end of this statement instead of at the end of the function.
    const LoadedForCheck loaded(scenes);
    if (scenes.IsKnownScene(BootSceneName)) {
        scenes.LoadPermanentScene(BootSceneName);
    }
    // The bake runs as the scene arrives, and refuses geometry beyond the limits.
    scenes.SetActiveScene(scenes.LoadSceneImmediately(sceneName));
}

void LevelCheck::CheckLevel(engine::ContentLibrary& content, const Level& toCheck) {
    const std::string& sceneName = toCheck.sceneName;
    engine::Runtime& runtime = content.GetRuntime();
    engine::SceneManager& scenes = Scenes(runtime);
    const engine::NavigationWorld* navigation = runtime.Service<engine::NavigationWorld>();
    // Tested before the guard is created, so this failure leaves the loaded scenes as they were.
    if (navigation == nullptr) {
        throw engine::ContentError("levels cannot be checked without navigation");
    }
    const LoadedForCheck loaded(scenes);
    if (scenes.IsKnownScene(BootSceneName)) {
        scenes.LoadPermanentScene(BootSceneName);
    }
    // Loading bakes the navigation mesh of the boot scene and the level together.
    engine::Scene& level = scenes.LoadSceneImmediately(sceneName);
    scenes.SetActiveScene(level);

    const std::string fileName = FileOf(sceneName);
    // The roster points at objects of the loaded level. It is declared after the guard and
    // therefore destroyed before the guard unloads them; it must not be handed out of this
    // function.
    const LevelCheckRoster roster = LevelCheckRoster::Gather(level, fileName);
    // Only levels marked mustBeCompletable need a counted enemy. The test scene may have none, but
    // the checks below still apply to it.
    if (toCheck.mustBeCompletable && roster.CountedEnemies().empty()) {
        throw engine::ContentError(
            fmt::format("{}: no enemy group, boss or minion group counts an enemy, so the level "
                        "could never be completed",
                        fileName));
    }
    const LevelCheckReach reach(*navigation, scenes.LoadedScenes());
    // Comes before the enemy and prop checks because both measure from the start; without a valid
    // start they would blame a wall or a gap for it.
    if (!reach.PlayerStarts()) {
        throw engine::ContentError(fmt::format(
            "{}: the player's start at the origin is not on the navigation mesh{}", fileName,
            reach.HasFloor() ? "" : " (the level has no floor to bake one from)"));
    }
    CheckCountedEnemies(roster, reach, fileName);
    CheckLooseProps(roster, reach, fileName);
}

std::vector<LevelCheck::Level> LevelCheck::ReachableLevels(engine::ContentLibrary& content) {
    engine::Runtime& runtime = content.GetRuntime();
    const engine::SceneManager& scenes = Scenes(runtime);
    std::vector<Level> levels;
    // Without a boot scene, or without a game manager in it, the list is empty and Run only checks
    // the navigation bakes.
    if (!scenes.IsKnownScene(BootSceneName)) {
        return levels;
    }
    // A copy that never runs, only read.
    engine::Scene scratch(runtime, std::string(BootSceneName));
    // Done before the scene is filled, so the objects arrive in a scene that is already inert.
    scratch.MakeInert();
    content.BuildScene(BootSceneName, scratch);
    const GameManager* gameManager = nullptr;
    for (const auto& object : scratch.Objects()) {
        // The pointer is assigned on every pass, so it ends as the first manager found, or null
        // when no object has one. It points into scratch and is valid only inside this function.
        if ((gameManager = object->GetComponent<GameManager>()) != nullptr) {
            break;
        }
    }
    if (gameManager == nullptr) {
        return levels;
    }
    // Names that are not known scenes are skipped without an error, and the first listing of a
    // name wins: a test scene that is also a numbered level keeps its demand to be completable.
    auto add = [&](const std::string& name, bool mustBeCompletable) {
        const bool listed = std::any_of(levels.begin(), levels.end(), [&](const Level& level) {
            return level.sceneName == name;
        });
        if (scenes.IsKnownScene(name) && !listed) {
            levels.push_back({name, mustBeCompletable});
        }
    };
    // Levels are numbered from 1 and the last one is included: a prefix of "Level" and a total of
    // 3 give Level1, Level2 and Level3.
    for (int index = 1; index <= gameManager->totalLevels; ++index) {
        add(gameManager->levelPrefix + std::to_string(index), true);
    }
    // Added separately because its index need not lie within the numbered range; if it does, add()
    // drops the repeat.
    add(gameManager->levelPrefix + std::to_string(GameManager::CelebrationLevelIndex), true);
    add(gameManager->testSceneName, false);
    return levels;
}

}  // namespace game
