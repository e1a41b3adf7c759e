/*
 * Builds the backdrop, title, error text and hint under one canvas, and destroys that canvas when
 * the object goes; stopping and restarting the clock is left to the owner.
 */
#include "app/host/ContentErrorScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/ServiceScreenBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

namespace {
// The alpha of 0.92 leaves the stopped game faintly visible behind the text.
constexpr engine::Color Backdrop{0.25f, 0.02f, 0.04f, 0.92f};
constexpr engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

ContentErrorScreen::ContentErrorScreen(engine::Runtime& runtime, const std::string& error)
    : _runtime(runtime) {
    using Builder = engine::ServiceScreenBuilder;
    engine::GameObject& root = Builder::MakeCanvas(runtime, "ContentErrorScreen", SortOrder);
    _root = root.GetHandle();
    Builder::AddImage(Builder::MakeFill(root, "ContentErrorBackdrop"), Backdrop);
    Builder::AddText(Builder::MakeBox(root, "ContentErrorTitle", {0.0f, 420.0f}, {660.0f, 100.0f}),
                     "Content error: the run is paused", 40.0f, White);
    Builder::AddText(Builder::MakeBox(root, "ContentErrorText", {0.0f, 0.0f}, {660.0f, 700.0f}),
                     error, 30.0f, White);
    Builder::AddText(Builder::MakeBox(root, "ContentErrorHint", {0.0f, -420.0f}, {660.0f, 100.0f}),
                     "Save the fixed file to go on", 30.0f, White);
}

ContentErrorScreen::~ContentErrorScreen() {
    // The canvas is held by handle, not by pointer, so if the runtime has already destroyed it the
    // lookup gives null and nothing is destroyed twice.
    if (engine::GameObject* root = _root.Get()) {
        _runtime.Destroy(*root);
    }
}

}  // namespace app
