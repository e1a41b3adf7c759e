/*
 * Takes a snapshot of the shown canvases as one flat list, back to front, and answers name and
 * touch lookups from it. Collect sorts the canvases into layers and Visit walks the objects of
 * each, while a shared Placer works out rectangles from the parent down. The lookups walk the list
 * from its end, so the topmost match wins. Elements hold raw pointers, so a frame must not be used
 * after its objects are gone.
 */
#include "engine/ui/UiFrame.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// `layout` is the rectangle before scaling, `transform` gathers the objects' own scales and
// `press` those of buttons. They stay apart because children are laid out in the unscaled parent
// and touches leave `press` out.
struct Placement {
    UiRect layout;
    UiTransform transform;
    UiTransform press;
    UiTint tint;
};

// Lays out objects from their canvas down, remembering every object on the way, so
// each is placed once per frame however many elements lie below it.
class Placer {
public:
    const Placement& Place(const GameObject& object) {
        if (auto found = _placed.find(&object); found != _placed.end()) {
            return found->second;
        }
        Placement placement;
        const auto* canvas = object.GetComponent<Canvas>();
        // An outermost canvas starts from the reference rectangle whatever lies above it, and its
        // own scale is not applied. A nested canvas is placed like any other element.
        if (object.Parent() == nullptr ||
            (canvas != nullptr && canvas->ParentCanvas() == nullptr)) {
            placement.layout = Canvas::ReferenceRect();
        } else {
            // Copying the parent's placement hands its transform, press and tint down; the steps
            // below add only this object's share.
            placement = Place(*object.Parent());
            glm::vec2 pivot = placement.layout.Center();
            if (const auto* rect = object.GetComponent<RectTransform>()) {
                placement.layout = rect->Place(placement.layout);
                pivot = placement.layout.min + placement.layout.Size() * rect->pivot;
            }
            const glm::vec3& scale = object.LocalScale();
            placement.transform = placement.transform.ScaledAbout(pivot, {scale.x, scale.y});
        }
        const auto* button = object.GetComponent<Button>();
        if (button != nullptr && button->IsActiveAndEnabled()) {
            // `press` is applied after `transform`, so it must shrink about the centre of the
            // scaled rectangle and not that of the layout.
            const glm::vec2 centre = placement.transform.Apply(placement.layout).Center();
            const float factor = button->PressedScale();
            placement.press = placement.press.ScaledAbout(centre, glm::vec2(factor));
            placement.tint = button->Tint().Within(placement.tint);
        }
        // An unordered_map keeps references to its elements across rehashing, so the returned one
        // stays good while more objects are placed.
        return _placed.emplace(&object, placement).first->second;
    }

private:
    std::unordered_map<const GameObject*, Placement> _placed;
};

// An outermost canvas has depth 0; Collect uses the depth to break ties in sort order.
int NestingDepth(const Canvas& canvas) {
    int depth = 0;
    for (const Canvas* parent = canvas.ParentCanvas(); parent != nullptr;
         parent = parent->ParentCanvas()) {
        ++depth;
    }
    return depth;
}

// Enabled buttons count in both modes, so a button takes touches even when its graphics are no
// raycast targets.
bool HasEnabled(const GameObject& object, bool raycastTargetsOnly) {
    for (const Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->Enabled() && (graphic->raycastTarget || !raycastTargetsOnly)) {
            return true;
        }
    }
    for (const Button* button : object.GetComponents<Button>()) {
        if (button->Enabled()) {
            return true;
        }
    }
    return false;
}

// The parent is added before its children, which puts them in front of it and later siblings in
// front of earlier ones.
void Visit(GameObject& object, const Canvas& canvas, Placer& placer,
           std::vector<UiElement>& elements) {
    const Placement& placement = placer.Place(object);
    UiElement element;
    element.object = &object;
    element.canvas = &canvas;
    element.rect = placement.transform.Apply(placement.layout);
    element.press = placement.press;
    element.tint = placement.tint;
    const glm::vec2 scale = placement.transform.scale * placement.press.scale;
    // A font size needs a single factor, so the axes are averaged: scales of 2 and 1 give 1.5, and
    // a mirrored -1 counts as 1.
    element.drawScale = (std::abs(scale.x) + std::abs(scale.y)) * 0.5f;
    elements.push_back(element);
    for (GameObject* child : object.Children()) {
        // Hidden objects show nothing below them; a nested canvas is its own layer.
        if (child->ActiveSelf() && child->GetComponent<Canvas>() == nullptr) {
            Visit(*child, canvas, placer, elements);
        }
    }
}

}  // namespace

UiFrame UiFrame::Collect(const Runtime& runtime) {
    struct Layer {
        Canvas* canvas;
        int depth;
    };
    std::vector<Layer> layers;
    for (Canvas* canvas : runtime.FindComponents<Canvas>()) {
        if (canvas->IsShown()) {
            layers.push_back({canvas, NestingDepth(*canvas)});
        }
    }
    // Depth matters only between equal sort orders, so a nested canvas with a lower sort order is
    // drawn before its outer one. The stable sort keeps the order of FindComponents for full ties.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        if (a.canvas->sortOrder != b.canvas->sortOrder) {
            return a.canvas->sortOrder < b.canvas->sortOrder;
        }
        return a.depth < b.depth;
    });
    UiFrame frame;
    // One placer serves all layers, so a nested canvas reuses the placements of ancestors already
    // visited.
    Placer placer;
    for (const Layer& layer : layers) {
        Visit(layer.canvas->GetGameObject(), *layer.canvas, placer, frame._elements);
    }
    return frame;
}

const UiElement* UiFrame::FindVisible(std::string_view name) const {
    for (auto it = _elements.rbegin(); it != _elements.rend(); ++it) {
        // Passing false lets labels count here although they take no touches by default.
        if (it->object->Name() == name && HasEnabled(*it->object, false)) {
            return &*it;
        }
    }
    return nullptr;
}

const UiElement* UiFrame::TargetAt(glm::vec2 point) const {
    for (auto it = _elements.rbegin(); it != _elements.rend(); ++it) {
        // `rect` leaves the press scale out, so a button shrinking under a touch does not slip
        // away from it at the edge.
        if (it->rect.Contains(point) && HasEnabled(*it->object, true)) {
            return &*it;
        }
    }
    return nullptr;
}

Button* UiFrame::ButtonAt(glm::vec2 point) const {
    const UiElement* target = TargetAt(point);
    // Only the topmost target is asked. If it has no enabled button at or above it, a button lying
    // behind it is not pressed.
    return target != nullptr ? ButtonOf(*target->object) : nullptr;
}

// A disabled button is passed over and the search goes on to the parents, up to the root and
// across canvas borders.
Button* UiFrame::ButtonOf(GameObject& object) {
    for (GameObject* at = &object; at != nullptr; at = at->Parent()) {
        for (Button* button : at->GetComponents<Button>()) {
            if (button->Enabled()) {
                return button;
            }
        }
    }
    return nullptr;
}

}  // namespace engine
