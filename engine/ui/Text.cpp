/*
 * Turns a label component into a draw command and traces changes of its content. Draw converts
 * reference pixels to window pixels with the context's scale, passes the colours through its tint
 * and adds one UiLabel; an empty text adds nothing.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

void Text::SetText(std::string text) {
    // Setting the same content again emits no trace, so callers may set it every frame.
    if (text == _text) {
        return;
    }
    _text = std::move(text);
    GetRuntime().GetTrace().Emit("text", {{"object", GetGameObject().Name()}, {"text", _text}});
}

void Text::Draw(UiDrawList& list, const UiDrawContext& context) const {
    if (_text.empty()) {
        return;
    }
    UiLabel label;
    label.rect = context.rect;
    label.text = _text;
    label.fontSize = fontSize * context.scale;
    label.color = context.tint.Apply(color);
    label.alignment = alignment;
    label.verticalAlignment = verticalAlignment;
    label.bold = bold;
    label.outlineWidth = outlineWidth * context.scale;
    // A text that fades takes its outline and shadow with it.
    label.outlineColor = context.tint.Apply(outlineColor);
    label.outlineColor.a *= color.a;
    if (shadow) {
        // Window pixels run down where reference pixels run up.
        label.shadowOffset = {shadowOffset.x * context.scale, -shadowOffset.y * context.scale};
        label.shadowColor = context.tint.Apply(shadowColor);
        // With color.a at 0.5, the default shadow alpha of 0.5 comes to 0.25 before any tint.
        label.shadowColor.a *= color.a;
    }
    list.Add(std::string(context.object), std::move(label));
}

}  // namespace engine
