/*
 * Applies, previews and unlocks player skins, enemy skins and celebrations by index, and tweens
 * the sky colours. Start filters the saved indices and splits each family into unlocked and
 * remaining items; every unlock then changes both lists together. Browsing the shop moves a
 * preview index, and selecting either applies an unlocked item or notes the wanted one in
 * requestedUnlockID. Shop and level-reward unlocks are deferred through adReason, a single slot
 * that Update empties each frame and passes to the matching unlock method. A level reward is first
 * drawn into rewardAdType and rewardAdID and unlocked from there.
 */
#include "game/cosmetics/DesignManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenManager.h"
#include "game/core/SaveManager.h"
#include "game/services/ThirdPartyManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

constexpr float SkyTweenSeconds = 0.2f;

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Drops every copy of the value; a value that is not in the list leaves it unchanged.
void Remove(std::vector<int>& list, int value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Brings a single step past either end back into the list; it is not a modulo. With 5 items, 5
// becomes 0 and -1 becomes 4, but 7 also becomes 0. The count is cast to int because a negative
// target compared with an unsigned size would count as a huge number.
int Wrap(int target, std::size_t count) {
    if (target >= static_cast<int>(count)) {
        target = 0;
    }
    if (target <= -1) {
        target = static_cast<int>(count) - 1;
    }
    return target;
}

// Without the facade there is no video to show; the request is logged and dropped.
void RequestRewardedVideo(std::int32_t reason, engine::Log& log) {
    if (ThirdPartyManager* facade = ThirdPartyManager::Instance.Get()) {
        facade->ShowRewardedAd(reason);
        return;
    }
    log.Warning(fmt::format("DesignManager: no rewarded video for reason {}", reason));
}

}  // namespace

void DesignManager::Start() {
    if (const std::optional<std::uint32_t> seed = GetRuntime().RandomSeed()) {
        SeedRandom(*seed);
    }
    SaveManager* save = SaveManager::Instance();
    if (save == nullptr) {
        GetRuntime().GetLog().Error("DesignManager: no save manager; cosmetics start empty");
    }
    const std::size_t playerCount = _playerTextures.size();
    const std::size_t enemyCount = _enemyTextures.size();
    const std::size_t celebrationCount = _celebrationAnimations.size();

    if (save != nullptr) {
        // Indices outside the authored lists are dropped before anything uses them. Only the lists
        // in memory are filtered; the save record keeps what it had.
        _unlockedPlayerTextures = ValidIndices(save->GetUnlockedPlayerSkins(), playerCount);
        _unlockedCelebrations = ValidIndices(save->GetUnlockedCelebrations(), celebrationCount);
        _unlockedEnemyTextures = ValidIndices(save->GetUnlockedEnemySkins(), enemyCount);
        const std::size_t saved = save->GetUnlockedPlayerSkins().size() +
                                  save->GetUnlockedCelebrations().size() +
                                  save->GetUnlockedEnemySkins().size();
        const std::size_t kept = _unlockedPlayerTextures.size() + _unlockedCelebrations.size() +
                                 _unlockedEnemyTextures.size();
        // ValidIndices can only drop entries, so kept never exceeds saved and the unsigned
        // difference cannot wrap. With 7 saved and 6 kept, 1 is reported.
        if (kept < saved) {
            GetRuntime().GetLog().Error(
                fmt::format("DesignManager: {} saved unlocked items do not exist and are ignored",
                            saved - kept));
        }
    }
    // Must follow the filtering above, as each list is the complement of its unlocked one. A
    // family with nothing unlocked has all its items here, open to the level-reward draw.
    _remainingPlayerTextures = Remaining(_unlockedPlayerTextures, playerCount);
    _remainingEnemyTextures = Remaining(_unlockedEnemyTextures, enemyCount);
    _remainingCelebrations = Remaining(_unlockedCelebrations, celebrationCount);

    const int savedPlayer = save != nullptr ? save->GetSelectedPlayerSkin() : 0;
    const int savedCelebration = save != nullptr ? save->GetSelectedCelebration() : 0;
    const int savedEnemy = save != nullptr ? save->GetSelectedEnemySkin() : 0;
    // Applied and previewed indices start out equal, so the IsShopSelected checks hold until a
    // preview moves.
    _selectedPlayerTexture = _shopSelectedPlayerTextureId =
        ValidSelection(savedPlayer, playerCount, "player skin");
    _selectedCelebration = _shopSelectedCelebrationId =
        ValidSelection(savedCelebration, celebrationCount, "celebration");
    _selectedEnemyTexture = _shopSelectedEnemyTextureId =
        ValidSelection(savedEnemy, enemyCount, "enemy skin");

    if (engine::Animator* dummy = _dummyAnimator.Get()) {
        dummy->SetBool("celebration", false);
    }
    // Set from the applied celebration, so that CelebrationID has a value even if the shop is
    // never opened.
    _celebrationID = BlendValue(_selectedCelebration);
    // Only worn here: storing the saved choice again would mark an unchanged record for
    // writing, and a fallback for a missing item must not overwrite what was saved.
    WearSkin(true, _selectedPlayerTexture);
    WearSkin(false, _selectedEnemyTexture);
}

