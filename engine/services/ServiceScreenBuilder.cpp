/*
 * Builds small UI trees in code by creating scene objects and adding components with their look
 * already set. MakeFill and MakeButton go through MakeBox, which gives the child its RectTransform
 * and its parent. Each method returns a reference to what it made, so the caller can go on adding
 * to it. No state is kept between calls.
 */
#include "engine/services/ServiceScreenBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

GameObject& ServiceScreenBuilder::MakeCanvas(Runtime& runtime, std::string name, int sortOrder) {
    GameObject& object = runtime.PermanentScene().CreateObject(std::move(name));
    object.AddComponent<Canvas>().sortOrder = sortOrder;
    return object;
}

// The child is created in its parent's scene, so whatever hangs below a canvas from MakeCanvas is
// in the permanent scene too.
GameObject& ServiceScreenBuilder::MakeBox(GameObject& parent, std::string name, glm::vec2 position,
                                          glm::vec2 size) {
    GameObject& object = parent.OwnerScene().CreateObject(std::move(name));
    object.SetParent(&parent, false);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.size = size;
    return object;
}

GameObject& ServiceScreenBuilder::MakeFill(GameObject& parent, std::string name) {
    GameObject& object = MakeBox(parent, std::move(name), {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* rect = object.GetComponent<RectTransform>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    return object;
}

Image& ServiceScreenBuilder::AddImage(GameObject& object, Color color, float cornerRadius) {
    auto& image = object.AddComponent<Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

Text& ServiceScreenBuilder::AddText(GameObject& object, std::string text, float fontSize,
                                    Color color) {
    auto& label = object.AddComponent<Text>();
    label.SetText(std::move(text));
    label.fontSize = fontSize;
    label.color = color;
    label.bold = true;
    return label;
}

Button& ServiceScreenBuilder::MakeButton(GameObject& parent, std::string name, glm::vec2 position,
                                         glm::vec2 size, Color color, std::string label) {
    // `name` is copied here, not moved, because the label's name is built from it below.
    GameObject& object = MakeBox(parent, name, position, size);
    // The radius is half the height, so a button 80 high gets radius 40 and, further down, a font
    // size of 33.6.
    AddImage(object, color, size.y * 0.5f).shadow = true;
    auto& button = object.AddComponent<Button>();
    GameObject& text = MakeFill(object, name + "Label");
    AddText(text, std::move(label), size.y * 0.42f, {1.0f, 1.0f, 1.0f, 1.0f});
    return button;
}

}  // namespace engine
