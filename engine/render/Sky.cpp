/*
 * Reads the gradient's three colours from the material on every call, so a changed property shows
 * at the next read, and falls back to fixed colours when there is no material.
 */
#include "engine/render/Sky.h"

namespace engine {

namespace {
constexpr Color DefaultTop{0.25f, 0.55f, 0.95f, 1.0f};
constexpr Color DefaultHorizon{0.75f, 0.9f, 1.0f, 1.0f};
constexpr Color DefaultBottom{0.55f, 0.7f, 0.85f, 1.0f};
}  // namespace

Color Sky::Top() const {
    return material ? material->GetColor(TopProperty, DefaultTop) : DefaultTop;
}

Color Sky::Horizon() const {
    return material ? material->GetColor(HorizonProperty, DefaultHorizon) : DefaultHorizon;
}

Color Sky::Bottom() const {
    return material ? material->GetColor(BottomProperty, DefaultBottom) : DefaultBottom;
}

}  // namespace engine