// Leaves the material alone when the index is outside the list. Start relies on this for a family
// without textures, where ValidSelection still returns 0.
void DesignManager::WearSkin(bool player, int id) {
    const std::vector<std::string>& textures = player ? _playerTextures : _enemyTextures;
    const std::shared_ptr<engine::Material>& material = player ? _playerMaterial : _enemyMaterial;
    if (material && id >= 0 && id < static_cast<int>(textures.size())) {
        material->SetMainTexture(textures[static_cast<std::size_t>(id)]);
    }
}

void DesignManager::Update() {
    const int code = adReason;
    // Cleared before the work, so that a request is handled once and a new one made while handling
    // it is kept for the next frame.
    adReason = RewardReason::None;
    switch (code) {
        case RewardReason::PlayerSkin:
            UnlockItem();
            break;
        case RewardReason::EnemySkin:
            UnlockItem2();
            break;
        case RewardReason::Celebration:
            UnlockAnimation();
            break;
        case RewardReason::LevelReward:
            UnlockLevelRewardedItem();
            if (UIManager* ui = UIManager::Instance()) {
                ui->CloseLevelRewardPanel();
            }
            break;
        default:
            break;
    }
}

// Spreads the celebrations evenly from 0 to 1: with 5 of them the step is 1 / 4, so index 3 gives
// 0.75 and the last, 4, gives 1. The early return also keeps the divisor from being 0 for one
// item, or wrapping round as unsigned for none.
float DesignManager::BlendValue(int celebration) const {
    // One celebration (or none) has nothing to blend between.
    if (_celebrationAnimations.size() < 2) {
        return 0.0f;
    }
    return (1.0f / static_cast<float>(_celebrationAnimations.size() - 1)) *
           static_cast<float>(celebration);
}

// Wears the skin and stores the choice. It does not check that the skin is unlocked: SelectTexture
// tests that first, and UnlockLevelRewardedItem adds the index to the unlocked list before
// calling.
void DesignManager::ChangeSkin(bool player, int id) {
    WearSkin(player, id);
    SaveManager* save = SaveManager::Instance();
    if (player) {
        _selectedPlayerTexture = id;
        if (save != nullptr) {
            save->SetPlayerSkin(id);
        }
    } else {
        _selectedEnemyTexture = id;
        if (save != nullptr) {
            save->SetEnemySkin(id);
        }
    }
}

// The blend value is not updated here. Start and ChangeAnimation set it, so a celebration chosen
// right after its preview already has its value in _celebrationID.
void DesignManager::ChangeCelebration(int id) {
    _selectedCelebration = id;
    if (SaveManager* save = SaveManager::Instance()) {
        save->SetCelebration(id);
    }
}

