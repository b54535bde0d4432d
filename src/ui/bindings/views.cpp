/*
 * Registers the view manager's functions and variables under the Lua namespace UI.UIManager. The
 * wrappers fill in flags that a script leaves out and end in NoMore, so a call with a surplus
 * argument is refused. BindViews hands one binder to three helpers: for showing views, for
 * messages, and for masks, hooks and orders.
 */
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "ui/bindings/bindings.h"
#include "ui/bindings/no_more.h"
#include "ui/views/isolate_canvas.h"
#include "ui/views/ui_manager.h"

namespace {

using namespace UI::UIManager;
using Flag = std::optional<bool>;
using Name = const std::string&;
using OptionalText = std::optional<std::string>;

// Wraps a plain function in a lambda with the same parameters plus NoMore. Args are deduced from
// the function pointer, so an overloaded name does not fit, and default arguments are lost because
// a pointer does not carry them. Functions with either are written out as lambdas.
template <class Result, class... Args>
auto Exactly(Result (*function)(Args...)) {
    return [function](Args... args, NoMore) { return function(args...); };
}

void BindShowing(Lua::Binder manager) {
    manager
        .Function("Show",
                  [](Name name, Flag closeOther, Flag haveMask, Flag useold, NoMore) {
                      // These defaults are what scripts rely on: Show("LogView") from Lua arrives
                      // as Show("LogView", false, true, true).
                      return Show(name, closeOther.value_or(false), haveMask.value_or(true), useold.value_or(true));
                  })
        .Function("ShowOnTop", [](Name name, Flag haveMask, Flag useold,
                                  NoMore) { return ShowOnTop(name, haveMask.value_or(true), useold.value_or(true)); })
        .Function("Preload", Exactly(Preload))
        .Function("Hide", [](OptionalText name, NoMore) { Hide(name.value_or("")); })
        .Function("Clear", [](OptionalText name, NoMore) { Clear(name.value_or("")); })
        .Function("GetView", Exactly(GetView))
        .Function("GetViewLua", [](Handle<SceneObject> view, NoMore) { return GetViewLua(view); })
        .Function("GetViewLua", [](Name name, NoMore) { return GetViewLua(name); })
        .Function("TopViewNum", [](Flag ignoreHide, NoMore) { return TopViewNum(ignoreHide.value_or(true)); })
        .Function("SetInputOpen", Exactly(SetInputOpen))
        .Function("SetViewSibling", Exactly(SetViewSibling))
        .Variable("uiRoot", &Variables::uiRoot)
        .Variable("uiCamera", &Variables::uiCamera)
        .Variable("LastOpenViewName", &Variables::LastOpenViewName)
        .Variable("ViewChangeAction", &Variables::ViewChangeAction)
        .Variable("GuideClickAction", &Variables::GuideClickAction);
}

// The cancel text stands between the two callbacks, so a script that wants none must still pass
// nil there to reach onCancel.
void BindMessages(Lua::Binder manager) {
    manager
        .Function("ShowFloatMessage",
                  [](Name mes, Flag clearold, NoMore) { ShowFloatMessage(mes, clearold.value_or(false)); })
        .Function("ShowMessageView",
                  [](Name title, Name body, OptionalText ok, NoMore) {
                      // Without ok the shorter call is made, which leaves the button's text to
                      // ShowMessageView instead of fixing a second default here.
                      if (ok) {
                          ShowMessageView(title, body, *ok);
                      } else {
                          ShowMessageView(title, body);
                      }
                  })
        .Function("ShowConfirmMessageView",
                  [](Name title, Name body, Name ok, Lua::Function onOk, OptionalText cancel, Lua::Function onCancel,
                     NoMore) { ShowConfirmMessageView(title, body, ok, onOk, cancel.value_or(""), onCancel); })
        .Function("ShowConfirmIconView", [](Name title, Name body, Ref<Sprite> icon, Name iconmes, Name ok, Action onOk,
                                            OptionalText cancel, Action onCancel, NoMore) {
            ShowConfirmIconView(title, body, icon, iconmes, ok, onOk, cancel.value_or(""), onCancel);
        });
}

// These go through Exactly, so Lua sees the parameter lists of the C++ functions as they are. A
// parameter added to one of them changes what scripts must pass.
void BindOrders(Lua::Binder manager) {
    manager.Function("ChangeMaskAlpha", Exactly(ChangeMaskAlpha))
        .Function("ResetMaskAlpha", Exactly(ResetMaskAlpha))
        .Function("SetupLuaFuncs", Exactly(SetupLuaFuncs))
        .Function("RemoveLuaFuncs", Exactly(RemoveLuaFuncs))
        .Function("SetupIsolateCanvas", Exactly(SetupIsolateCanvas))
        .Function("GetIsolateCanvasOrder", Exactly(GetIsolateCanvasOrder))
        .Function("IncreaseGlobalOrder", Exactly(IncreaseGlobalOrder))
        .Function("IncreaseGlobalOrderWithSpecialValue", Exactly(IncreaseGlobalOrderWithSpecialValue));
}

}  // namespace

void BindViews(Lua::State& lua) {
    // The helpers share this binder, so their functions land in the same namespace.
    const Lua::Binder manager = lua.Namespace("UI.UIManager");
    BindShowing(manager);
    BindMessages(manager);
    BindOrders(manager);
}
