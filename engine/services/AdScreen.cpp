/*
 * Builds a full-screen advert from UI objects and shows a countdown on it, then a notice that the
 * reward is earned. It keeps no time of its own: the caller passes in the seconds left and says
 * when the reward is due. The close button only calls back to the caller. The canvas lives as long
 * as this object, unless something else destroys it first.
 */
#include "engine/services/AdScreen.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/services/ServiceScreenBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
constexpr Color Backdrop{0.05f, 0.07f, 0.16f, 1.0f};
constexpr Color Poster{0.98f, 0.62f, 0.11f, 1.0f};
constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color Ink{0.05f, 0.12f, 0.30f, 1.0f};
}  // namespace

AdScreen::AdScreen(Runtime& runtime, std::function<void()> onClose) : _runtime(runtime) {
    using Builder = ServiceScreenBuilder;
    GameObject& root = Builder::MakeCanvas(runtime, "AdScreen", SortOrder);
    // Kept as a handle rather than a reference, since the canvas can be destroyed before this
    // object; the destructor and the text updates check for that.
    _root = root.GetHandle();
    // The backdrop takes every touch, so nothing under the advert can be pressed.
    Builder::AddImage(Builder::MakeFill(root, "AdBackdrop"), Backdrop);

    GameObject& poster = Builder::MakeBox(root, "AdPoster", {0.0f, 80.0f}, {600.0f, 760.0f});
    Builder::AddImage(poster, Poster, 36.0f).shadow = true;
    Builder::AddText(Builder::MakeBox(poster, "AdTitle", {0.0f, 250.0f}, {560.0f, 110.0f}),
                     "TOSSFALL PRO", 60.0f, White)
        .outlineWidth = 4.0f;
    Builder::AddText(Builder::MakeBox(poster, "AdHeadline", {0.0f, 40.0f}, {560.0f, 200.0f}),
                     "Throw harder.\nWin bigger.", 54.0f, Ink);
    Builder::AddText(Builder::MakeBox(poster, "AdTagline", {0.0f, -220.0f}, {560.0f, 80.0f}),
                     "New levels every week", 34.0f, White);

    // Starts empty, so nothing is shown here until the first ShowSecondsLeft.
    Text& countdown = Builder::AddText(
        Builder::MakeBox(root, "AdCountdown", {0.0f, -420.0f}, {600.0f, 80.0f}), "", 40.0f, White);
    _countdown = Handle<Text>(&countdown);

    Button& close = Builder::MakeButton(root, "AdCloseButton", {280.0f, 560.0f}, {96.0f, 96.0f},
                                        {0.2f, 0.2f, 0.25f, 0.9f}, "X");
    // The button works from the start, before the reward too, and the callback is not told which
    // case it is; the caller has to know. onClose must not be empty.
    close.Clicked.Subscribe(_life, [onClose = std::move(onClose)] { onClose(); });
}

AdScreen::~AdScreen() {
    if (GameObject* root = _root.Get()) {
        _runtime.Destroy(*root);
    }
}

void AdScreen::ShowSecondsLeft(float seconds) {
    if (Text* countdown = _countdown.Get()) {
        // Rounds up, so 4.2 shows 5 and 0.3 still shows 1; 0 appears only once the time is up, and
        // negative times count as 0.
        countdown->SetText(
            fmt::format("Reward in {}", static_cast<int>(std::ceil(std::max(seconds, 0.0f)))));
    }
}

// Writes to the same text as the countdown, so a later ShowSecondsLeft would replace the notice.
void AdScreen::ShowRewardEarned() {
    if (Text* countdown = _countdown.Get()) {
        countdown->SetText("Reward earned");
    }
}

}  // namespace engine