// Shows a skin on the dummy and returns whether it is unlocked. With ad false, i is a step through
// the shop; with ad true, i is the item's own index and the shop's preview stays where it was.
bool DesignManager::ChangeTexture(bool player, int i, bool ad) {
    if (engine::Animator* dummy = _dummyAnimator.Get()) {
        dummy->SetBool("celebration", false);
    }
    const std::vector<std::string>& textures = player ? _playerTextures : _enemyTextures;
    int target = i;
    if (!ad) {
        const int applied = player ? _selectedPlayerTexture : _selectedEnemyTexture;
        const int previewed = player ? _shopSelectedPlayerTextureId : _shopSelectedEnemyTextureId;
        // A step of 0 returns to the applied item, other steps start from the previewed one. With
        // 4 skins, 1 applied and 3 previewed, i = 0 gives 1, i = -1 gives 2, and i = 1 gives 4,
        // which wraps to 0.
        target = Wrap((i == 0 ? applied : previewed) + i, textures.size());
        (player ? _shopSelectedPlayerTextureId : _shopSelectedEnemyTextureId) = target;
    }
    if (_dummyMaterial && target >= 0 && target < static_cast<int>(textures.size())) {
        _dummyMaterial->SetMainTexture(textures[static_cast<std::size_t>(target)]);
    }
    return Contains(player ? _unlockedPlayerTextures : _unlockedEnemyTextures, target);
}

bool DesignManager::ChangeAnimation(int i, bool ad) {
    // Dresses the dummy in the applied player skin and takes the player-skin preview back to it.
    // It has to run before the bool is set to true below, because ChangeTexture sets it to false.
    ChangeTexture(true, 0, false);
    engine::Animator* dummy = _dummyAnimator.Get();
    if (dummy != nullptr) {
        dummy->SetBool("celebration", true);
    }
    int target = i;
    if (!ad) {
        const int base = i == 0 ? _selectedCelebration : _shopSelectedCelebrationId;
        target = Wrap(base + i, _celebrationAnimations.size());
        _shopSelectedCelebrationId = target;
    }
    // Stored even without a dummy, since CelebrationID reads this field and not the animator.
    _celebrationID = BlendValue(target);
    if (dummy != nullptr) {
        dummy->SetFloat("celebrationID", _celebrationID);
    }
    return Contains(_unlockedCelebrations, target);
}

// Applies the previewed skin if it is unlocked. If not, the request left in adReason and
// requestedUnlockID makes the next Update unlock it, but not wear it: that takes a second call.
bool DesignManager::SelectTexture(bool playerShopOpen) {
    const int previewed =
        playerShopOpen ? _shopSelectedPlayerTextureId : _shopSelectedEnemyTextureId;
    if (Contains(playerShopOpen ? _unlockedPlayerTextures : _unlockedEnemyTextures, previewed)) {
        ChangeSkin(playerShopOpen, previewed);
        return true;
    }
    adReason = playerShopOpen ? RewardReason::PlayerSkin : RewardReason::EnemySkin;
    requestedUnlockID = previewed;
    return false;
}

bool DesignManager::SelectAnimation() {
    if (Contains(_unlockedCelebrations, _shopSelectedCelebrationId)) {
        ChangeCelebration(_shopSelectedCelebrationId);
        return true;
    }
    // The index is stored before the video is requested, so it is in place whenever the reward
    // comes. Unlike SelectTexture, this leaves adReason alone, and Update unlocks the celebration
    // only once adReason is set to it.
    requestedUnlockID = _shopSelectedCelebrationId;
    RequestRewardedVideo(RewardReason::Celebration, GetRuntime().GetLog());
    return false;
}

void DesignManager::UnlockItem() {
    _unlockedPlayerTextures.push_back(requestedUnlockID);
    if (SaveManager* save = SaveManager::Instance()) {
        save->UnlockPlayerSkin(requestedUnlockID);
    }
    Remove(_remainingPlayerTextures, requestedUnlockID);
    // The shop may have moved to another item since the request, so the text is refreshed only if
    // the unlocked item is still previewed. The lists are changed first, so a lookup made during
    // the refresh finds it unlocked.
    if (_shopSelectedPlayerTextureId == requestedUnlockID) {
        if (UIManager* ui = UIManager::Instance()) {
            ui->UpdatePurchaseText();
        }
    }
    PlayCoinSound();
}

