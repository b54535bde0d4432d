/*
 * Makes the UI components reachable from Lua scripts. `BindWidgets` runs four groups in turn, and
 * each names a C++ class with its base, then chains members onto the binder that `Class` returns.
 * Plain data goes in as a field, while state that the widget must react to is a property whose
 * writes pass through its setter. Two helpers cover the repeated shapes: one turns a getter and
 * setter into a tween method, the other lifts a field of the text style onto `Text`.
 */
#include "engine/lua/bindings/bindings.h"
#include "engine/tween/tweens.h"
#include "engine/widgets/drop_down.h"
#include "engine/widgets/grid_layout.h"
#include "engine/widgets/groups.h"
#include "engine/widgets/image.h"
#include "engine/widgets/screen_points.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/toggle.h"

namespace Lua {

namespace {

/// A method that tweens a property from its present value.
template <class Target, class T>
auto TweenOf(T (Target::*get)() const, void (Target::*set)(T)) {
    // Both member pointers are captured by value, so the closure stays usable after `TweenOf`
    // returns. `T` is deduced from the getter and the setter alike, so they must agree exactly: a
    // setter that takes `const T&` beside a getter that returns `T` does not compile.
    return
        [=](Target& target, T end, Seconds duration) { return Tweens::Of(Handle(&target), get, set, end, duration); };
}

template <class T>
void BindStyle(ClassBinder<Text>& binder, std::string_view name, T TextStyle::*field) {
    // A write hands the member pointer to `SetStyle` instead of assigning into the style, so
    // `Text` learns which field changes. A script sees `text.fontSize`, with no style object in
    // between.
    binder.Property(
        name, [field](Text& text) { return text.style().*field; },
        [field](Text& text, T value) { text.SetStyle(field, std::move(value)); });
}

void BindCanvases(State& lua) {
    lua.Class<Canvas, Component>("Canvas")
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting)
        .Getter("camera", &Canvas::camera)
        .Getter("scaleFactor", &Canvas::scaleFactor);
    lua.Enum<ScreenMatch>("ScreenMatch");
    // `match` is stored straight into the component, whereas `referenceResolution` goes through
    // its setter.
    lua.Class<CanvasScaler, Component>("CanvasScaler")
        .Field("match", &CanvasScaler::match)
        .Property("referenceResolution", &CanvasScaler::referenceResolution, &CanvasScaler::SetReferenceResolution);
    lua.Class<FadeGroup, Component>("FadeGroup")
        .Field("blocksRaycasts", &FadeGroup::blocksRaycasts)
        .Property("alpha", &FadeGroup::alpha, &FadeGroup::SetAlpha)
        .Method("TweenAlpha", TweenOf(&FadeGroup::alpha, &FadeGroup::SetAlpha));
    // The sizes and counts are plain fields, so assigning one runs no setter; `Arrange` is a call
    // the script makes itself.
    lua.Class<GridLayout, Component>("GridLayout")
        .Field("cellSize", &GridLayout::cellSize)
        .Field("spacing", &GridLayout::spacing)
        .Field("columns", &GridLayout::columns)
        .Field("rows", &GridLayout::rows)
        .Method("Arrange", &GridLayout::Arrange);
    // The two point tests are free functions that take a pointer first, so lambdas turn them into
    // methods of the rect. The camera is a `Handle`, whose conversion accepts nil, so a script may
    // leave it out and the function gets a null handle.
    lua.Class<RectTransform, Transform>("RectTransform")
        .Method("ScreenToLocalPoint", [](RectTransform& rect, Vec2 point,
                                         Handle<Camera> camera) { return ScreenToLocalPoint(&rect, point, camera); })
        .Method("ContainsScreenPoint", [](RectTransform& rect, Vec2 point,
                                          Handle<Camera> camera) { return ContainsScreenPoint(&rect, point, camera); })
        .Method("TweenAnchoredPosition",
                TweenOf(&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition));
}

void BindGraphics(State& lua) {
    // `Image` and `Text` name this class as their base, so what both share, such as colour, alpha
    // and their tweens, is bound once here.
    lua.Class<Graphic, Component>("Graphic")
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Property("color", &Graphic::color, &Graphic::SetColor)
        .Property("alpha", &Graphic::alpha, &Graphic::SetAlpha)
        .Property("material", &Graphic::material, &Graphic::SetMaterial)
        .Getter("rectTransform", &Graphic::rectTransform)
        .Getter("canvas", &Graphic::canvas)
        .Method("TweenColor", TweenOf(&Graphic::color, &Graphic::SetColor))
        .Method("TweenAlpha", TweenOf(&Graphic::alpha, &Graphic::SetAlpha));
    lua.Class<Outline, Component>("Outline")
        .Property("color", &Outline::color, &Outline::SetColor)
        .Property("width", &Outline::width, &Outline::SetWidth);
    lua.Enum<ImageType>("ImageType");
    lua.Enum<FillFrom>("FillFrom");
    lua.Class<Image, Graphic>("Image")
        .Property("sprite", &Image::sprite, &Image::SetSprite)
        .Property("type", &Image::type, &Image::SetType)
        .Property("fillFrom", &Image::fillFrom, &Image::SetFillFrom)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Method("SetNativeSize", &Image::SetNativeSize)
        .Method("TweenFillAmount", TweenOf(&Image::fillAmount, &Image::SetFillAmount));
}

void BindText(State& lua) {
    lua.Enum<Alignment>("Alignment");
    lua.Class<Font, Asset>("Font");
    // The binder is kept in a variable because `BindStyle` is a free function that takes it by
    // reference and cannot join the chain.
    ClassBinder<Text> binder = lua.Class<Text, Graphic>("Text");
    binder.Property("text", &Text::text, &Text::SetText)
        .Getter("preferredWidth", &Text::preferredWidth)
        .Getter("preferredHeight", &Text::preferredHeight)
        .Getter("lineCount", [](Text& text) { return text.Measures().lineCount; })
        .Getter("visibleCharacters", [](Text& text) { return text.Measures().visibleCharacters; });
    BindStyle(binder, "font", &TextStyle::font);
    BindStyle(binder, "fontSize", &TextStyle::fontSize);
    BindStyle(binder, "alignment", &TextStyle::alignment);
    BindStyle(binder, "lineSpacing", &TextStyle::lineSpacing);
    BindStyle(binder, "richText", &TextStyle::richText);
    BindStyle(binder, "wrap", &TextStyle::wrap);
    BindStyle(binder, "truncate", &TextStyle::truncate);
    BindStyle(binder, "bestFit", &TextStyle::bestFit);
    BindStyle(binder, "minSize", &TextStyle::minSize);
    BindStyle(binder, "maxSize", &TextStyle::maxSize);
}

void BindControls(State& lua) {
    // `interactable` is bound on the base alone; the controls below get it by naming `Control` as
    // theirs.
    lua.Class<Control, Component>("Control").Property("interactable", &Control::interactable,
                                                      &Control::SetInteractable);
    lua.Class<Button, Control>("Button").Field("onClick", &Button::onClick);
    lua.Class<Toggle, Control>("Toggle")
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOn);
    // The limits have getters only. A script changes them through `SetRange`, which takes both
    // ends in one call.
    lua.Class<Slider, Control>("Slider")
        .Field("onValueChanged", &Slider::onValueChanged)
        .Property("value", &Slider::value, &Slider::SetValue)
        .Getter("minValue", &Slider::minValue)
        .Getter("maxValue", &Slider::maxValue)
        .Method("SetRange", &Slider::SetRange);
    lua.Class<DropDown, Control>("DropDown")
        .Field("onValueChanged", &DropDown::onValueChanged)
        .Property("value", &DropDown::value, &DropDown::SetValue)
        .Property("options", &DropDown::options, &DropDown::SetOptions);
    // This derives from `Component` and not from `Control`, so it has no `interactable`.
    lua.Class<ScrollView, Component>("ScrollView")
        .Field("onValueChanged", &ScrollView::onValueChanged)
        .Field("content", &ScrollView::content)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Property("normalizedPosition", &ScrollView::normalizedPosition, &ScrollView::SetNormalizedPosition);
}

}  // namespace

// Bases go in ahead of the classes that name them: `Graphic` in `BindGraphics` before `Text` in
// `BindText`, and `Control` before `Button`. Keep that order when adding a class or a group.
void BindWidgets(State& lua) {
    BindCanvases(lua);
    BindGraphics(lua);
    BindText(lua);
    BindControls(lua);
}

}  // namespace Lua
