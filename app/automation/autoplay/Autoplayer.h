#pragma once

#include <memory>

#include "app/automation/autoplay/CatchPlan.h"
#include "app/automation/autoplay/FightPlan.h"
#include "app/automation/autoplay/ScreenFlow.h"
#include "app/automation/autoplay/ScreenPresser.h"
#include "app/automation/autoplay/SwipeFinger.h"
#include "app/automation/autoplay/WorldReader.h"
#include "app/cli/Options.h"
#include "engine/core/FrameService.h"

namespace engine {
class Input;
class NavigationWorld;
class PhysicsWorld;
class UiSystem;
}  // namespace engine

namespace app {

// The built-in player of `--autoplay`: every frame it looks at the game and acts only as
// a person can, with one steering finger and taps on the visible buttons, through the
// same input the window and the script runner feed. `Win` plays to complete levels,
// `Lose` walks into the enemies. Headless frames are fixed, so a run repeats exactly.
class Autoplayer : public engine::FrameService {
public:
    Autoplayer(Autoplay mode, engine::Runtime& runtime, const engine::NavigationWorld& navigation,
               engine::PhysicsWorld& physics, const engine::UiSystem& ui);

    void PollPlatformEvents(engine::Runtime& runtime) override;

private:
    FingerIntent PlanRun(const WorldView& view, double now);
    void Steer(engine::Input& input, const FingerIntent& intent);

    Autoplay _mode;
    WorldReader _reader;
    ScreenPresser _presser;
    ScreenFlow _screens;
    SwipeFinger _finger;
    FightPlan _fight;
    CatchPlan _catch;
    bool _touchDeclared = false;
    bool _wasRunning = false;
};

}  // namespace app
