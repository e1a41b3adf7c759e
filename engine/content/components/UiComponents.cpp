/*
 * Registers the UI components, including fields that must go through a method instead of a data
 * member. SetterFields collects such fields in a separate ComponentType, which the real
 * registration takes in through Inherits. Button needs the most care: its target, method and
 * argument form one binding, so each of the three setters rebinds the whole, and a rule checks the
 * finished button. Image and Text share their common fields through AddGraphicFields.
 */
#include "engine/content/components/UiComponents.h"

#include <optional>

#include <fmt/format.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

using nlohmann::json;

// Fields that go through an operation of the component rather than into a data member.
// The registry takes them over from this stand-in type through Inherits.
template <class C>
class SetterFields {
public:
    // The type gets a working factory for C, though it is used here only to carry fields into
    // another registration.
    explicit SetterFields(std::string typeName)
        : _type(std::move(typeName), [] { return std::make_unique<C>(); }) {}

    // The value as the file wrote it.
    template <class Set>
    SetterFields& AddRaw(std::string name, Set set) {
        // The setter is copied into the stored function, so it must not hold references to locals
        // of the registering code. The cast relies on these fields being applied only to
        // components of type C.
        _type.AddField(std::move(name),
                       [set](Component& component, const json& value, ContentContext& context) {
                           set(static_cast<C&>(component), value, context);
                       });
        return *this;
    }
    // The value read as an F.
    template <class F, class Set>
    SetterFields& Add(std::string name, Set set) {
        // F cannot be deduced and must be named by the caller, as in Add<bool>; it decides which
        // FieldReader checks the value before the setter runs.
        return AddRaw(std::move(name),
                      [set](C& component, const json& value, ContentContext& context) {
                          set(component, FieldReader<F>::Read(value, context), context);
                      });
    }
    SetterFields& Enabled() {
        return Add<bool>("enabled", [](C& component, bool enabled, ContentContext&) {
            component.SetEnabled(enabled);
        });
    }
    // Refers into this object, so it is valid only as long as the object lives. In the chained
    // uses below, the temporary lasts until the whole Register statement ends.
    const ComponentType& Type() const { return _type; }

private:
    ComponentType _type;
};

// The type of the JSON value decides the type of the argument: true gives a bool, 3 an int, 3.0 a
// float, "3" a string and null an empty argument. Lists and objects are refused.
OperationArgument ReadArgument(const json& value, ContentContext& context) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    // Must come before the is_number test, which is also true for integers and would turn 3 into a
    // float.
    if (value.is_number_integer()) {
        return FieldReader<int>::Read(value, context);
    }
    if (value.is_number()) {
        return value.get<float>();
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_null()) {
        return std::monostate{};
    }
    context.Fail(fmt::format("expected a number, true or false, or a text, got {}",
                             detail::Describe(value)));
}

// Binds all three parts at once, so a caller that changes one has to pass the current values of
// the other two. Bind reports trouble as a text, and an empty text means success.
void Rebind(Button& button, Handle<GameObject> target, std::string method,
            OperationArgument argument, ContentContext& context) {
    const std::string problem =
        button.Bind(std::move(target), std::move(method), std::move(argument));
    if (!problem.empty()) {
        context.Fail(problem);
    }
}

