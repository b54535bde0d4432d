/*
 * Opens the stock views on the top layer and fills them through their script's "Set". The show has
 * to come first, because it binds the script whose table `CallSet` then looks up.
 */
#include "engine/base/log.h"
#include "engine/lua/binding.h"
#include "engine/render/texture.h"
#include "ui/views/ui_manager.h"

namespace UI::UIManager {

namespace {

constexpr char kMessageView[] = "MessageView";
constexpr std::string_view kNoMessageView = "MessageView找不到";

template <class... Args>
void CallSet(Handle<SceneObject> view, std::string_view whenMissing, const Args&... args) {
    // A view that could not be shown is only logged, while a view without a "Set" is an error for
    // the caller.
    if (!view) return Log::Error(whenMissing);
    const Lua::Table table = GetViewLua(view);
    const Lua::Function set = table ? table.GetFunction("Set") : nullptr;
    if (!set) throw Error("the view \"{}\" has no script with a function \"Set\"", view->name);
    // The table goes in first, as the script method's self.
    set.Call(table, args...);
}

}  // namespace

void ShowFloatMessage(const std::string& mes, bool clearold) {
    // `clearold` is passed on as `useold`: true reuses a float view that is there, false adds
    // another beside it.
    CallSet(ShowOnTop("FloatView", false, clearold), "floatView找不到", mes);
}

void ShowMessageView(const std::string& title, const std::string& bodymes, const std::string& okBtnMes) {
    ShowConfirmMessageView(title, bodymes, okBtnMes, nullptr);
}

void ShowConfirmMessageView(const std::string& title, const std::string& bodymes, const std::string& okBtnMes,
                            Lua::Function okAction, const std::string& cancelBtnMes, Lua::Function cancelAction) {
    // The show below does not reuse a view, so without this an earlier message view would stay
    // beside the new one.
    Clear(kMessageView);
    CallSet(ShowOnTop(kMessageView, true, false), kNoMessageView, title, bodymes, okBtnMes, okAction, cancelBtnMes,
            cancelAction);
}

void ShowConfirmIconView(const std::string& title, const std::string& bodymes, Ref<Sprite> icon,
                         const std::string& iconmes, const std::string& okBtnMes, Action okAction,
                         const std::string& cancelBtnMes, Action cancelAction) {
    CallSet(ShowOnTop(kMessageView, true, true), kNoMessageView, title, bodymes, okBtnMes, okAction, cancelBtnMes,
            cancelAction, icon, iconmes);
}

}  // namespace UI::UIManager
