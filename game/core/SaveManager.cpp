/*
 * Holds the one record in memory, fills it at start and writes it back through two flags.
 * _databaseChanged says the record differs from the file: the changing methods set it,
 * SaveIfChanged tests it, and only a successful write clears it. _saveAtFrameEnd asks LateUpdate
 * for a write in the current frame; completions and unlocks set it, while plain selections wait
 * for the next trigger. Loading ends by handing the next level to the game manager.
 */
#include "game/core/SaveManager.h"

#include <filesystem>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceKeys.h"

namespace game {

void SaveManager::Start() {
    // A duplicate must not get past here, or it would ask the game manager for a second level
    // load.
    if (IsInstance()) {
        LoadGame();
    }
}

void SaveManager::LoadGame() {
    engine::Runtime& runtime = GetRuntime();
    // Reset before reading, so every failing path below ends with a new record and a repeated load
    // keeps nothing from the last one.
    _localSaveInstance = Save{};
    _firstBoot = true;
    _unusableFileInTheWay = false;
    if (engine::Files(runtime).Exists(FileName)) {
        std::string readProblem;
        // A read that gives neither text nor a problem is treated as no save: the defaults stay
        // and the file is not moved.
        if (std::optional<std::string> text =
                engine::Files(runtime).ReadText(FileName, readProblem)) {
            std::string problem;
            if (std::optional<Save> loaded = Save::FromJson(*text, problem)) {
                _localSaveInstance = std::move(*loaded);
                _firstBoot = false;
            } else {
                StartOverFromUnusableFile(problem);
            }
        } else if (!readProblem.empty()) {
            StartOverFromUnusableFile(fmt::format("cannot be read ({})", readProblem));
        }
    }
    if (GameManager* gameManager = GameManager::Instance()) {
        // A saved count of 4 asks for level 5 and a new record for level 1. The count is never
        // negative here, so the argument cannot be the -1 that LoadNextLevel takes as "one after
        // the current level".
        gameManager->LoadNextLevel(false, _localSaveInstance.lastCompletedLevel + 1);
    }
}

void SaveManager::StartOverFromUnusableFile(std::string_view problem) {
    engine::FileStore& files = engine::Files(GetRuntime());
    const std::string path = files.PathOf(FileName).string();
    if (const std::optional<std::filesystem::path> aside = files.KeepAside(FileName)) {
        GetRuntime().GetLog().Warning(
            fmt::format("Save file {} {}: moved aside to {}, starting from a new save", path,
                        problem, aside->string()));
    } else {
        GetRuntime().GetLog().Error(fmt::format(
            "Save file {} {} and cannot be moved aside now: starting from a new save, and "
            "moving it aside before the next save (or replacing it if it still cannot be)",
            path, problem));
        // Remembered for SaveGame, which tries the move again.
        _unusableFileInTheWay = true;
    }
}

void SaveManager::SaveGame() {
    engine::FileStore& files = engine::Files(GetRuntime());
    // The move has to come before the write, which puts the new record under the same file name.
    if (_unusableFileInTheWay && files.KeepAside(FileName)) {
        _unusableFileInTheWay = false;
    }
    // The store logs a failure; the record stays marked for the next trigger.
    if (files.WriteText(FileName, _localSaveInstance.ToJson())) {
        _databaseChanged = false;
    }
}

void SaveManager::SaveIfChanged() {
    if (_databaseChanged) {
        SaveGame();
    }
}

void SaveManager::FlushPreferences() {
    engine::Prefs(GetRuntime()).Flush();
}

// Losing focus and pausing may both happen on the way to the background; after a successful first
// write the second finds the record unmarked and skips the file. Preferences are flushed
// regardless, as their changes do not mark the record.
void SaveManager::OnApplicationPause(bool paused) {
    if (paused) {
        SaveIfChanged();
        FlushPreferences();
    }
}

void SaveManager::OnApplicationFocus(bool focused) {
    if (!focused) {
        SaveIfChanged();
        FlushPreferences();
    }
}

void SaveManager::OnApplicationQuit() {
    SaveIfChanged();
    FlushPreferences();
}

void SaveManager::LateUpdate() {
    if (_saveAtFrameEnd) {
        // Cleared before the attempt, so a failed write is not repeated every frame; the record
        // stays marked for a later trigger.
        _saveAtFrameEnd = false;
        SaveIfChanged();
        FlushPreferences();
    }
}

void SaveManager::OnDestroy() {
    // Saved before the base class empties the instance slot. A duplicate passes here too, and
    // writes nothing as long as its record is unmarked.
    SaveIfChanged();
    Singleton<SaveManager>::OnDestroy();
}

void SaveManager::LevelCompleted() {
    // Beyond the bound the next start could not name the level to go on with.
    if (_localSaveInstance.lastCompletedLevel < Save::MostCompletedLevels) {
        ++_localSaveInstance.lastCompletedLevel;
    }
    MarkChanged();
    SaveAtFrameEnd();
}

int SaveManager::GetNextLevel() const {
    // Cannot overflow: loading and LevelCompleted both keep the count at or below
    // MostCompletedLevels.
    return _localSaveInstance.lastCompletedLevel + 1;
}

int SaveManager::GetSelectedPlayerSkin() const {
    return _localSaveInstance.player_selectedSkin;
}

// A change made through this reference does not mark the record, so on its own it triggers no
// write.
std::vector<int>& SaveManager::GetUnlockedPlayerSkins() {
    return _localSaveInstance.player_unlockedSkins;
}

// Appends without looking for the index first, so unlocking 3 twice gives {0, 3, 3}. The selection
// is left as it is.
void SaveManager::UnlockPlayerSkin(int index) {
    _localSaveInstance.player_unlockedSkins.push_back(index);
    MarkChanged();
    SaveAtFrameEnd();
}

void SaveManager::SetPlayerSkin(int index) {
    _localSaveInstance.player_selectedSkin = index;
    MarkChanged();
}

int SaveManager::GetSelectedCelebration() const {
    return _localSaveInstance.selectedCelebration;
}

std::vector<int>& SaveManager::GetUnlockedCelebrations() {
    return _localSaveInstance.unlockedCelebrations;
}

void SaveManager::UnlockCelebration(int index) {
    _localSaveInstance.unlockedCelebrations.push_back(index);
    MarkChanged();
    SaveAtFrameEnd();
}

// Selecting does not check that the index is unlocked, and asks for no write at the frame's end.
void SaveManager::SetCelebration(int index) {
    _localSaveInstance.selectedCelebration = index;
    MarkChanged();
}

int SaveManager::GetSelectedEnemySkin() const {
    return _localSaveInstance.enemy_selectedSkin;
}

std::vector<int>& SaveManager::GetUnlockedEnemySkins() {
    return _localSaveInstance.enemy_unlockedSkins;
}

// A selection made before this frame's late update goes out in the same write.
void SaveManager::UnlockEnemySkin(int index) {
    _localSaveInstance.enemy_unlockedSkins.push_back(index);
    MarkChanged();
    SaveAtFrameEnd();
}

void SaveManager::SetEnemySkin(int index) {
    _localSaveInstance.enemy_selectedSkin = index;
    MarkChanged();
}

void SaveManager::SetCarLocked() {
    // This lives in the preferences, not in the record, so nothing is marked; the next
    // FlushPreferences covers it.
    engine::Prefs(GetRuntime()).SetInt(PreferenceKeys::Car, CarLocked);
}

void SaveManager::GetCarLocked() {
    // Gives 0 when the key was never stored, and replaces whatever CarLocked held.
    CarLocked = engine::Prefs(GetRuntime()).GetInt(PreferenceKeys::Car, 0);
}

}  // namespace game
