/*
 * Keeps the one shared mask and the focus in step with the views on show. `UpdateMask` starts a
 * routine that waits a frame and then works everything out anew from the children of the two
 * layers, so requests may come in any number. It parks the mask, seats it below the view found,
 * points its clicks at that view's script and tells the scripts of a change of focus. The layers
 * and the mask must have been set up by `Init`.
 */
#include "core/game_main.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "resources/manager.h"
#include "script/lua_behaviours.h"
#include "ui/views/isolate_canvas.h"
#include "ui/views/ui_manager.h"

namespace UI::UIManager {

namespace {

constexpr float kUsualMaskAlpha = 180 / 255.0f;

Variables& Self() { return Service<Variables>(); }

// The two may be different views, and either may be null.
struct Topmost {
    Handle<SceneObject> masked;
    Handle<SceneObject> focus;
};

/// The normal layer is looked at only when no view on top wants the mask, and its focus view then prevails.
Topmost FindTopmost() {
    Topmost found;
    for (const Handle<Transform> layer : {Self().uiTop, Self().uiRoot}) {
        // Children are walked in sibling order and later ones overwrite earlier ones, so the last
        // match in a layer wins.
        for (const Transform* child : layer->childList()) {
            const Handle<SceneObject> view = child->sceneObject();
            if (!view->activeSelf() || view->doomed()) continue;
            const auto wish = Self().haveMask.find(view->name);
            if (wish != Self().haveMask.end() && wish->second) found.masked = view;
            if (view->name != "MainFrontView" && view->name != "WaitingView") found.focus = view;
        }
        if (found.masked) break;
    }
    return found;
}

void PlaceMaskBelow(Handle<SceneObject> view) {
    const Handle<SceneObject> mask = Self().mask;
    mask->transform()->SetParent(view->transform()->parent(), false);
    mask->SetActive(true);
    // The mask has just joined as the last sibling. Taking the view's index pushes the view one
    // place up: a view at 2 moves to 3 with the mask at 2.
    mask->transform()->SetSiblingIndex(view->transform()->siblingIndex());

    const int special = GetSpecialViewOrder(view->name);
    // A view without an order gives 0, and the mask's canvas is then left as it is.
    const int order = special != 0 ? special : GetIsolateCanvasOrder(view->name);
    if (order >= 1) SetupIsolateCanvas(mask, order - 1, true);
}

void RouteMaskClicks(Handle<SceneObject> view) {
    Event<>& onClick = Self().mask->Get<Button>()->onClick;
    // The mask is shared, so the previous view's handler has to go even when the new view has
    // none.
    onClick.Clear();
    const Handle<Lua::LuaBehaviourBase> script = view ? view->Get<Lua::LuaBehaviourBase>() : nullptr;
    if (script && script->lua && script->lua.GetFunction("OnMaskClick")) {
        onClick.Add({&*script, [script] { script->CallFun("OnMaskClick"); }});
    }
}

/// Unlike `CallFun` it lets an error end the update, which is then run again at the next request.
void Tell(const Lua::Table& view, std::string_view name) {
    if (const Lua::Function function = view ? view.GetFunction(name) : nullptr) function.Call(view);
}

void MoveFocus(Handle<SceneObject> view) {
    const std::string name = view->name;
    // Focus is compared by name, so moving between two views of the same name tells nobody.
    if (name == Self().LastOpenViewName) return;
    Tell(GetViewLua(Self().LastOpenViewName), "_OnBlur");
    Tell(GetViewLua(view), "_OnForce");
    if (Self().ViewChangeAction) Self().ViewChangeAction(name);
    // Stored last, so that after an error above the old name still stands and the next update
    // tries the change again.
    Self().LastOpenViewName = name;
}

Routine UpdateMaskNextFrame() {
    // Each request takes a number and works only if it is still the latest a frame later: of 5, 6
    // and 7 only 7 goes on.
    const int64_t request = ++Self().upmaskIndex;
    co_await NextFrame();
    if (request != Self().upmaskIndex) co_return;

    // Parked first, so that the mask is not taken for a view in the search, and stays out of sight
    // if no view wants it.
    Self().mask->transform()->SetParent(Self().uiCreateRoot->transform(), false);
    const Topmost topmost = FindTopmost();
    if (topmost.masked) PlaceMaskBelow(topmost.masked);
    RouteMaskClicks(topmost.masked);
    if (topmost.focus) MoveFocus(topmost.focus);
    Res::Manager::FreeUnusedAssets();
}

}  // namespace

void UpdateMask() {
    const Handle<GameMain> host = GameMain::instance();
    // The views ask as they go, also when their whole scene does.
    if (!host || host->isQuit || !host->sceneObject()->activeInHierarchy()) return;
    host->StartRoutine(UpdateMaskNextFrame());
}

void ChangeMaskAlpha(float alpha) {
    if (Self().mask) Self().mask->Get<Image>()->SetColor(kBlack.WithAlpha(Clamp01(alpha)));
}

void ResetMaskAlpha() { ChangeMaskAlpha(kUsualMaskAlpha); }

}  // namespace UI::UIManager
