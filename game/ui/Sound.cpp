/*
 * Swaps a button's icon and flips the audio system's pause state on each click.
 */
#include "game/ui/Sound.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/OperationTable.h"

namespace game {

void Sound::DeclareOperations(engine::OperationTable& operations) {
    operations.Add("OnSoundButtonClick", *this, &Sound::OnSoundButtonClick);
}

// Matches the icon to mute, which starts false.
void Sound::Start() {
    if (engine::Image* icon = SoundButton.Get()) {
        icon->sprite = SoundON;
    }
}

void Sound::OnSoundButtonClick() {
    if (engine::Image* icon = SoundButton.Get()) {
        // Reads mute before it is flipped below: a click while sound is on gives the OFF icon.
        icon->sprite = mute ? SoundON : SoundOFF;
    }
    mute = !mute;
    if (engine::AudioSystem* audio = GetRuntime().Service<engine::AudioSystem>()) {
        audio->SetPaused(!audio->IsPaused());
    }
}

}  // namespace game
