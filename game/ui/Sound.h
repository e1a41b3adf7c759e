#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Bindable.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
}

namespace game {

// A sound toggle button: pauses and resumes all game audio. Each button keeps its own
// idea of whether sound is off.
class Sound : public engine::Component, public engine::Bindable {
public:
    // Authored.
    engine::Sprite SoundON;
    engine::Sprite SoundOFF;
    engine::Handle<engine::Image> SoundButton;

    bool Muted() const { return mute; }
    void OnSoundButtonClick();

    void DeclareOperations(engine::OperationTable& operations) override;

protected:
    void Start() override;

private:
    bool mute = false;
};

}  // namespace game
