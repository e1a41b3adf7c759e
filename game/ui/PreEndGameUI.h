#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Bindable.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class EnemyGroupBehavior;
class PlayerController;

// The revive screen: the offer with its countdown, and the decline that lets the player die.
class PreEndGameUI : public engine::Component, public engine::Bindable {
public:
    // The registered revive screen; a destroyed one reads as none.
    static inline engine::Handle<PreEndGameUI> instance;

    // Authored.
    engine::Handle<engine::GameObject> RewardedIntertials;
    engine::Handle<engine::Text> _timerText;

    // The revive was declined (or earned nothing): the player must die.
    bool playerDead = false;

    void RewardPannel();
    void TimerText();
    void RewardInter_button();

    void DeclareOperations(engine::OperationTable& operations) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Handle<PlayerController> _player;
    engine::Handle<EnemyGroupBehavior> _enemygroupBehavior;
};

}  // namespace game
