/*
 * Keeps a text panel of the current figures in step with the _shown flag. SetShown and Toggle only
 * change the flag; EndFrame acts on it, building the canvas when it is wanted and there is none,
 * switching it on or off, and rewriting the text once RefreshSeconds have passed.
 */
#include "app/overlay/DebugOverlay.h"

#include "app/overlay/OverlayFigures.h"
#include "engine/platform/Platform.h"
#include "engine/services/ServiceScreenBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace app {

namespace {
using Builder = engine::ServiceScreenBuilder;

// Top left, clear of the coin counter and the pause button on the right.
constexpr glm::vec2 PanelSize{330.0f, 250.0f};
constexpr float Margin = 12.0f;
constexpr float FontSize = 24.0f;
}  // namespace

void DebugOverlay::Build(engine::Runtime& runtime) {
    engine::GameObject& canvas = Builder::MakeCanvas(runtime, "DebugOverlay", SortOrder);
    engine::GameObject& panel =
        Builder::MakeBox(canvas, "DebugOverlayPanel", {0.0f, 0.0f}, PanelSize);
    auto* rect = panel.GetComponent<engine::RectTransform>();
    // Anchors and pivot share the top left corner, so the position below is the gap between the
    // two corners; its y is negative to go down.
    rect->anchorMin = rect->anchorMax = {0.0f, 1.0f};
    rect->pivot = {0.0f, 1.0f};
    rect->anchoredPosition = {Margin, -Margin};
    Builder::AddImage(panel, {0.0f, 0.0f, 0.0f, 0.75f}, 10.0f).raycastTarget = false;
    engine::GameObject& label = Builder::MakeFill(panel, TextName);
    auto* labelRect = label.GetComponent<engine::RectTransform>();
    // The margin counts on both sides, so 24 comes off the width and the height.
    labelRect->size = {-2.0f * Margin, -2.0f * Margin};
    engine::Text& text = Builder::AddText(label, "", FontSize, {1.0f, 1.0f, 1.0f, 1.0f});
    text.alignment = engine::TextAlignment::Left;
    text.verticalAlignment = engine::VerticalAlignment::Top;
    text.bold = false;
    _canvas = engine::Handle<engine::GameObject>(canvas);
    _text = engine::Handle<engine::Text>(text);
}

void DebugOverlay::EndFrame(engine::Runtime& runtime) {
    // An empty handle means not built yet or gone since, and either way the canvas is built anew.
    if (_shown && _canvas.Get() == nullptr) {
        Build(runtime);
        // Backdating the refresh fills the new, empty label in this same frame: even at time 0 the
        // difference is 0.5.
        _lastRefresh = -RefreshSeconds;
    }
    engine::GameObject* canvas = _canvas.Get();
    if (canvas == nullptr) {
        return;
    }
    if (canvas->ActiveSelf() != _shown) {
        canvas->SetActive(_shown);
    }
    const double now = runtime.GetTime().UnscaledNow();
    engine::Text* text = _text.Get();
    if (_shown && text != nullptr && now - _lastRefresh >= RefreshSeconds) {
        _lastRefresh = now;
        text->SetText(OverlayFigures::Read(_platform).Text());
    }
}

}  // namespace app
