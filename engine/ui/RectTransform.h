#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Where a UI element sits inside its parent's rectangle, in reference pixels (y up).
// The anchors pick a point (anchorMin = anchorMax) or a span of the parent, as
// fractions of its size; `size` is added to that span, so with equal anchors it is the
// element's size and with anchors 0..1 a size of zero fills the parent. The element's
// pivot (a fraction of its own size) sits `anchoredPosition` away from the anchors'
// matching point. An object without a RectTransform fills its parent.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};

    UiRect Place(const UiRect& parent) const;
};

}  // namespace engine
