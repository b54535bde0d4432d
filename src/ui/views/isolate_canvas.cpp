/*
 * Chooses sorting orders for views and applies them to their canvases. `SetupLuaFuncs` has to run
 * first, since no order is chosen until the scripts' switch is on. An order comes either from the
 * scripts or from a shared counter, whose results are remembered by view name so that the mask can
 * be seated just below. `SetupIsolateCanvas` applies the order and, for a view that is not yet
 * active in the scene, leaves a timer to apply it again. The counter is started over by a separate
 * check, which belongs after the order has been applied.
 */
#include "ui/views/isolate_canvas.h"

#include "core/event_center.h"
#include "core/timers/timer_mgr.h"
#include "engine/widgets/canvas.h"
#include "script/lua_manager.h"
#include "script/script_function.h"
#include "ui/views/ui_manager.h"

namespace UI::UIManager {

namespace {

constexpr int C_RESET_VALUE = 30000;
constexpr int C_HALF_RESET_VALUE = 15000;
constexpr int C_RESTART_VALUE = 99;
constexpr Seconds kRetryInterval = 1;

// One waiting retry. `timer` holds the id of the timer that carries this record, so that
// `RetryOrder` can end it.
struct SetOrderPendingInfo final : Counted {
    Handle<SceneObject> go;
    int order = 0;
    int timer = -1;
    bool canInteractive = false;
};
using PendingTimers = TimerMgr<Ref<SetOrderPendingInfo>>;

struct IsolateCanvases {
    std::unordered_map<std::string, int> isolateCanvasSortingOrderMap;
    int s_sortingOrder = C_RESTART_VALUE;
    SortingLayer s_sortingLayerID = SortingLayer::Named("Default");
    Lua::Function luaUiManagerIsNeedIsolateCanvasFunc;
    Lua::Function luaUiManagerDynamicRegisterCanvasFunc;
    Lua::Function luaUiManagerGetSpecialViewOrderFunc;
    bool enableIsolateCanvas = false;
    std::vector<Ref<SetOrderPendingInfo>> setOrderPendingInfoPool;
};

IsolateCanvases& Self() { return Service<IsolateCanvases>(); }

/// A function that is absent, or that answers nothing, gives false or 0.
template <class Result, class... Args>
Result Ask(const Lua::Function& function, const Args&... args) {
    return function ? function.Call<std::optional<Result>>(args...).value_or(Result()) : Result();
}

// Adds what the view lacks, so it can be repeated on the same view. A raycaster added once stays,
// also when a later call passes false for `canInteractive`.
void ApplyOrder(SceneObject& view, int order, bool canInteractive) {
    Canvas& canvas = *view.GetOrAdd<Canvas>();
    if (canInteractive) view.GetOrAdd<Raycaster>();
    view.SetActive(true);
    canvas.SetOverrideSorting(true);
    canvas.sortingLayer = Self().s_sortingLayerID;
    canvas.sortingOrder = order;
}

// While the view is still inactive it returns and leaves the timer in place. Once the view is
// active the order is applied; if the view is gone that step is skipped, and in both cases the
// timer ends and the record returns to the pool.
void RetryOrder(Ref<SetOrderPendingInfo> info) {
    if (info->go && !info->go->activeInHierarchy()) return;
    if (info->go) ApplyOrder(*info->go, info->order, info->canInteractive);
    // Must come before the record is cleared, which sets the id back to -1. `info` is held by
    // value, so the record outlives its timer.
    PendingTimers::Inst().RemoveTimerById(info->timer);
    *info = {};
    Self().setOrderPendingInfoPool.push_back(std::move(info));
}

Ref<SetOrderPendingInfo> TakePendingInfo() {
    auto& pool = Self().setOrderPendingInfoPool;
    if (pool.empty()) return MakeRef<SetOrderPendingInfo>();
    Ref<SetOrderPendingInfo> info = pool.back();
    pool.pop_back();
    return info;
}

}  // namespace

void SetupLuaFuncs() {
    const Lua::State& lua = Lua::LuaManager::instance()->lua();
    Self().enableIsolateCanvas = Ask<bool>(lua.GetFunction("Const.GetEnableUIFxIolsateOrder"));
    if (!Self().enableIsolateCanvas) return;

    RemoveLuaFuncs();
    const Lua::Table manager = ScriptTable("LuaUIManager");
    Self().luaUiManagerDynamicRegisterCanvasFunc = manager.GetFunction("DynamicRegisterIsolateCanvas");
    Self().luaUiManagerIsNeedIsolateCanvasFunc = manager.GetFunction("IsNeedIsolateCanvas");
    Self().luaUiManagerGetSpecialViewOrderFunc = manager.GetFunction("GetSpecialViewOrder");
}

void RemoveLuaFuncs() {
    Self().luaUiManagerDynamicRegisterCanvasFunc = nullptr;
    Self().luaUiManagerIsNeedIsolateCanvasFunc = nullptr;
    Self().luaUiManagerGetSpecialViewOrderFunc = nullptr;
}

bool isNeedIsolateCanvas(const std::string& viewName) {
    return Ask<bool>(Self().luaUiManagerIsNeedIsolateCanvasFunc, viewName);
}

int GetSpecialViewOrder(const std::string& name) { return Ask<int>(Self().luaUiManagerGetSpecialViewOrderFunc, name); }

// A positive order from the scripts wins and leaves the counter alone. Otherwise a view gets a
// canvas if the scripts want one for it or if it has a mask.
std::optional<int> ChooseIsolateCanvasOrder(const std::string& name, bool haveMask) {
    if (!Self().enableIsolateCanvas) return std::nullopt;
    const int special = GetSpecialViewOrder(name);
    if (special > 0) return special;
    if (!isNeedIsolateCanvas(name)) {
        if (!haveMask) return std::nullopt;
        // The scripts did not ask for a canvas here, so they are told the name of the view that
        // gets one for its mask's sake.
        if (const Lua::Function registerView = Self().luaUiManagerDynamicRegisterCanvasFunc) registerView.Call(name);
    }
    if (special != 0) return special;

    // With the counter at 99 a masked view gets 101, which leaves 100 for the mask; an unmasked
    // view after it gets 102.
    const int order = IncreaseGlobalOrderWithSpecialValue(haveMask ? 2 : 1);
    RefreshIsolateCanvasOrder(name, order);
    return order;
}

// The view must exist. `ApplyOrder` has switched it on, so if it is still inactive in the
// hierarchy, one of its parents is off.
void SetupIsolateCanvas(Handle<SceneObject> view, int sortingOrder, bool canInteractive) {
    ApplyOrder(*view, sortingOrder, canInteractive);
    if (view->activeInHierarchy()) return;

    const Ref<SetOrderPendingInfo> info = TakePendingInfo();
    info->go = view;
    info->order = sortingOrder;
    info->canInteractive = canInteractive;
    info->timer = PendingTimers::Inst().AddTimer(&RetryOrder, info, nullptr, nullptr, kRetryInterval, 0, false);
}

// An order of exactly 30000 is still accepted; the restart comes above it. The counter is set back
// before the event goes out, so the first single step taken by a handler gives 100.
void CheckResetIsolateCanvasOrder() {
    if (Self().s_sortingOrder <= C_RESET_VALUE) return;
    Self().s_sortingOrder = C_RESTART_VALUE;
    Service<EventCenter>().ResetAllIsolateCanvasOrder();

    const Handle<SceneObject> mask = Service<Variables>().mask;
    const Handle<Canvas> canvas = mask ? mask->Get<Canvas>() : nullptr;
    // A mask above 15099 is lowered to at most 29901: one at 30001 is first capped at 30000 and
    // then reduced by 99. A lower mask stays as it is.
    if (canvas && canvas->sortingOrder > C_HALF_RESET_VALUE + C_RESTART_VALUE) {
        SetupIsolateCanvas(mask, std::min(canvas->sortingOrder, C_RESET_VALUE) - C_RESTART_VALUE, true);
    }
}

// Orders fixed by the scripts are not recorded by `ChooseIsolateCanvasOrder`, so a caller has to
// ask `GetSpecialViewOrder` for those.
int GetIsolateCanvasOrder(const std::string& name) {
    const auto found = Self().isolateCanvasSortingOrderMap.find(name);
    return found == Self().isolateCanvasSortingOrderMap.end() ? 0 : found->second;
}

void RefreshIsolateCanvasOrder(const std::string& name, int order) {
    Self().isolateCanvasSortingOrderMap[name] = order;
}

int IncreaseGlobalOrder() { return IncreaseGlobalOrderWithSpecialValue(1); }

int IncreaseGlobalOrderWithSpecialValue(int specVal) {
    // The sum is formed in double, so a large step cannot overflow an int before `ToInt` converts
    // it.
    return Self().s_sortingOrder = ToInt(static_cast<double>(Self().s_sortingOrder) + specVal);
}

}  // namespace UI::UIManager
