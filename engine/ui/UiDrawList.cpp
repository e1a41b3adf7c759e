/*
 * Collects draw commands in the order they are added, later ones in front. ForObject returns
 * pointers into the list's own vector, so they must not be used after another Add or a Clear.
 */
#include "engine/ui/UiDrawList.h"

namespace engine {

void UiDrawList::Add(std::string object, UiShape shape) {
    _commands.push_back(UiDrawCommand{std::move(object), std::move(shape)});
}

void UiDrawList::Add(std::string object, UiLabel label) {
    _commands.push_back(UiDrawCommand{std::move(object), std::move(label)});
}

std::vector<const UiDrawCommand*> UiDrawList::ForObject(std::string_view object) const {
    std::vector<const UiDrawCommand*> found;
    for (const UiDrawCommand& command : _commands) {
        if (command.object == object) {
            found.push_back(&command);
        }
    }
    return found;
}

}  // namespace engine
