#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "game/core/RewardReason.h"
#include "game/core/Singleton.h"

namespace engine {
class Animator;
class Material;
}  // namespace engine

namespace game {

// Skins, celebrations and the sky colours. Keeps, per family, the unlocked and the still
// locked item indices, the applied item and the one previewed in the shop; shows previews
// on the shop's dummy and writes every choice to the save record. It reads the save record
// on its first activation, so its first activation must follow the save manager's.
//
// The sky colours are virtual so that a stand-in can take their place.
class DesignManager : public Singleton<DesignManager> {
public:
    // Authored. Skins are texture names; of the celebrations only the count matters, the
    // animation controllers play them from the blend value.
    std::vector<std::string> _playerTextures;
    std::vector<std::string> _celebrationAnimations;
    std::vector<std::string> _enemyTextures;
    std::shared_ptr<engine::Material> _dummyMaterial;
    std::shared_ptr<engine::Material> _playerMaterial;
    std::shared_ptr<engine::Material> _enemyMaterial;
    engine::Handle<engine::Animator> _dummyAnimator;
    std::shared_ptr<engine::Material> _skyboxMaterial;
    // Element 0 normal, 1 won, 2 failed.
    std::vector<engine::Color> horizonColors;
    std::vector<engine::Color> bottomColors;

    std::vector<int> _unlockedPlayerTextures;
    int _selectedPlayerTexture = 0;
    int _shopSelectedPlayerTextureId = 0;
    std::vector<int> _unlockedCelebrations;
    int _selectedCelebration = 0;
    int _shopSelectedCelebrationId = 0;
    std::vector<int> _unlockedEnemyTextures;
    int _selectedEnemyTexture = 0;
    int _shopSelectedEnemyTextureId = 0;
    std::vector<int> _remainingPlayerTextures;
    std::vector<int> _remainingEnemyTextures;
    std::vector<int> _remainingCelebrations;

    // Deferred unlock, one of RewardReason.
    int adReason = RewardReason::None;
    int requestedUnlockID = -1;
    int rewardAdID = -1;
    // The drawn item's family: RewardReason PlayerSkin, EnemySkin or Celebration.
    int rewardAdType = -1;

    // Blend value of the celebration the player plays at the end of a won level.
    float CelebrationID() const { return _celebrationID; }

    bool ChangeTexture(bool player, int i, bool ad);
    bool ChangeAnimation(int i, bool ad);
    bool SelectTexture(bool playerShopOpen);
    bool SelectAnimation();
    void ChangeSkin(bool player, int id);
    void ChangeCelebration(int id);
    void UnlockItem();
    void UnlockItem2();
    void UnlockAnimation();
    bool GetRandomStuff();
    void UnlockLevelRewardedItem();
    bool IsShopSelectedTextureSelected(bool player) const;
    bool IsShopSelectedAnimationSelected() const;

    virtual void SetNormalColour();
    virtual void SetWonColour();
    virtual void SetFailedColour();

    // Makes the level-reward draw repeatable (the --seed of the command line).
    void SeedRandom(std::uint32_t seed) { _random.seed(seed); }

protected:
    void Start() override;
    void Update() override;

private:
    float BlendValue(int celebration) const;
    // Puts the skin on its material, without storing the choice.
    void WearSkin(bool player, int id);
    void SetSkyColours(std::size_t k);
    void TweenSkyColour(const std::string& property, const engine::Color& to);
    void PlayCoinSound();
    // A saved index outside the family's list: logged, and item 0 instead.
    int ValidSelection(int saved, std::size_t count, const char* family);
    static std::vector<int> ValidIndices(const std::vector<int>& saved, std::size_t count);
    static std::vector<int> Remaining(const std::vector<int>& unlocked, std::size_t count);
    int Draw(std::size_t count);

    float _celebrationID = 0.0f;
    std::mt19937 _random{std::random_device{}()};
};

}  // namespace game
