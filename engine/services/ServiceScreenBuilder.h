#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"

namespace engine {

class Button;
class GameObject;
class Image;
class Runtime;
class Text;

// Builds the few UI shapes the service screens (advert, calendar) are made of, in code:
// the services have no content files of their own.
class ServiceScreenBuilder {
public:
    // A full-screen canvas in the permanent scene, so that level loads leave it alone.
    static GameObject& MakeCanvas(Runtime& runtime, std::string name, int sortOrder);
    // A child placed at `position` from the parent's centre.
    static GameObject& MakeBox(GameObject& parent, std::string name, glm::vec2 position,
                               glm::vec2 size);
    // A child stretched over the whole parent.
    static GameObject& MakeFill(GameObject& parent, std::string name);
    static Image& AddImage(GameObject& object, Color color, float cornerRadius = 0.0f);
    static Text& AddText(GameObject& object, std::string text, float fontSize, Color color);
    // A rounded button with a centred label child named `name` + "Label".
    static Button& MakeButton(GameObject& parent, std::string name, glm::vec2 position,
                              glm::vec2 size, Color color, std::string label);
};

}  // namespace engine