// Follows UnlockItem step by step on the enemy lists, as UnlockAnimation does for celebrations; a
// change to the order in one belongs in all three.
void DesignManager::UnlockItem2() {
    _unlockedEnemyTextures.push_back(requestedUnlockID);
    if (SaveManager* save = SaveManager::Instance()) {
        save->UnlockEnemySkin(requestedUnlockID);
    }
    Remove(_remainingEnemyTextures, requestedUnlockID);
    if (_shopSelectedEnemyTextureId == requestedUnlockID) {
        if (UIManager* ui = UIManager::Instance()) {
            ui->UpdatePurchaseText();
        }
    }
    PlayCoinSound();
}

void DesignManager::UnlockAnimation() {
    _unlockedCelebrations.push_back(requestedUnlockID);
    if (SaveManager* save = SaveManager::Instance()) {
        save->UnlockCelebration(requestedUnlockID);
    }
    Remove(_remainingCelebrations, requestedUnlockID);
    if (_shopSelectedCelebrationId == requestedUnlockID) {
        if (UIManager* ui = UIManager::Instance()) {
            ui->UpdatePurchaseText();
        }
    }
    PlayCoinSound();
}

// Returns an index from 0 to count - 1. The count must be at least 1, as 0 would give the invalid
// range 0 to -1; GetRandomStuff leaves out empty families for this reason.
int DesignManager::Draw(std::size_t count) {
    std::uniform_int_distribution<int> pick(0, static_cast<int>(count) - 1);
    return pick(_random);
}

// Draws a locked item as the level reward and shows it on the dummy. When nothing is locked it
// returns false and leaves the previous draw as it was.
bool DesignManager::GetRandomStuff() {
    std::vector<int> families;
    if (!_remainingPlayerTextures.empty()) {
        families.push_back(RewardReason::PlayerSkin);
    }
    if (!_remainingEnemyTextures.empty()) {
        families.push_back(RewardReason::EnemySkin);
    }
    if (!_remainingCelebrations.empty()) {
        families.push_back(RewardReason::Celebration);
    }
    if (families.empty()) {
        return false;
    }
    // The family is drawn first, then the item, so small families are favoured. With 1 player skin
    // and 9 enemy skins left, the player skin has a chance of 1/2 and each enemy skin 1/18.
    rewardAdType = families[static_cast<std::size_t>(Draw(families.size()))];
    const std::vector<int>& remaining =
        rewardAdType == RewardReason::PlayerSkin  ? _remainingPlayerTextures
        : rewardAdType == RewardReason::EnemySkin ? _remainingEnemyTextures
                                                  : _remainingCelebrations;
    rewardAdID = remaining[static_cast<std::size_t>(Draw(remaining.size()))];
    // Passing true for ad shows the drawn item without moving the shop preview of its own family.
    if (rewardAdType == RewardReason::Celebration) {
        ChangeAnimation(rewardAdID, true);
    } else {
        ChangeTexture(rewardAdType == RewardReason::PlayerSkin, rewardAdID, true);
    }
    return true;
}

