#pragma once

#include <string_view>
#include <vector>

#include "game/core/Save.h"
#include "game/core/Singleton.h"

namespace game {

// Keeps the player's progress and cosmetic choices in data.save. It loads the file on
// its first activation and starts the first level load from it. Changes mark the record;
// the file is written, only if something changed, when the app is paused, loses focus or
// quits, or when the save manager goes. A completed level and an unlock (bought, or earned
// with an advert) are written, and the preferences flushed, at the end of the frame they
// happen in: the system may kill a game in the background without a word, and those are
// what the player would lose.
class SaveManager : public Singleton<SaveManager> {
public:
    static constexpr std::string_view FileName = "data.save";

    // Mirror of the "Car" preference.
    int CarLocked = 0;

    // True when there was no usable save at load.
    bool FirstBoot() const { return _firstBoot; }

    // Reads data.save (a new record when there is none, or when it is unusable: that file
    // is kept aside, see FileStore::KeepAside), then asks for the menu over the next level.
    void LoadGame();
    // Writes the record; on failure it stays marked as changed, for the next trigger.
    void SaveGame();

    // One more completion, up to Save::MostCompletedLevels.
    void LevelCompleted();
    int GetNextLevel() const;

    // The lists are the record's own, not copies. Indexes are not checked here.
    int GetSelectedPlayerSkin() const;
    std::vector<int>& GetUnlockedPlayerSkins();
    void UnlockPlayerSkin(int index);
    void SetPlayerSkin(int index);

    int GetSelectedCelebration() const;
    std::vector<int>& GetUnlockedCelebrations();
    void UnlockCelebration(int index);
    void SetCelebration(int index);

    int GetSelectedEnemySkin() const;
    std::vector<int>& GetUnlockedEnemySkins();
    void UnlockEnemySkin(int index);
    void SetEnemySkin(int index);

    // "Car" preference <- CarLocked (not flushed), and back.
    void SetCarLocked();
    void GetCarLocked();

    const Save& LocalSave() const { return _localSaveInstance; }

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void MarkChanged() { _databaseChanged = true; }
    // Writes what changed and flushes the preferences in this frame's late update, once
    // however many changes the frame makes, so that coins paid after the change are in too.
    void SaveAtFrameEnd() { _saveAtFrameEnd = true; }
    void SaveIfChanged();
    void FlushPreferences();
    // A new record in place of a data.save that cannot be used; the file is kept aside.
    void StartOverFromUnusableFile(std::string_view problem);

    Save _localSaveInstance;
    bool _firstBoot = true;
    bool _databaseChanged = false;
    bool _saveAtFrameEnd = false;
    // The unusable data.save of the load could not be moved aside then.
    bool _unusableFileInTheWay = false;
};

}  // namespace game