// Each setter changes its own part and reads the others back from the button, so the keys can come
// in any order. With "method" read before "target", the first call binds the method with the
// target still unset, and the second adds the target and keeps the method.
void RegisterButton(ComponentRegistry& registry) {
    SetterFields<Button> binding("Button");
    binding.Enabled()
        .Add<Handle<GameObject>>(
            "target",
            [](Button& button, Handle<GameObject> target, ContentContext& context) {
                Rebind(button, std::move(target), button.Method(), button.Argument(), context);
            })
        .Add<std::string>("method",
                          [](Button& button, std::string method, ContentContext& context) {
                              Rebind(button, button.Target(), std::move(method), button.Argument(),
                                     context);
                          })
        .AddRaw("argument", [](Button& button, const json& value, ContentContext& context) {
            // Uses the raw value because the argument has no single type; ReadArgument picks one
            // from the JSON.
            Rebind(button, button.Target(), button.Method(), ReadArgument(value, context), context);
        });
    registry.Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Inherits(binding.Type())
        .Rule([](const Button& button) -> std::optional<ComponentType::Breach> {
            // The target may be set after the method, so only the finished button can tell.
            if (button.Method().empty() || button.Target()) {
                return std::nullopt;
            }
            return ComponentType::Breach{
                "target", fmt::format("must be set: method '{}' has no object to call it on",
                                      button.Method())};
        });
}

// Works for any G with color and raycastTarget members. It takes the builder by reference, so
// callers keep the builder in a variable and go on adding fields to it.
template <class G>
void AddGraphicFields(ComponentTypeBuilder<G>& builder) {
    builder.Field("color", &G::color).Field("raycastTarget", &G::raycastTarget);
}

}  // namespace

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>("Canvas")
        .Field("sortOrder", &Canvas::sortOrder)
        .Inherits(SetterFields<Canvas>("Canvas").Enabled().Type());

    registry.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("size", &RectTransform::size)
        .Inherits(SetterFields<RectTransform>("RectTransform")
                      .Add<glm::vec2>("anchor",
                                      [](RectTransform& rect, glm::vec2 anchor, ContentContext&) {
                                          // "anchor" is shorthand that sets both corners to one
                                          // point: (0.5, 0.5) makes anchorMin and anchorMax both
                                          // (0.5, 0.5). It writes the same members as those two
                                          // keys, so giving it alongside them overwrites or is
                                          // overwritten.
                                          rect.anchorMin = anchor;
                                          rect.anchorMax = anchor;
                                      })
                      .Type());

    // Held in a variable, not chained, because AddGraphicFields needs a named builder to refer to.
    auto image = registry.Register<Image>("Image");
    AddGraphicFields(image);
    image.Field("sprite", &Image::sprite)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("fillAmount", &Image::fillAmount)
        .Enum("fillMethod", &Image::fillMethod,
              {{"horizontal", FillMethod::Horizontal},
               {"vertical", FillMethod::Vertical},
               {"radial", FillMethod::Radial}})
        .Field("fitSquare", &Image::fitSquare)
        .Field("shade", &Image::shade)
        .Field("borderWidth", &Image::borderWidth)
        .Field("borderColor", &Image::borderColor)
        .Field("shadow", &Image::shadow)
        .Inherits(SetterFields<Image>("Image").Enabled().Type());

    auto text = registry.Register<Text>("Text");
    AddGraphicFields(text);
    text.Field("fontSize", &Text::fontSize)
        .Enum("alignment", &Text::alignment,
              {{"left", TextAlignment::Left},
               {"center", TextAlignment::Center},
               {"right", TextAlignment::Right}})
        .Enum("verticalAlignment", &Text::verticalAlignment,
              {{"top", VerticalAlignment::Top},
               {"middle", VerticalAlignment::Middle},
               {"bottom", VerticalAlignment::Bottom}})
        .Field("bold", &Text::bold)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("outlineColor", &Text::outlineColor)
        .Field("shadow", &Text::shadow)
        .Field("shadowColor", &Text::shadowColor)
        .Field("shadowOffset", &Text::shadowOffset)
        .Inherits(SetterFields<Text>("Text")
                      .Enabled()
                      .Add<std::string>("text",
                                        [](Text& label, std::string content, ContentContext&) {
                                            // The text goes through SetAuthoredText instead of a
                                            // member pointer, so the label itself handles the
                                            // change.
                                            label.SetAuthoredText(std::move(content));
                                        })
                      .Type());

    RegisterButton(registry);
}

}  // namespace engine