// Unlocks the item GetRandomStuff drew and, unlike the shop's unlocks, applies it at once. The
// index joins the unlocked list before ChangeSkin or ChangeCelebration stores it as the selection.
void DesignManager::UnlockLevelRewardedItem() {
    SaveManager* save = SaveManager::Instance();
    switch (rewardAdType) {
        case RewardReason::PlayerSkin:
            _unlockedPlayerTextures.push_back(rewardAdID);
            if (save != nullptr) {
                save->UnlockPlayerSkin(rewardAdID);
            }
            Remove(_remainingPlayerTextures, rewardAdID);
            ChangeSkin(true, rewardAdID);
            break;
        case RewardReason::EnemySkin:
            _unlockedEnemyTextures.push_back(rewardAdID);
            if (save != nullptr) {
                save->UnlockEnemySkin(rewardAdID);
            }
            Remove(_remainingEnemyTextures, rewardAdID);
            ChangeSkin(false, rewardAdID);
            break;
        case RewardReason::Celebration:
            _unlockedCelebrations.push_back(rewardAdID);
            if (save != nullptr) {
                save->UnlockCelebration(rewardAdID);
            }
            Remove(_remainingCelebrations, rewardAdID);
            ChangeCelebration(rewardAdID);
            break;
        default:
            break;
    }
}

bool DesignManager::IsShopSelectedTextureSelected(bool player) const {
    return player ? _selectedPlayerTexture == _shopSelectedPlayerTextureId
                  : _selectedEnemyTexture == _shopSelectedEnemyTextureId;
}

bool DesignManager::IsShopSelectedAnimationSelected() const {
    return _selectedCelebration == _shopSelectedCelebrationId;
}

void DesignManager::SetNormalColour() {
    SetSkyColours(0);
}
void DesignManager::SetWonColour() {
    SetSkyColours(1);
}
void DesignManager::SetFailedColour() {
    SetSkyColours(2);
}

// Both colour lists need an entry for k. With three horizon colours but only two bottom ones, k =
// 2 is logged and neither colour moves.
void DesignManager::SetSkyColours(std::size_t k) {
    if (!_skyboxMaterial || k >= horizonColors.size() || k >= bottomColors.size()) {
        GetRuntime().GetLog().Error("DesignManager: no sky material or colour for this outcome");
        return;
    }
    TweenSkyColour("_SkyColor2", horizonColors[k]);
    TweenSkyColour("_SkyColor3", bottomColors[k]);
}

void DesignManager::TweenSkyColour(const std::string& property, const engine::Color& to) {
    // Both lambdas run after this call has returned, so they hold their own copy of the property
    // name instead of the reference.
    engine::Material* sky = _skyboxMaterial.get();
    // The tween lives as long as the shared material; the setter only runs while it does.
    engine::Tweens(GetRuntime())
        .Color(
            _skyboxMaterial, [sky, property] { return sky->GetColor(property); },
            [sky, property](const engine::Color& c) { sky->SetColor(property, c); }, to,
            SkyTweenSeconds);
}

void DesignManager::PlayCoinSound() {
    // The coin chime lives on this object's own audio source.
    if (auto* source = GetGameObject().GetComponent<engine::AudioSource>()) {
        source->Play();
    }
}

// For an empty family 0 is returned without a log entry, as there is no item 0 to fall back on;
// the result is then not a usable index.
int DesignManager::ValidSelection(int saved, std::size_t count, const char* family) {
    if (saved >= 0 && saved < static_cast<int>(count)) {
        return saved;
    }
    if (count > 0) {
        GetRuntime().GetLog().Error(fmt::format(
            "DesignManager: saved {} {} does not exist; item 0 instead", family, saved));
    }
    return 0;
}

// Keeps order and duplicates. With a count of 3, {0, 3, 1} becomes {0, 1}.
std::vector<int> DesignManager::ValidIndices(const std::vector<int>& saved, std::size_t count) {
    std::vector<int> valid;
    for (int index : saved) {
        if (index >= 0 && index < static_cast<int>(count)) {
            valid.push_back(index);
        }
    }
    return valid;
}

// Lists the indices below count that are not unlocked, in ascending order: a count of 4 with {0,
// 2} unlocked gives {1, 3}.
std::vector<int> DesignManager::Remaining(const std::vector<int>& unlocked, std::size_t count) {
    std::vector<int> remaining;
    for (int i = 0; i < static_cast<int>(count); ++i) {
        if (!Contains(unlocked, i)) {
            remaining.push_back(i);
        }
    }
    return remaining;
}

}  // namespace game
